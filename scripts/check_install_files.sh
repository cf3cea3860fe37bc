#!/usr/bin/env bash
# The files an install adds for the desktop: the menu entries, the AppStream metainfo and the
# manual pages, each checked by its own tool (desktop-file-utils, appstream, mandoc).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
desktop-file-validate desktop/*.desktop
appstreamcli validate --no-net --pedantic desktop/*.metainfo.xml
# mandoc's lint level: every message from style remarks upwards fails.
mandoc -T lint -W style doc/nova.6 doc/NOVAexec.6 doc/nova-ranking.8
echo "check_install_files: menu entries, metainfo and manual pages are clean"
