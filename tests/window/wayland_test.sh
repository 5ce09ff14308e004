#!/usr/bin/env bash
# The real program on a headless weston compositor, with a private runtime folder: it tells the
# compositor the desktop entry's app_id, prints no warning, its walk runs when its button is
# pressed (through AT-SPI, since the headless compositor has no input devices), and SIGTERM
# ends it with status 0. Then a window test checks the compositor's frames under the same
# compositor.
set -euo pipefail
program=$1
window_test=$2
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

command -v weston >/dev/null || { echo "SKIPPED: weston is not installed (scripts/test installs it)"; exit 77; }
ls /usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so >/dev/null 2>&1 ||
    { echo "SKIPPED: Qt's Wayland platform is not installed (scripts/test installs it)"; exit 77; }

# In a sanitizer build, leaks are traced through Qt's Wayland plugin, which the fast unwinder
# cannot follow.
[ -z "${ASAN_OPTIONS:-}" ] || export ASAN_OPTIONS="$ASAN_OPTIONS:fast_unwind_on_malloc=0"
export XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config"
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset DISPLAY
export WAYLAND_DISPLAY=morvane-test
weston --backend=headless-backend.so --socket="$WAYLAND_DISPLAY" --idle-time=0 \
    >"$work/weston.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] && break; sleep 0.1; done
[ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] || { cat "$work/weston.log"; echo "FAIL: weston did not start"; exit 1; }

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Waits until the process catches SIGTERM, as the program does from the start of its main: one
# sent before that, while a busy machine still loads it, would end it as any other.
catches_sigterm() {
    local mask
    for _ in $(seq 200); do
        mask=$(sed -n 's/^SigCgt:\t*//p' "/proc/$1/status" 2>/dev/null || true)
        [ -n "$mask" ] && (((0x$mask >> 14) & 1)) && return 0
        sleep 0.1
    done
    return 1
}

# The client side of the protocol goes to standard error with WAYLAND_DEBUG; everything else
# there is a message of the program's or of Qt's.
QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client "$program" >"$work/out" 2>"$work/err" &
app=$!
for _ in $(seq 100); do grep -q 'set_app_id' "$work/err" && break; sleep 0.1; done
sleep 1
kill -0 "$app" 2>/dev/null || fail "the program ended on its own"
kill -TERM "$app"
status=0
timeout 5 tail --pid="$app" -f /dev/null || fail "SIGTERM did not end the program"
wait "$app" || status=$?
[ "$status" -eq 0 ] || fail "SIGTERM: exit status $status"
app_id=$(sed -n 's/.*xdg_toplevel@[0-9]*\.set_app_id("\(.*\)").*/\1/p' "$work/err" | head -n 1)
[ "$app_id" = org.morvane.Morvane ] || fail "app_id is '$app_id'"
messages=$(grep -vE '^\[ *[0-9]+\.[0-9]+\] ' "$work/err" || true)
[ -z "$messages" ] || fail "the program printed: $messages"
[ ! -s "$work/out" ] || fail "the program wrote to stdout: $(cat "$work/out")"
echo "ok: app_id $app_id, no warning, SIGTERM ends it with status 0"

# Pressed through the accessibility bus of a private session bus.
for tool in dbus-run-session /usr/libexec/at-spi-bus-launcher; do
    [ -x "$(command -v "$tool")" ] || { fail "$tool is not installed (scripts/test installs it)"; }
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || fail "python3-pyatspi is not installed (scripts/test installs it)"
export QT_QPA_PLATFORM=wayland QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
dbus-run-session -- bash -c '
    "$1" 2>"$2/err" &
    app=$!
    timeout 30 /usr/bin/python3 "$3" 12 0.1 >"$2/labels" 2>"$2/press" || echo failed >>"$2/press"
    kill -TERM "$app"
    status=0
    timeout 5 tail --pid="$app" -f /dev/null
    wait "$app" || status=$?
    echo "$status" >"$2/status"
' bash "$program" "$work" "$(dirname "$0")/press_toggle.py" 2>"$work/session"
unset QT_QPA_PLATFORM QT_LINUX_ACCESSIBILITY_ALWAYS_ON
[ ! -s "$work/press" ] || fail "pressing through AT-SPI: $(cat "$work/press")"
[ "$(head -n 1 "$work/labels")" = On ] || fail "the status label says '$(head -n 1 "$work/labels")'"
positions=$(tail -n +2 "$work/labels")
changes=$(uniq <<<"$positions" | wc -l)
[ "$changes" -ge 3 ] || fail "the position labels changed $changes times: $positions"
if grep -qvE '^([0-9]|[1-9][0-9]|[1-2][0-9][0-9]|3[01][0-9]|320) ([0-9]|[1-9][0-9]|1[0-9][0-9]|200)$' <<<"$positions"; then
    fail "the position labels show more than positions: $positions"
fi
[ "$(cat "$work/status")" = 0 ] || fail "SIGTERM while running: exit status $(cat "$work/status")"
[ ! -s "$work/err" ] || fail "the program printed: $(cat "$work/err")"
echo "ok: the walk runs on Wayland ($changes label changes), SIGTERM while running ends it with status 0"

# Drawing into another program's window needs X11: under Wayland the option says why it cannot.
status=0
QT_QPA_PLATFORM=wayland "$program" --window-id 0x400001 >"$work/out" 2>"$work/err" || status=$?
[ "$status" -eq 1 ] || fail "--window-id under Wayland: status $status"
grep -q 'only under X11' "$work/err" || fail "--window-id under Wayland said: $(cat "$work/err")"
# Zoom, full screen and the screensaver start on Wayland without a warning and end on SIGTERM.
for options in "--zoom 2 --full-screen --run" "--screensaver"; do
    # shellcheck disable=SC2086
    QT_QPA_PLATFORM=wayland "$program" $options >"$work/out" 2>"$work/err" &
    app=$!
    catches_sigterm "$app" || fail "$options: SIGTERM is not caught"
    sleep 1.5
    kill -0 "$app" 2>/dev/null || fail "$options: the program ended on its own: $(cat "$work/err")"
    kill -TERM "$app"
    status=0
    timeout 5 tail --pid="$app" -f /dev/null || fail "$options: SIGTERM did not end the program"
    wait "$app" || status=$?
    [ "$status" -eq 0 ] || fail "$options: exit status $status"
    [ ! -s "$work/err" ] || fail "$options: printed $(cat "$work/err")"
done
echo "ok: --window-id refused, zoom, full screen and the screensaver run on Wayland"

"$window_test" || fail "the window test under Wayland"

[ "$failures" -eq 0 ] || { echo "$failures failures"; exit 1; }
echo "all Wayland checks passed"
