#!/usr/bin/env bash
# Builds the Debian package, checks it with lintian and its control fields and manual page,
# unpacks it into a temporary root and starts the program from there.
set -euo pipefail
build=$1
sanitized=${2:-OFF}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cpack --config "$build/CPackConfig.cmake" -B "$work" >/dev/null
deb=$(ls "$work"/morvane_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for needed in libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6 libqt6svg6; do
    grep -q "$needed" <<<"$depends" || { echo "the package does not depend on $needed"; exit 1; }
done

[ "$(dpkg-deb -f "$deb" Section)" = graphics ] || { echo "the section is not graphics"; exit 1; }
[ "$(dpkg-deb -f "$deb" Recommends)" = qt6-wayland ] || { echo "qt6-wayland is not recommended"; exit 1; }
grep -qv localhost <<<"$(dpkg-deb -f "$deb" Maintainer)" || { echo "the maintainer is on localhost"; exit 1; }
ar t "$deb" | grep -qx 'data.tar.xz' || { echo "the data is not xz-compressed"; exit 1; }

if [ "$sanitized" = ON ]; then
    echo "a sanitizer build: the release build's run checks lintian and the hardening"
elif command -v lintian >/dev/null; then
    lintian --pedantic --fail-on error,warning "$deb" >"$work/lintian" 2>&1 || {
        cat "$work/lintian"; echo "lintian found errors or warnings"; exit 1; }
    cat "$work/lintian"
    echo "lintian --pedantic: no error and no warning"
else
    echo "lintian is not installed (scripts/test installs it)"; exit 1
fi

dpkg -x "$deb" "$work/root"
docs="$work/root/usr/share/doc/morvane"
for file in copyright changelog.gz; do
    [ -f "$docs/$file" ] || { echo "the package holds no usr/share/doc/morvane/$file"; exit 1; }
done
head -n 1 "$docs/copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    { echo "the copyright file is not machine-readable"; exit 1; }
page="$work/root/usr/share/man/man1/morvane.1.gz"
[ -f "$page" ] || { echo "the package holds no manual page"; exit 1; }
manual=$(MANWIDTH=80 man -l "$page" 2>&1)
grep -q 'morvane - watch a pixel wander' <<<"$manual" || { echo "the manual page has no NAME line"; exit 1; }
for option in --help --version SIGTERM; do
    grep -q -- "$option" <<<"$manual" || { echo "the manual page does not mention $option"; exit 1; }
done
if grep -qi warning <<<"$manual"; then echo "the manual page renders with warnings: $manual"; exit 1; fi
# Each listing is read whole before it is searched: grep -q would stop reading early, and with
# pipefail the listing tool's broken pipe would fail the check.
sections=$(readelf -S "$work/root/usr/bin/morvane")
! grep -q '\.symtab' <<<"$sections" || { echo "the binary is not stripped"; exit 1; }
if [ "$sanitized" != ON ]; then
    grep -q __stack_chk_fail <<<"$(nm -D "$work/root/usr/bin/morvane")" || { echo "no stack protector"; exit 1; }
    grep -q 'BIND_NOW' <<<"$(readelf -d "$work/root/usr/bin/morvane")" || { echo "no immediate binding"; exit 1; }
fi
program="$work/root/usr/bin/morvane"
[ -x "$program" ] || { echo "the package holds no usr/bin/morvane"; exit 1; }
[ -f "$work/root/usr/share/applications/org.morvane.Morvane.desktop" ]
# The page, once scripts/web has built it, as a static site.
if [ -f "$build/web/index.html" ]; then
    for file in index.html page.js morvane.wasm manifest.webmanifest service-worker.js morvane.svg; do
        [ -f "$work/root/usr/share/morvane/web/$file" ] || { echo "the package holds no usr/share/morvane/web/$file"; exit 1; }
    done
else
    echo "skip: the page is not built, so the package holds none"
fi
# The screensaver, where xscreensaver and MATE look for it.
[ "$(readlink "$work/root/usr/libexec/xscreensaver/morvane")" = ../../bin/morvane ] ||
    { echo "the package holds no usr/libexec/xscreensaver/morvane"; exit 1; }
for file in usr/share/xscreensaver/config/morvane.xml usr/share/applications/screensavers/morvane.desktop; do
    [ -f "$work/root/$file" ] || { echo "the package holds no $file"; exit 1; }
done

# The program runs until it is closed: still running after two seconds means it started.
export XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config"
mkdir -m 700 "$XDG_RUNTIME_DIR"
status=0
timeout 2 "$program" >"$work/out" 2>&1 || status=$?
cat "$work/out"
[ "$status" -eq 124 ] || { echo "the installed program ended with status $status"; exit 1; }
[ ! -s "$work/out" ] || { echo "the installed program printed messages"; exit 1; }
echo "package installs and starts"
