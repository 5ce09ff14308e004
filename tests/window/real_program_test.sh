#!/usr/bin/env bash
# Drives the real program in the X server it is given, with a window manager: closing it at any
# moment ends it with status 0 and no message, and it writes no file and opens no network
# socket of its own.
set -euo pipefail
source "$(dirname "$0")/../support/x11_input.sh"
program=$1
probe=$2
version=$3
title="Morvane v$version"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for tool in wmctrl xdotool strace; do
    command -v "$tool" >/dev/null || { echo "SKIPPED: $tool is not installed (scripts/test installs it)"; exit 77; }
done
[ -n "${DISPLAY:-}" ] || { echo "run this under xvfb_session.sh --window-manager" >&2; exit 2; }
unset QT_QPA_PLATFORM

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

start() {
    "$@" 2>"$work/stderr" &
    app=$!
    window=$(timeout 10 xdotool search --sync --onlyvisible --name "^$title\$" | head -n 1)
    give_focus "$window" || true
    sleep 0.3
}

# Closes the window through the window manager and checks how the program ended.
close_and_check() {
    wmctrl -c "$title"
    ended_cleanly "close $1"
}

# Waits for the program to end and checks that it ended with status 0 and no message.
ended_cleanly() {
    local scenario=$1
    local status=0
    timeout 5 tail --pid="$app" -f /dev/null || fail "$scenario: the program did not end"
    wait "$app" || status=$?
    [ "$status" -eq 0 ] || fail "$scenario: exit status $status"
    if [ -s "$work/stderr" ]; then
        fail "$scenario: printed messages"
        cat "$work/stderr"
    fi
    echo "ok: $scenario"
}

start "$program"
close_and_check "before the first start"

start "$program"
xdotool key space
sleep 1
close_and_check "while running"

start "$program"
xdotool key space
sleep 0.5
xdotool key space
close_and_check "right after a stop"

start "$program"
xdotool key space
sleep 0.3
xdotool key alt
sleep 0.2
xdotool key Down
sleep 0.3
close_and_check "while a menu is open"

# The window's WM_CLASS is the one the desktop entry names, so the desktop groups them.
entry="$(dirname "$0")/../../packaging/org.morvane.Morvane.desktop"
wm_class=$(sed -n 's/^StartupWMClass=//p' "$entry")
start "$program"
class=$(xprop -id "$window" WM_CLASS | sed 's/.*= "\([^"]*\)", "\([^"]*\)"/\2/')
[ -n "$wm_class" ] && [ "$class" = "$wm_class" ] ||
    fail "WM_CLASS class '$class' is not the entry's StartupWMClass '$wm_class'"
echo "ok: WM_CLASS $class matches the desktop entry"
close_and_check "after the WM_CLASS check"

# SIGTERM, as at logout, SIGINT and SIGHUP, as when the terminal it was started from closes,
# close the running window as its close button does.
for signal in TERM INT HUP; do
    start "$program"
    xdotool key space
    sleep 0.5
    kill -s "$signal" "$app"
    ended_cleanly "SIG$signal while running"
done

# SIGTERM while the program still waits for the display's answer, held back by stopping the X
# server, closes the window once it is up, as a later one would.
server=$(pgrep -P "$PPID" -x Xvfb || true)
if [ -z "$server" ]; then
    fail "SIGTERM at start: no X server of this session found to hold back"
else
    kill -STOP "$server"
    "$program" 2>"$work/stderr" &
    app=$!
    for _ in $(seq 200); do
        ls -l "/proc/$app/fd" 2>/dev/null | grep -q 'socket:' && break
        sleep 0.1
    done
    sleep 0.3
    kill -TERM "$app" 2>/dev/null || true
    kill -CONT "$server"
    timeout 20 tail --pid="$app" -f /dev/null || true
    ended_cleanly "SIGTERM while connecting to the display"
fi

# Quit from the keyboard ends the program as the close button does, also while it runs.
start "$program"
xdotool key space
sleep 0.5
xdotool key ctrl+q
ended_cleanly "ctrl+q while running"

# Morvane > Speed > Crawl from the keyboard: the labels follow the pixel many times a second and
# two seconds leave only a short trail; back at Full the surface is covered at once.
start "$program"
xdotool key alt; sleep 0.2; xdotool key Down; sleep 0.2; xdotool key Down; sleep 0.2
xdotool key Right; sleep 0.2; xdotool key Down Down Down Down; sleep 0.2; xdotool key Return
sleep 0.3
xdotool key space
"$probe" "$window" 40 50 >"$work/crawl"
trail=$("$probe" "$window" 1 0 | cut -d' ' -f1)
changes=$(cut -d' ' -f2 "$work/crawl" | uniq | wc -l)
[ "$changes" -ge 5 ] || fail "at Crawl the labels changed only $changes times in two seconds"
[ "$trail" -gt 0 ] && [ "$trail" -lt 3000 ] || fail "at Crawl two seconds left $trail marked pixels"
xdotool key alt; sleep 0.2; xdotool key Down; sleep 0.2; xdotool key Down; sleep 0.2
xdotool key Right; sleep 0.2; xdotool key Return
sleep 0.5
covered=$("$probe" "$window" 1 0 | cut -d' ' -f1)
[ "$covered" -gt 50000 ] || fail "at Full half a second left only $covered marked pixels"
echo "ok: Crawl shows the walk ($changes label changes in 2 s, $trail pixels after 2 s), Full covers ($covered)"
close_and_check "after the speed changes"

# What the program does with files and sockets, while it runs, stops and closes.
# LeakSanitizer cannot run under ptrace; a sanitized build checks for leaks in the runs above.
start strace -f -qq -o "$work/trace" -E "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" -e trace=open,openat,creat,mkdir,rename,unlink,unlinkat,connect "$program"
xdotool key space
sleep 1
xdotool key space
close_and_check "under strace"
writes=$(grep -E 'open(at)?\(.*O_(WRONLY|RDWR|CREAT)' "$work/trace" | grep -vE '"/dev/|"/proc/|= -1 ' || true)
[ -z "$writes" ] || fail "the program opened files for writing: $writes"
changes=$(grep -E '^[0-9]+ +(creat|mkdir|rename|unlink|unlinkat)\(' "$work/trace" | grep -v '= -1 ' || true)
[ -z "$changes" ] || fail "the program changed files: $changes"
network=$(grep -E 'connect\(.*sa_family=AF_INET6?' "$work/trace" || true)
[ -z "$network" ] || fail "the program opened a network connection: $network"
grep -qE 'connect\(.*sa_family=AF_UNIX' "$work/trace" || fail "the trace shows no display connection"
grep -qE "open(at)?\(" "$work/trace" || fail "the trace shows no file opened at all"
echo "ok: no file written, no network socket"

[ "$failures" -eq 0 ] || { echo "$failures failures"; exit 1; }
echo "all scenarios passed"
