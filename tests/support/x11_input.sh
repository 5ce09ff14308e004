# Sourced by the tests of the real program. Keys typed with xdotool go to the window that holds
# the X focus, which a busy window manager may hand a newly shown window only seconds later.

# give_focus WINDOW: activates WINDOW until it holds the focus, for up to twenty seconds; fails if
# it never does, saying so when no window manager holds the screen to hand it the focus.
give_focus() {
    for _ in $(seq 200); do
        [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ] && return 0
        xdotool windowactivate "$1" >/dev/null 2>&1 || true
        sleep 0.1
    done
    local manager
    manager=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*window id # //p')
    [ -n "$manager" ] && xwininfo -id "$manager" >/dev/null 2>&1 ||
        echo "give_focus: no window manager holds the screen" >&2
    return 1
}

# shown_window WINDOW: whether WINDOW is shown.
shown_window() {
    xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'
}

# choose_file DIALOG FILE: types FILE into the name field of the file dialog DIALOG and accepts
# it; fails if the dialog is still up twenty seconds later. Qt's dialog, when its folder listing
# lags behind the keys, may take Return for a move into the typed file's folder and keep the name
# typed, so Return is pressed again then, as a user would.
choose_file() {
    give_focus "$1" || return 1
    sleep 0.3
    xdotool type --delay 10 "$2"
    xdotool key Return
    for _ in $(seq 50); do shown_window "$1" || return 0; sleep 0.1; done
    give_focus "$1" || return 1
    xdotool key Return
    for _ in $(seq 200); do shown_window "$1" || return 0; sleep 0.1; done
    return 1
}
