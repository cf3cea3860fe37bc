#!/usr/bin/env bash
# The files an install adds for the desktop: the menu entries (as the build writes them into
# DESKTOP_DIR, else their templates), the AppStream metainfo and the manual pages, each checked
# by its own tool (desktop-file-utils, appstream, mandoc).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
entries=${1:-}
cd "$root"
if [ -n "$entries" ]; then
  desktop-file-validate "$entries"/*.desktop
else
  entries=$(mktemp -d)
  trap 'rm -rf "$entries"' EXIT
  for f in desktop/*.desktop.in; do
    sed 's|@NOVA_BINDIR@|/usr/bin|g' "$f" > "$entries/$(basename "${f%.in}")"
  done
  desktop-file-validate "$entries"/*.desktop
fi
appstreamcli validate --no-net --pedantic desktop/*.metainfo.xml
# mandoc's lint level: every message from style remarks upwards fails.
mandoc -T lint -W style doc/nova.6 doc/NOVAexec.6 doc/nova-ranking.8
echo "check_install_files: menu entries, metainfo and manual pages are clean"
