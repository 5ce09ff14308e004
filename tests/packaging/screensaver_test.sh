#!/usr/bin/env bash
# The screensaver as xscreensaver runs it, in the X server it is given: every option of its
# settings panel is one the program takes, and the real daemon, with "morvane --root" in its
# programs list, starts it in its window when it blanks the screen and ends it when it unblanks.
#   screensaver_test.sh PROGRAM SCREEN_PROBE PANEL_XML
set -euo pipefail
program=$1
probe=$2
panel=$3
for tool in xscreensaver xscreensaver-command xwininfo python3; do
    command -v "$tool" >/dev/null || { echo "SKIPPED: $tool is not installed (scripts/test installs it)"; exit 77; }
done
[ -n "${DISPLAY:-}" ] || { echo "run this under xvfb_session.sh" >&2; exit 2; }
unset QT_QPA_PLATFORM
work=$(mktemp -d)
daemon=""
cleanup() {
    [ -n "$daemon" ] && kill "$daemon" 2>/dev/null
    pkill -f "$work/morvane" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Every command line the panel can make: each option of each choice, each end of each number.
python3 - "$panel" >"$work/commands" <<'PY'
import sys
import xml.etree.ElementTree as tree
saver = tree.parse(sys.argv[1]).getroot()
assert saver.get("name") == "morvane", saver.get("name")
# The first speed, which the panel starts from, passes none: the hack walks at the speed last
# chosen in the window, as it does without the panel.
first = saver.find("select[@id='speed']/option")
assert first.get("arg-set") is None, first.get("arg-set")
assert first.get("_label") == "As last chosen in Morvane (Slow if none)", first.get("_label")
command = saver.find("command").get("arg")
print(command)
for option in saver.iter("option"):
    if option.get("arg-set"):
        print(command, option.get("arg-set"))
for number in saver.iter("number"):
    for end in ("low", "high", "default"):
        print(command, number.get("arg").replace("%", number.get(end)))
for boolean in saver.iter("boolean"):
    print(command, boolean.get("arg-set") or boolean.get("arg-unset"))
PY
[ "$(head -n 1 "$work/commands")" = "--root" ] || fail "the panel's command is $(head -n 1 "$work/commands")"
[ "$(wc -l <"$work/commands")" -ge 20 ] || fail "the panel makes only $(wc -l <"$work/commands") command lines"
# Without a display a command line that is taken gets as far as looking for one.
while read -r -a arguments; do
    status=0
    err=$(env -u DISPLAY -u WAYLAND_DISPLAY XDG_CONFIG_HOME="$work/config" \
        "$program" "${arguments[@]}" 2>&1 >/dev/null) || status=$?
    [ "$status" -eq 1 ] && grep -q 'cannot open a display' <<<"$err" ||
        fail "the panel's '${arguments[*]}' is not taken: status $status, said $err"
done <"$work/commands"
echo "ok: the $(wc -l <"$work/commands") command lines of the settings panel are taken"

# The daemon launches no hack as root: it runs as nobody then, with a copy of the program it
# can read.
home="$work/home"
mkdir -p "$home"
cp "$program" "$work/morvane"
chmod 755 "$work" "$work/morvane"
cat >"$home/.xscreensaver" <<EOT
timeout:	1:00:00
lock:	False
fade:	False
unfade:	False
splash:	False
mode:	one
selected:	0
programs:	"Morvane" $work/morvane --root \\n
EOT
as_user=()
if [ "$(id -u)" -eq 0 ]; then
    chown -R nobody:nogroup "$home"
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
run() { "${as_user[@]}" env HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_RUNTIME_DIR="$home" "$@"; }
# Beside busy cores the daemon, the hack and its first frames may each take seconds: each wait
# polls for up to half a minute and goes on as soon as what it waits for is there. A daemon that
# has not answered by then is started once more, as one came up mute beside a sanitized build's
# tests.
patience=300
answers() {
    for _ in $(seq "$patience"); do
        run xscreensaver-command -time >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}
for attempt in 1 2; do
    run xscreensaver -no-splash >"$work/daemon.log" 2>&1 &
    daemon=$!
    answers && break
    echo "the daemon did not answer (attempt $attempt); it said: $(cat "$work/daemon.log")"
    pkill -P "$daemon" 2>/dev/null || true
    kill "$daemon" 2>/dev/null || true
    wait "$daemon" 2>/dev/null || true
done
run xscreensaver-command -activate >/dev/null || fail "the daemon did not take -activate"
hack=""
for _ in $(seq "$patience"); do
    hack=$(pgrep -f "^$work/morvane --root" || true)
    [ -n "$hack" ] && break
    sleep 0.1
done
if [ -z "$hack" ]; then
    fail "the daemon did not start morvane --root"
    cat "$work/daemon.log"
else
    root=$(xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')
    shown=0
    for _ in $(seq "$patience"); do
        shown=$("$probe" colours "$root" | wc -l)
        [ "$shown" -gt 8 ] && break
        sleep 0.1
    done
    [ "$shown" -gt 8 ] || fail "the screen shows $shown colours while the hack runs"
    grep -q 'XSCREENSAVER_WINDOW=' "/proc/$hack/environ" 2>/dev/null ||
        [ "$(id -u)" -ne 0 ] || fail "the hack was not given XSCREENSAVER_WINDOW"
    echo "ok: the daemon runs morvane --root, which draws $shown colours"
    run xscreensaver-command -deactivate >/dev/null
    for _ in $(seq "$patience"); do kill -0 "$hack" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$hack" 2>/dev/null && fail "the hack is still running after the daemon unblanked"
    echo "ok: unblanking ends it"
fi
run xscreensaver-command -exit >/dev/null 2>&1 || true
wait "$daemon" 2>/dev/null || true
daemon=""

[ "$failures" -eq 0 ] || { echo "$failures failures"; exit 1; }
echo "all screensaver checks passed"
