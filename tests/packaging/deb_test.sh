#!/usr/bin/env bash
# Builds the Debian package, unpacks it into a temporary root and starts the program from there.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cpack --config "$build/CPackConfig.cmake" -B "$work" >/dev/null
deb=$(ls "$work"/morvane_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for needed in libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6 libqt6svg6; do
    grep -q "$needed" <<<"$depends" || { echo "the package does not depend on $needed"; exit 1; }
done

dpkg -x "$deb" "$work/root"
program="$work/root/usr/bin/morvane"
[ -x "$program" ] || { echo "the package holds no usr/bin/morvane"; exit 1; }
[ -f "$work/root/usr/share/applications/org.morvane.Morvane.desktop" ]

# The program runs until it is closed: still running after two seconds means it started.
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
status=0
timeout 2 "$program" >"$work/out" 2>&1 || status=$?
cat "$work/out"
[ "$status" -eq 124 ] || { echo "the installed program ended with status $status"; exit 1; }
[ ! -s "$work/out" ] || { echo "the installed program printed messages"; exit 1; }
echo "package installs and starts"
