#!/usr/bin/env bash
# The real program with the settings' lock file in the way: a pipe, a folder, a link in a loop,
# or a regular file no one may read. Each kept choice (a zoom by Ctrl++ and Ctrl+-) leaves the
# window answering; the first says once, in a message, that choices are not kept and why; SIGTERM
# ends the program. With no lock in the way the choice is kept and nothing is said.
set -euo pipefail
source "$(dirname "$0")/../support/x11_input.sh"
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
command -v xdotool >/dev/null || { echo "SKIPPED: xdotool is not installed (scripts/test installs it)"; exit 77; }
[ -n "${DISPLAY:-}" ] || { echo "run this under xvfb_session.sh --window-manager" >&2; exit 2; }
unset QT_QPA_PLATFORM

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

visible_ids() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true; }

# width_becomes ID WIDTH: waits up to ten seconds for the window to be that wide.
width_becomes() {
    for _ in $(seq 100); do
        [ "$(xdotool getwindowgeometry --shell "$1" 2>/dev/null | sed -n 's/^WIDTH=//p')" = "$2" ] && return 0
        sleep 0.1
    done
    return 1
}

# messages_after SECONDS: the shown "Choices not kept" messages after waiting that long.
messages_after() {
    sleep "$1"
    visible_ids "Choices not kept" | wc -l
}

check() {
    local lock=$1
    local config="$work/$lock"
    local file="$config/morvane/morvane.conf"
    mkdir -p "$config/morvane"
    case "$lock" in
    pipe) mkfifo "$file.lock" ;;
    folder) mkdir "$file.lock" ;;
    loop) ln -s morvane.conf.lock "$file.lock" ;;
    unreadable) : >"$file.lock"; chmod 000 "$file.lock" ;;
    none) ;;
    esac
    XDG_CONFIG_HOME="$config" "$program" 2>"$work/stderr" &
    local app=$!
    local window
    window=$(timeout 10 xdotool search --sync --onlyvisible --name '^Morvane v' | head -n 1)
    give_focus "$window" || true
    local width
    width=$(xdotool getwindowgeometry --shell "$window" | sed -n 's/^WIDTH=//p')
    xdotool key ctrl+plus
    width_becomes "$window" $((width * 2)) || fail "$lock: the window did not answer Ctrl++"
    if [ "$lock" = none ]; then
        [ "$(messages_after 1)" -eq 0 ] || fail "$lock: a message said choices were not kept"
        grep -q '^zoom=2$' "$file" || fail "$lock: the zoom was not kept: $(cat "$file" 2>&1)"
    else
        for _ in $(seq 100); do [ "$(visible_ids "Choices not kept" | wc -l)" -gt 0 ] && break; sleep 0.1; done
        local message
        message=$(visible_ids "Choices not kept" | head -n 1)
        if [ -z "$message" ]; then
            fail "$lock: no message said choices were not kept"
        else
            give_focus "$message" || true
            xdotool key Return
            for _ in $(seq 50); do [ -z "$(visible_ids "Choices not kept")" ] && break; sleep 0.1; done
        fi
        give_focus "$window" || true
        xdotool key ctrl+minus
        width_becomes "$window" "$width" || fail "$lock: the window did not answer Ctrl+- after the message"
        [ "$(messages_after 1)" -eq 0 ] || fail "$lock: choices not kept were said more than once"
        [ ! -e "$file" ] || fail "$lock: the settings were written: $(cat "$file")"
    fi
    kill -TERM "$app"
    timeout 10 tail --pid="$app" -f /dev/null || { fail "$lock: SIGTERM did not end the program"; kill -KILL "$app"; }
    local status=0
    wait "$app" || status=$?
    [ "$status" -eq 0 ] || fail "$lock: status $status after SIGTERM"
    [ ! -s "$work/stderr" ] || fail "$lock: printed $(cat "$work/stderr")"
    echo "ok: a lock file that is $lock"
}

for lock in pipe folder loop unreadable none; do
    check "$lock"
done
[ "$failures" -eq 0 ] || { echo "$failures failures"; exit 1; }
echo "all settings lock checks passed"
