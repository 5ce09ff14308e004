#!/usr/bin/env bash
# The real program's zoom, full screen, screensaver and command-line settings, in the X server
# it is given (1920 x 1080, with a window manager): what a user sees and how the program ends.
#   view_modes_test.sh PROGRAM SCREEN_PROBE WINDOW_HOST
set -euo pipefail
source "$(dirname "$0")/../support/x11_input.sh"
program=$1
probe=$2
host=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for tool in xdotool xwininfo xprop; do
    command -v "$tool" >/dev/null || { echo "SKIPPED: $tool is not installed (scripts/test installs it)"; exit 77; }
done
[ -n "${DISPLAY:-}" ] || { echo "run this under xvfb_session.sh --window-manager" >&2; exit 2; }
unset QT_QPA_PLATFORM
export XDG_CONFIG_HOME="$work/config"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# start ARGS...: starts the program and waits for its main window; sets app and window.
start() {
    "$program" "$@" 2>"$work/stderr" &
    app=$!
    window=$(timeout 10 xdotool search --sync --onlyvisible --name '^Morvane v' | head -n 1)
    give_focus "$window" || true
    sleep 0.3
}

# ended SCENARIO: waits for the program to end by itself; checks status 0 and no message.
ended() {
    local status=0
    timeout 5 tail --pid="$app" -f /dev/null || { fail "$1: the program did not end"; kill "$app"; }
    wait "$app" || status=$?
    [ "$status" -eq 0 ] || fail "$1: exit status $status"
    [ ! -s "$work/stderr" ] || fail "$1: printed $(cat "$work/stderr")"
}

width_of() { xwininfo -id "$1" | sed -n 's/^ *Width: //p'; }
height_of() { xwininfo -id "$1" | sed -n 's/^ *Height: //p'; }
# wait_for_width WINDOW WIDTH: up to two seconds for the window manager to show the new size.
wait_for_width() {
    for _ in $(seq 20); do
        [ "$(width_of "$1")" = "$2" ] && return 0
        sleep 0.1
    done
    return 1
}
# The colours shown in the window's surface at the zoom given, most frequent first.
surface_colours() {
    local top=$(($(height_of "$window") - 248 * $2 + 8 * $2))
    "$probe" colours "$window" $((8 * $2)) "$top" $((320 * $2)) $((200 * $2)) | cut -d' ' -f1
}

# The zoom chosen from the keyboard is kept for the next run; the design's settings are not.
start
grep -q MAXIMIZE <<<"$(xprop -id "$window" _NET_WM_ALLOWED_ACTIONS)" && fail "the window manager offers to maximise the window"
xdotool key ctrl+plus
wait_for_width "$window" 670 || fail "Ctrl++ gave a window $(width_of "$window") wide"
grep -q MAXIMIZE <<<"$(xprop -id "$window" _NET_WM_ALLOWED_ACTIONS)" && fail "the window manager offers to maximise the window at 2x"
xdotool key ctrl+q
ended "quit at 2x"
start
[ "$(width_of "$window")" = 670 ] || fail "the zoom was not kept: $(width_of "$window") wide"
xdotool key ctrl+0
wait_for_width "$window" 335 || fail "Ctrl+0 gave a window $(width_of "$window") wide"
xdotool key ctrl+q
ended "quit after Ctrl+0"
grep -q 'zoom=1' "$XDG_CONFIG_HOME/morvane/morvane.conf" || fail "the zoom was not kept as 1"
echo "ok: the zoom is kept across runs"

# A garbled settings file gives the defaults, and a settings folder that cannot be made is no
# obstacle: the program starts, runs and quits as usual, without a word on the terminal; the
# window says once that the zoom chosen is not kept.
mkdir -p "$XDG_CONFIG_HOME/morvane"
head -c 4096 /dev/urandom >"$XDG_CONFIG_HOME/morvane/morvane.conf"
start
[ "$(width_of "$window")" = 335 ] || fail "a garbled file gave a window $(width_of "$window") wide"
xdotool key ctrl+plus space
sleep 0.3
xdotool key ctrl+q
ended "a garbled settings file"
touch "$work/not-a-folder"
XDG_CONFIG_HOME="$work/not-a-folder/config" start
xdotool key ctrl+plus
message=""
for _ in $(seq 100); do
    message=$(xdotool search --onlyvisible --name '^Choices not kept$' 2>/dev/null | head -n 1) || true
    [ -n "$message" ] && break
    sleep 0.1
