#!/usr/bin/env bash
# The real program records a WebP through the real save dialog while the walk runs at Slow and at
# Medium, and the file keeps pace with the walk: it lasts the time recorded, none of its pictures
# merged into the next because the encoder was behind (the program says so after Stop), and a
# frame at least every 120 ms (twice the shortest frame). At these speeds the walk changes the
# picture many times within 120 ms, so a longer frame is a frame lost, or a window the machine
# held back: a recording with one is made again, twice at most, as a machine seldom holds the
# window back three times in a row and a program that loses frames loses them every time.
# Skipped (status 77) in a sanitizer's build: it runs several times slower, beside the other
# tests of its stage, so the pace it keeps is not the program's.
#   recording_pace_test.sh PROGRAM FACTS SANITIZED
set -euo pipefail
source "$(dirname "$0")/../support/x11_input.sh"
program=$1
facts=$2
[ "${3:-0}" = 1 ] && { echo "skipped: a sanitizer's build does not keep the program's pace"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for tool in xdotool python3; do
    command -v "$tool" >/dev/null || { echo "SKIPPED: $tool is not installed (scripts/test installs it)"; exit 77; }
done
[ -n "${DISPLAY:-}" ] || { echo "run this under xvfb_session.sh --window-manager" >&2; exit 2; }
unset QT_QPA_PLATFORM
export XDG_CONFIG_HOME="$work/config"
dialog_title="Record Animation — 320 × 200"
longest_frame_ms=120

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# shown TITLE: the first shown window whose title matches, within ten seconds. xdotool's own
# waiting gives up on an X error when a window goes away while it looks, as the dialog does.
shown() {
    local id
    for _ in $(seq 100); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

# abandon MESSAGE: fails with MESSAGE and ends the program record started.
abandon() {
    fail "$1"
    kill "$app"
    wait "$app" || true
}

# record SPEED: five seconds of the walk at that speed into SPEED.webp, checked; its longest
# frame in $longest.
record() {
    local speed=$1 file="$work/$1.webp"
    longest=0
    rm -f "$file"
    "$program" --run --speed "$speed" 2>"$work/stderr" &
    local app=$!
    shown '^Morvane v' >/dev/null || { abandon "$speed: no window"; return; }
    sleep 0.5
    xdotool key ctrl+r
    local dialog
    dialog=$(shown "^$dialog_title\$") || { abandon "$speed: no dialog"; return; }
    choose_file "$dialog" "$file" || { abandon "$speed: the dialog did not take the file"; return; }
    local started
    started=$(now_ms)
    shown ' — recording ' >/dev/null || { abandon "$speed: the title does not say it records"; return; }
    sleep 5
    local stopped
    stopped=$(now_ms)
    xdotool key ctrl+r
    for _ in $(seq 100); do [ -s "$file" ] && break; sleep 0.1; done
    sleep 0.5
    if xdotool search --onlyvisible --name '^Record Animation$' >/dev/null 2>&1; then
        fail "$speed: the program says pictures were merged"
    fi
    kill -TERM "$app"
    wait "$app" || fail "$speed: exit status $?"
    local lines
    lines=$(python3 "$facts" "$file") || { fail "$speed: not a whole WebP"; return; }
    local frames total
    frames=$(sed -n 3p <<<"$lines")
    longest=$(sed -n 4p <<<"$lines")
    total=$(sed -n 6p <<<"$lines")
    local recorded=$((stopped - started))
    echo "$speed: $frames frames over $total ms (recorded for about $recorded ms), longest $longest ms"
    [ "$frames" -ge $((recorded / 60 * 9 / 10)) ] || fail "$speed: only $frames frames"
    # Start and Stop are seen here a little apart from where the program took them.
    [ $((total - recorded)) -le 300 ] && [ $((recorded - total)) -le 300 ] ||
        fail "$speed: the file lasts $total ms for $recorded ms recorded"
}

for speed in slow medium; do
    for attempt in 1 2 3; do
        record "$speed"
        [ "$longest" -le "$longest_frame_ms" ] && break
        [ "$attempt" -lt 3 ] || fail "$speed: a frame lasts $longest ms in each of three recordings"
    done
done
[ "$failures" -eq 0 ] || { echo "$failures failures"; exit 1; }
echo "both recordings kept pace"
