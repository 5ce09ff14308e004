#!/usr/bin/env bash
# The real program records a WebP through the real save dialog while the walk runs at Slow and at
# Medium, and the file keeps pace with the walk: it lasts the time recorded, a frame at least
# every 120 ms (twice the shortest frame), none merged into the next because the encoder was
# behind. At these speeds the walk changes the picture many times within 120 ms, so a longer
# frame can only be a frame lost.
#   recording_pace_test.sh PROGRAM FACTS
set -euo pipefail
program=$1
facts=$2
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

# record SPEED: five seconds of the walk at that speed into SPEED.webp, checked.
record() {
    local speed=$1 file="$work/$1.webp"
    "$program" --run --speed "$speed" 2>"$work/stderr" &
    local app=$!
    shown '^Morvane v' >/dev/null || { fail "$speed: no window"; kill "$app"; return; }
    sleep 0.5
    xdotool key ctrl+r
    local dialog
    dialog=$(shown "^$dialog_title\$") || { fail "$speed: no dialog"; kill "$app"; return; }
    # Keys go to the dialog's name field only once the dialog has the focus.
    for _ in $(seq 50); do
        xdotool windowactivate "$dialog" >/dev/null 2>&1 || true
        [ "$(xdotool getwindowfocus 2>/dev/null)" = "$dialog" ] && break
        sleep 0.1
    done
    sleep 0.3
    xdotool type --delay 10 "$file"
    xdotool key Return
    local started
    started=$(now_ms)
    shown ' — recording ' >/dev/null ||
        { fail "$speed: the title does not say it records"; kill "$app"; return; }
    sleep 5
    local stopped
    stopped=$(now_ms)
    xdotool key ctrl+r
    for _ in $(seq 100); do [ -s "$file" ] && break; sleep 0.1; done
    kill -TERM "$app"
    wait "$app" || fail "$speed: exit status $?"
    local lines
    lines=$(python3 "$facts" "$file") || { fail "$speed: not a whole WebP"; return; }
    local frames longest total
    frames=$(sed -n 3p <<<"$lines")
    longest=$(sed -n 4p <<<"$lines")
    total=$(sed -n 6p <<<"$lines")
    local recorded=$((stopped - started))
    echo "$speed: $frames frames over $total ms (recorded for about $recorded ms), longest $longest ms"
    [ "$longest" -le "$longest_frame_ms" ] || fail "$speed: a frame lasts $longest ms"
    [ "$frames" -ge $((recorded / 60 * 9 / 10)) ] || fail "$speed: only $frames frames"
    # Start and Stop are seen here a little apart from where the program took them.
    [ $((total - recorded)) -le 300 ] && [ $((recorded - total)) -le 300 ] ||
        fail "$speed: the file lasts $total ms for $recorded ms recorded"
}

record slow
record medium
[ "$failures" -eq 0 ] || { echo "$failures failures"; exit 1; }
echo "both recordings kept pace"
