#!/usr/bin/env bash
# Builds the Debian packages (nova, and nova-ranking for the ranking service) from this clone:
# the tracked and new files are copied into build-deb/src and built there with
# dpkg-buildpackage, which leaves nova_*.deb and nova-ranking_*.deb in build-deb/.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=${PACKAGE_DIR:-$root/build-deb}
bash "$root/scripts/setup.sh"
version=$(sed -n '1s/^nova (\([^)]*\)).*/\1/p' "$root/debian/changelog")
src="$out/src/nova-$version"
rm -rf "$out/src"
mkdir -p "$src"
(cd "$root" && git ls-files -z --cached --others --exclude-standard |
  while IFS= read -r -d '' f; do [ -e "$f" ] && cp --parents -- "$f" "$src"; done; true)
(cd "$src" && dpkg-buildpackage -b -us -uc -j"$(nproc)")
mv -f "$out"/src/*.deb "$out"/src/*.buildinfo "$out"/src/*.changes "$out"/ 2>/dev/null || true
rm -rf "$out/src"
ls -l "$out"/*.deb
