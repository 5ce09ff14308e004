#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks the tree with the desktop validators.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
id=org.morvane.Morvane

cmake --install "$build" --prefix "$prefix" >/dev/null
for file in bin/morvane share/applications/$id.desktop share/icons/hicolor/scalable/apps/$id.svg \
    share/metainfo/$id.metainfo.xml share/man/man1/morvane.1.gz share/doc/morvane/copyright \
    share/doc/morvane/changelog.gz share/xscreensaver/config/morvane.xml \
    share/applications/screensavers/morvane.desktop; do
    [ -f "$prefix/$file" ] || { echo "missing $file"; exit 1; }
done
[ -x "$prefix/bin/morvane" ] || { echo "bin/morvane is not executable"; exit 1; }
# xscreensaver's hacks folder holds the program itself.
[ "$(readlink -f "$prefix/libexec/xscreensaver/morvane")" = "$(readlink -f "$prefix/bin/morvane")" ] ||
    { echo "libexec/xscreensaver/morvane is not the program"; exit 1; }
grep -q '^Categories=Screensaver;$' "$prefix/share/applications/screensavers/morvane.desktop"
grep -q '^Exec=morvane --root$' "$prefix/share/applications/screensavers/morvane.desktop"
desktop-file-validate "$prefix/share/applications/screensavers/morvane.desktop"
grep -q '^Icon='$id'$' "$prefix/share/applications/$id.desktop"
grep -q '^StartupWMClass=morvane$' "$prefix/share/applications/$id.desktop"
grep -q '<binary>morvane</binary>' "$prefix/share/metainfo/$id.metainfo.xml"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$prefix/share/metainfo/$id.metainfo.xml"

desktop-file-validate "$prefix/share/applications/$id.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml"
echo "install tree valid"
