#!/usr/bin/env bash
# The ranking service as a site runs it: Debian's nginx in front of it, and two instances on one
# PostgreSQL server (each started for real in a scratch folder), plus the shipped systemd unit
# checked by systemd-analyze. Uses the build of scripts/test.sh (BUILD_DIR may be set).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$root/build}
BUILD_DIR=$build bash "$root/scripts/build.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# The unit as installed, its program the one just built (verify checks that it exists).
sed "s|/usr/bin/nova-ranking|$build/ranking/nova-ranking|" "$root/deploy/nova-ranking.service" \
  > "$scratch/nova-ranking.service"
systemd-analyze verify "$scratch/nova-ranking.service"
"$build/tests/ranking/site/nova_tests_ranking_site"
