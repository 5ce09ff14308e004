#!/usr/bin/env bash
# Twenty recordings in the real window, as a user makes them: Ctrl+R, the real save dialog, two
# seconds of the walk at Full at zoom 4, Ctrl+R again, a WebP and a GIF in turn. Prints the
# program's resident memory after the first and after the last, and fails when the last is more
# than 8 MB over the first or a file does not decode. Run it under
# tests/support/xvfb_session.sh --window-manager --screen 1920x1080x24.
#   recording_soak.sh PROGRAM [RECORDINGS]
set -euo pipefail
program=$1
count=${2:-20}
work=$(mktemp -d)
trap 'kill "$app" 2>/dev/null || true; rm -rf "$work"' EXIT
unset QT_QPA_PLATFORM
export XDG_CONFIG_HOME="$work/config"

resident_kib() { awk '/^VmRSS:/ { print $2 }' "/proc/$app/status"; }

# dialog_id: waits up to ten seconds for the record dialog and prints its id.
dialog_id() {
    for _ in $(seq 100); do
        xdotool search --onlyvisible --name '^Record Animation — 1280 × 800$' 2>/dev/null | head -1 |
            grep . && return 0
        sleep 0.1
    done
    return 1
}

"$program" --run --zoom 4 2>"$work/stderr" &
app=$!
window=$(timeout 10 xdotool search --sync --onlyvisible --name '^Morvane v' | head -1)
sleep 1
first=0
for i in $(seq "$count"); do
    format=$([ $((i % 2)) -eq 1 ] && echo webp || echo gif)
    file="$work/r$i.$format"
    xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
    xdotool key ctrl+r
    dialog=$(dialog_id) || { echo "recording $i: no dialog" >&2; exit 1; }
    sleep 0.3
    xdotool type --delay 5 "$file"
    xdotool key Return
    sleep 2
    xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
    xdotool key ctrl+r
    for _ in $(seq 100); do [ -s "$file" ] && break; sleep 0.1; done
    # A machine that merged pictures says so in a message, which Return closes.
    for _ in $(seq 10); do
        message=$(xdotool search --onlyvisible --name '^Record Animation$' 2>/dev/null | head -1 || true)
        if [ -n "$message" ]; then
            xdotool windowactivate --sync "$message" >/dev/null 2>&1 || true
            xdotool key Return
            sleep 0.3
            break
        fi
        sleep 0.1
    done
    [ -s "$file" ] || echo "recording $i: no file" >&2
    [ "$i" -eq 1 ] && first=$(resident_kib)
    echo "after recording $i: $(resident_kib) KiB" >&2
done
last=$(resident_kib)
kill -TERM "$app"
wait "$app" || true
undecoded=$(/usr/bin/python3 - "$work" <<'PYTHON'
import glob, sys
from PIL import Image
bad = 0
for path in sorted(glob.glob(sys.argv[1] + "/r*.*")):
    try:
        with Image.open(path) as picture:
            picture.seek(getattr(picture, "n_frames", 1) - 1)
    except Exception as error:
        print(path, error, file=sys.stderr)
        bad += 1
print(bad)
PYTHON
)
made=$(ls "$work"/r*.* 2>/dev/null | wc -l)
echo "recordings: $made of $count made, $undecoded not decoded; resident $first KiB after the first, $last KiB after the last (+$(((last - first) / 1024)) MB)"
[ "$made" -eq "$count" ] && [ "$undecoded" -eq 0 ] && [ $((last - first)) -le 8192 ]
