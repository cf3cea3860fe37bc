#!/usr/bin/env bash
# Builds everything and starts the ranking service on 127.0.0.1:8080 (the launcher's default
# ranking host is localhost:8080), its entries in build/ranking/ranking.db. Arguments go to the
# service and override these (see build/ranking/nova-ranking --help).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$root/build}
bash "$root/scripts/build.sh"  # BUILD_DIR, when set, passes on
exec "$build/ranking/nova-ranking" --db "$build/ranking/ranking.db" "$@"