done
if [ -n "$message" ]; then
    give_focus "$message" || true
    xdotool key Return
else
    fail "a settings folder that cannot be made: no message said the zoom is not kept"
fi
give_focus "$window" || true
xdotool key space
sleep 0.3
xdotool key ctrl+q
ended "a settings folder that cannot be made"
echo "ok: garbled and unwritable settings"

# Settings from the command line take effect for the run and are not kept.
rm -rf "$XDG_CONFIG_HOME"
start --zoom 2 --background black --colours bright --speed fast --run
sleep 1
[ "$(width_of "$window")" = 670 ] || fail "--zoom 2 gave a window $(width_of "$window") wide"
colours=$(surface_colours "$window" 2 | sort | tr '\n' ' ')
[ "$colours" = "#000000 #ffff00 #ffffff " ] || fail "--colours bright --background black showed $colours"
xdotool key ctrl+q
ended "command-line settings"
[ ! -e "$XDG_CONFIG_HOME/morvane/morvane.conf" ] || ! grep -q 'zoom=2' "$XDG_CONFIG_HOME/morvane/morvane.conf" ||
    fail "--zoom 2 was kept"
# Black, yellow and white lines all show on blue. A step clears, then draws one or two lines with
# the 2-pixel pen, some 850 pixels at the most each; a second of lines that were not cleared
# leaves tens of thousands.
start --lines --refresh always --spacing 6 --colours bright --background blue --speed crawl --run
sleep 1
marked=$("$probe" colours "$window" 8 $(($(height_of "$window") - 240)) 320 200 | sed 1d | awk '{n += $2} END {print n + 0}')
[ "$(surface_colours "$window" 1 | head -n 1)" = "#0000ff" ] || fail "--background blue did not show"
[ "$marked" -ge 1 ] && [ "$marked" -lt 4000 ] || fail "--lines --refresh always left $marked marked pixels"
xdotool key ctrl+q
ended "lines that clear at every step"
echo "ok: command-line settings"

# Full screen from the command line: the surface alone at 5x, centred on black.
"$program" --full-screen --run 2>"$work/stderr" &
app=$!
view=""
for _ in $(seq 50); do
    for id in $(xdotool search --onlyvisible --name '^Morvane v' 2>/dev/null); do
        [ "$(width_of "$id")" = 1920 ] && view=$id
    done
    [ -n "$view" ] && break
    sleep 0.1
done
[ -n "$view" ] || fail "--full-screen showed no window the size of the screen"
if [ -n "$view" ]; then
    sleep 0.5
    [ "$("$probe" colours "$view" 0 0 160 1080 | cut -d' ' -f1)" = "#000000" ] || fail "the surround is not black"
    inside=$("$probe" colours "$view" 160 40 1600 1000 | wc -l)
    [ "$inside" -gt 8 ] || fail "the full-screen surface shows $inside colours"
    xdotool key Escape
    sleep 0.3
fi
kill -TERM "$app"
ended "SIGTERM after full screen"
echo "ok: --full-screen"

# Full screen hides the window, so nothing of it stays in view or for a screen reader; Escape
# and F11 bring it back at the same place and size, at the same zoom. Ctrl+Q and SIGTERM in full
# screen end the program as in the window.
map_state() { xwininfo -id "$1" | sed -n 's/^ *Map State: //p'; }
place_of() { xwininfo -id "$1" | sed -n 's/^ *Absolute upper-left [XY]: *//p; s/^ *\(Width\|Height\): //p' | tr '\n' ' '; }
for leave in Escape F11; do
    start --zoom 2
    before=$(place_of "$window")
    xdotool key F11
    sleep 0.8
    [ "$(map_state "$window")" = IsViewable ] && fail "full screen left the window up ($leave)"
    xdotool key "$leave"
    sleep 0.8
    [ "$(map_state "$window")" = IsViewable ] || fail "$leave did not bring the window back"
    [ "$(place_of "$window")" = "$before" ] ||
        fail "$leave brought the window back at $(place_of "$window"), not at $before"
    xdotool key ctrl+q
    ended "quit after leaving full screen with $leave"
done
for ending in ctrl+q SIGTERM; do
    start
    xdotool key F11
    sleep 0.8
    if [ "$ending" = SIGTERM ]; then kill -TERM "$app"; else xdotool key ctrl+q; fi
    ended "$ending in full screen"
done
echo "ok: full screen hides the window and brings it back as it was"

