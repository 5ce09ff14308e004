#!/usr/bin/env bash
# Runs a command against a private X server, the one way the tests, the benchmark and the
# screenshot get a display:
#   xvfb_session.sh [--window-manager] [--screen WxHxD] -- COMMAND [ARGUMENTS...]
# Xvfb picks a free display number; DISPLAY names it and XDG_RUNTIME_DIR is a private folder
# for the command's run. With --window-manager openbox manages the windows. Ends with the
# command's status, or 77 (a skipped test) when Xvfb or openbox is not installed.
set -euo pipefail
manager=false
screen=1024x768x24
while [ $# -gt 0 ]; do
    case "$1" in
    --window-manager) manager=true ;;
    --screen) screen=$2; shift ;;
    --) shift; break ;;
    *) echo "usage: xvfb_session.sh [--window-manager] [--screen WxHxD] -- COMMAND..." >&2; exit 2 ;;
    esac
    shift
done
[ $# -gt 0 ] || { echo "xvfb_session.sh: no command" >&2; exit 2; }

needed=(Xvfb)
$manager && needed+=(openbox xprop)
for tool in "${needed[@]}"; do
    command -v "$tool" >/dev/null || { echo "SKIPPED: $tool is not installed (scripts/test installs it)"; exit 77; }
done

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 2>/dev/null &
pids+=($!)
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(cat "$work/display")"
export XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config"
mkdir -m 700 "$XDG_RUNTIME_DIR"
if $manager; then
    # openbox is started again whenever it ends, so that the screen is managed for the whole
    # command; what it says is kept for when it never takes over.
    (
        wm=
        trap '[ -z "$wm" ] || { kill "$wm" 2>/dev/null; wait "$wm" 2>/dev/null; }; exit 0' TERM
        while :; do
            openbox --sm-disable >>"$work/openbox.log" 2>&1 &
            wm=$!
            wait "$wm" || true
            sleep 0.2
        done
    ) &
    pids+=($!)
    # Windows shown before openbox has taken over the screen are never managed; a busy machine
    # may keep it for seconds.
    managed() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
    for _ in $(seq 600); do
        managed && break
        sleep 0.1
    done
    managed || {
        echo "openbox did not take over the screen in a minute; it said:" >&2
        cat "$work/openbox.log" >&2
        exit 1
    }
fi
status=0
"$@" || status=$?
exit "$status"
