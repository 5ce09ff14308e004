#!/usr/bin/env bash
# Without a display, a disk that fills up is said with the system's own reason, for the picture
# and for either animation, with status 2, and leaves nothing behind.
#   full_disk_test.sh PROGRAM
# The disk is a 16 KiB tmpfs, which needs root to mount.
set -euo pipefail
program=$1
work=$(mktemp -d)
cleanup() {
    mountpoint -q "$work/full" 2>/dev/null && umount -l "$work/full"
    rm -rf "$work"
}
trap cleanup EXIT
mkdir "$work/full"
mount -t tmpfs -o size=16k morvane-test "$work/full" 2>/dev/null ||
    { echo "SKIPPED: cannot mount a small tmpfs here (it needs root)"; exit 77; }

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
for target in "--render $work/full/walk.png --passes 30000" \
    "--record $work/full/walk.gif --seconds 5 --speed fast" \
    "--record $work/full/walk.webp --seconds 5 --speed fast"; do
    status=0
    # shellcheck disable=SC2086
    env -u DISPLAY -u WAYLAND_DISPLAY XDG_CONFIG_HOME="$work/config" timeout 60 "$program" $target \
        >"$work/out" 2>"$work/err" || status=$?
    file=$(awk '{print $2}' <<<"$target")
    [ "$status" -eq 2 ] || fail "$target: status $status"
    [ "$(cat "$work/err")" = "morvane: $file: No space left on device" ] ||
        fail "$target: said $(cat "$work/err")"
    [ -z "$(ls -A "$work/full")" ] || fail "$target: left $(ls -A "$work/full")"
done
[ "$failures" -eq 0 ] || { echo "$failures failures"; exit 1; }
echo "a full disk is said with its reason, and nothing is left"