# A screensaver ends on a key and on a motion of more than 10 pixels, with status 0.
for ending in key motion; do
    xdotool mousemove 500 500
    "$program" --screensaver 2>"$work/stderr" &
    app=$!
    sleep 1.5
    kill -0 "$app" 2>/dev/null || fail "the screensaver ended by itself"
    if [ "$ending" = key ]; then
        xdotool key x
    else
        xdotool mousemove 505 505
        sleep 0.3
        kill -0 "$app" 2>/dev/null || fail "the screensaver ended on a motion of 7 pixels"
        xdotool mousemove 530 530
    fi
    ended "screensaver ending on a $ending"
done
echo "ok: the screensaver ends on a key and on a motion"

# Drawn into a window of another program's: it draws there, and ends on SIGTERM and when the
# window is destroyed.
for ending in SIGTERM destroyed; do
    coproc HOST { "$host"; }
    read -r id <&"${HOST[0]}"
    "$program" --window-id "$id" 2>"$work/stderr" &
    app=$!
    sleep 1.5
    shown=$("$probe" colours "$id" | wc -l)
    [ "$shown" -gt 3 ] || fail "the walk drew $shown colours in the given window"
    if [ "$ending" = SIGTERM ]; then kill -TERM "$app"; else echo destroy >&"${HOST[1]}"; fi
    ended "--window-id, $ending"
    exec {HOST[1]}>&-
    wait "$HOST_PID" 2>/dev/null || true
done
status=0
"$program" --window-id 0x3fffffff >"$work/out" 2>"$work/stderr" || status=$?
[ "$status" -eq 1 ] || fail "a window id that names no window: status $status"
grep -q 'no window 0x3fffffff' "$work/stderr" || fail "a window id that names no window: said $(cat "$work/stderr")"
echo "ok: --window-id"

# Recording from the menu's key, through the save dialog; SIGTERM and SIGHUP finish the file first.
facts="$(dirname "$0")/../support/gif_facts.py"
for ending in SIGTERM SIGHUP ctrl+r; do
    rm -f "$work/recorded.gif"
    start --run --speed medium
    xdotool key ctrl+r
    dialog=$(timeout 10 xdotool search --sync --onlyvisible --name '^Record Animation — ' | head -n 1)
    choose_file "$dialog" "$work/recorded" || fail "recording: the dialog did not take the file"
    sleep 1.5
    title=$(xdotool getwindowname "$window")
    grep -q ' — recording 0:0[0-9]$' <<<"$title" || fail "recording: the title reads '$title'"
    case "$ending" in
    SIG*) kill -s "${ending#SIG}" "$app" ;;
    *) xdotool key ctrl+r; sleep 0.5; xdotool key ctrl+q ;;
    esac
    ended "recording, then $ending"
    mapfile -t gif < <(python3 "$facts" "$work/recorded.gif" || true)
    [ "${gif[0]:-}" = GIF89a ] && [ "${gif[4]:-0}" -gt 5 ] && [ "${gif[6]:-0}" -ge 100 ] ||
        fail "recording ended by $ending left ${gif[*]:-no playable file}"
done
echo "ok: recording through the dialog, finished on SIGTERM, on SIGHUP and on Ctrl+R"

# At 2x the dialog names the size of the recording, and a WebP chosen there is written on
# SIGTERM, at that size.
rm -f "$work/recorded.webp"
start --run --speed medium --zoom 2
xdotool key ctrl+r
dialog=$(timeout 10 xdotool search --sync --onlyvisible --name '^Record Animation — 640 × 400$' | head -n 1) ||
    fail "the record dialog at 2x does not say 640 × 400"
choose_file "$dialog" "$work/recorded.webp" || fail "a WebP at 2x: the dialog did not take the file"
sleep 1.5
kill -TERM "$app"
ended "recording a WebP, then SIGTERM"
file "$work/recorded.webp" | grep -q 'Web/P image' || fail "the WebP recording left $(file "$work/recorded.webp")"
python3 - "$work/recorded.webp" <<'PY' || fail "the WebP recording is not an animation of 640 x 400"
import struct, sys
data = open(sys.argv[1], "rb").read()
assert data[12:16] == b"VP8X" and data[20] & 2, "no animation"
width = 1 + int.from_bytes(data[24:27], "little")
height = 1 + int.from_bytes(data[27:30], "little")
assert (width, height) == (640, 400), (width, height)
PY
echo "ok: a WebP at 2x through the dialog, finished on SIGTERM"

[ "$failures" -eq 0 ] || { echo "$failures failures"; exit 1; }
echo "all view checks passed"
