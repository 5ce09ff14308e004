#!/usr/bin/env bash
# A failed save or recording, chosen through the real save dialog of the real program, is said
# in a message that stays on screen once the dialog has gone, in the window and in full screen;
# nothing is written.
#   dialog_messages_test.sh PROGRAM missing|full
# missing: a folder that does not exist. full: a 16 KiB tmpfs, which needs root to mount.
set -euo pipefail
source "$(dirname "$0")/../support/x11_input.sh"
program=$1
where=$2
work=$(mktemp -d)
target="$work/missing"
cleanup() {
    mountpoint -q "$work/full" 2>/dev/null && umount -l "$work/full"
    rm -rf "$work"
}
trap cleanup EXIT
for tool in xdotool; do
    command -v "$tool" >/dev/null || { echo "SKIPPED: $tool is not installed (scripts/test installs it)"; exit 77; }
done
[ -n "${DISPLAY:-}" ] || { echo "run this under xvfb_session.sh --window-manager" >&2; exit 2; }
unset QT_QPA_PLATFORM
export XDG_CONFIG_HOME="$work/config"
if [ "$where" = full ]; then
    mkdir -p "$work/full"
    mount -t tmpfs -o size=16k morvane-test "$work/full" 2>/dev/null ||
        { echo "SKIPPED: cannot mount a small tmpfs here (it needs root)"; exit 77; }
    target="$work/full"
fi

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# visible_ids TITLE: the ids of the shown windows of that title.
visible_ids() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true; }

# new_window TITLE OLD: waits for a shown window of that title other than OLD, up to twenty
# seconds, as a machine busy beside the test may hold the program back for seconds.
new_window() {
    for _ in $(seq 200); do
        for id in $(visible_ids "$1"); do
            [ "$id" != "$2" ] && { echo "$id"; return 0; }
        done
        sleep 0.1
    done
    return 1
}

# check KEY DIALOG TITLE FILE [F11]: runs the program at Full, opens the dialog of that title
# with KEY (in full screen with F11), chooses FILE and checks that only a message of the title is
# left on screen.
check() {
    local key=$1 dialog_title=$2 title=$3 file=$4 full_screen=${5:-}
    local scenario="$title into $where${full_screen:+ in full screen}"
    "$program" --run 2>"$work/stderr" &
    local app=$!
    local window dialog message
    window=$(timeout 10 xdotool search --sync --onlyvisible --name '^Morvane v' | head -n 1)
    give_focus "$window" || { fail "$scenario: the window never got the focus"; kill "$app"; return; }
    sleep 0.8 # colour noise, which a small disk cannot hold
    [ -n "$full_screen" ] && { xdotool key F11; sleep 0.5; }
    xdotool key "$key"
    dialog=$(new_window "$dialog_title" none) || { fail "$scenario: no dialog"; kill "$app"; return; }
    choose_file "$dialog" "$file" || { fail "$scenario: the dialog did not take the file"; kill "$app"; return; }
    if message=$(new_window "$title" "$dialog"); then
        sleep 0.5
        visible_ids "$title" | grep -qx "$message" || fail "$scenario: the message went away by itself"
        visible_ids "$dialog_title" | grep -qx "$dialog" && fail "$scenario: the dialog is still up"
        give_focus "$message" || true
        xdotool key Return
        sleep 0.3
        visible_ids "$title" | grep -qx "$message" && fail "$scenario: Return did not close the message"
        echo "ok: $scenario is said"
    else
        fail "$scenario: no message came up"
    fi
    kill -TERM "$app"
    wait "$app" || fail "$scenario: exit status $?"
    [ -z "$(find "$target" -type f 2>/dev/null)" ] || fail "$scenario: left $(find "$target" -type f)"
}

recording="Record Animation — 320 × 200"
check ctrl+s "Save Picture" "Save Picture" "$target/walk.png"
check ctrl+r "$recording" "Record Animation" "$target/walk.gif"
check ctrl+r "$recording" "Record Animation" "$target/walk.webp"
check ctrl+s "Save Picture" "Save Picture" "$target/walk.png" full-screen
check ctrl+r "$recording" "Record Animation" "$target/walk.gif" full-screen
check ctrl+r "$recording" "Record Animation" "$target/walk.webp" full-screen

[ "$failures" -eq 0 ] || { echo "$failures failures"; exit 1; }
echo "all message checks passed"
