#!/usr/bin/env bash
# The real program's command line, with no display at all: help and version on standard output
# with status 0, an unknown option or argument on standard error with the usage and status 2,
# and a start without a display that names the platform that failed and what it was given.
# An unknown option or argument, or a bad value, gets one line that names it, then where the help
# is, as GNU tools do, with status 2.
set -euo pipefail
program=$1
version=$2
# A sanitizer's build maps more shadow memory than any limit on memory leaves room for.
sanitized=${3:-OFF}
gif_facts="$(dirname "$0")/../support/gif_facts.py"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# run ARGS...: runs the program without any display, through the launcher if one is set; sets
# status, out and err.
launcher=()
run() {
    status=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$work" XDG_CONFIG_HOME="$work/config" \
        timeout 10 "${launcher[@]}" "$program" "$@" >"$work/out" 2>"$work/err" || status=$?
    out=$(cat "$work/out")
    err=$(cat "$work/err")
}

for option in --help -h; do
    run "$option"
    [ "$status" -eq 0 ] || fail "$option: status $status"
    grep -q '^Usage: morvane \[options\]' <<<"$out" || fail "$option: no usage on stdout: $out"
    grep -q -- '--version' <<<"$out" || fail "$option: the help does not list --version"
    [ -z "$err" ] || fail "$option: wrote to stderr: $err"
done
echo "ok: --help and -h"

for option in --version -v; do
    run "$option"
    [ "$status" -eq 0 ] || fail "$option: status $status"
    [ "$out" = "morvane $version" ] || fail "$option: printed '$out'"
    [ -z "$err" ] || fail "$option: wrote to stderr: $err"
done
echo "ok: --version and -v"

check_refused() {
    local what=$1 expected=$2
    shift 2
    run "$@"
    [ "$status" -eq 2 ] || fail "$what: status $status"
    [ -z "$out" ] || fail "$what: wrote to stdout: $out"
    [ "$(sed -n 1p <<<"$err")" = "morvane: $expected" ] || fail "$what: said '$err'"
    [ "$(sed -n 2p <<<"$err")" = "Try 'morvane --help'." ] || fail "$what: no pointer to the help: $err"
    [ "$(wc -l <<<"$err")" -eq 2 ] || fail "$what: said more than two lines: $err"
}
check_refused "an unknown option" "Unknown option '--frobnicate'." --frobnicate
check_refused "an unknown short option" "Unknown option '-x'." -x
check_refused "an argument" "Unexpected argument 'picture.png'." picture.png
check_refused "a Qt option without its value" "Missing value after '-platform'." -platform
echo "ok: unknown options and arguments are refused"

# Each setting's bad value names the option and the values it takes; a good one is taken, and
# the program goes on to look for a display.
while read -r option bad allowed; do
    check_refused "$option $bad" "$option: '$bad' is not one of $allowed." "$option" "$bad"
done <<'EOF'
--speed warp full, fast, medium, slow, crawl
--zoom 5 1, 2, 3, 4
--zoom 0 1, 2, 3, 4
--refresh sometimes never, always, on-wrap
--spacing 7 1, 2, 3, 4, 5, 6
--colours pastel qbasic, bright
--background pink aqua, black, blue, brown, green, grey, orange, purple, red, yellow
EOF
check_refused "a window id that is no number" \
    "--window-id: '0xfrog' is not a window id (a number, decimal or 0x-hex)." --window-id 0xfrog
check_refused "a screensaver window that is no number" \
    "--window-id: 'nowhere' is not a window id (a number, decimal or 0x-hex)." \
    --screensaver --window-id nowhere
for good in "--speed Crawl" "--zoom 4" "--refresh on-wrap" "--spacing 6" "--colours bright" \
    "--background yellow" "--lines" "--run" "--full-screen" "--screensaver" "--window-id 0x1a00003"; do
    # shellcheck disable=SC2086
    run $good
    [ "$status" -eq 1 ] && grep -q 'cannot open a display' <<<"$err" ||
        fail "$good was not taken: status $status, said $err"
done
run --help
for option in --speed --zoom --full-screen --run --screensaver --window-id --lines --refresh \
    --spacing --colours --background; do
    grep -q -- "$option" <<<"$out" || fail "the help does not list $option"
done
echo "ok: every setting's values, good and bad"

run
[ "$status" -eq 1 ] || fail "no display: status $status"
[ "$err" = "morvane: cannot open a display: the xcb platform failed (DISPLAY is not set)." ] ||
    fail "no display: said '$err'"
run -platform wayland
[ "$status" -eq 1 ] || fail "no Wayland display: status $status"
[ "$err" = "morvane: cannot open a display: the wayland platform failed (WAYLAND_DISPLAY is not set)." ] ||
    fail "no Wayland display: said '$err'"
status=0
env -u WAYLAND_DISPLAY DISPLAY=:99999 XDG_RUNTIME_DIR="$work" "$program" -display :99998 \
    >"$work/out" 2>"$work/err" || status=$?
[ "$status" -eq 1 ] &&
    [ "$(cat "$work/err")" = "morvane: cannot open a display: the xcb platform failed (-display :99998)." ] ||
    fail "a display that does not answer: status $status, said $(cat "$work/err")"
# A platform that starts without a screen, as linuxfb does with no framebuffer.
if [ -e /dev/fb0 ]; then
    echo "skip: linuxfb without a framebuffer (this machine has /dev/fb0)"
else
    run -platform linuxfb
    [ "$status" -eq 1 ] && [ "$err" = "morvane: cannot open a display: the linuxfb platform has no screen." ] ||
        fail "linuxfb without a framebuffer: status $status, said '$err'"
fi
run -platform offscreen -style fusion --version
[ "$status" -eq 0 ] && [ "$out" = "morvane $version" ] || fail "Qt's options beside --version"
echo "ok: a missing display is named"

# Rendering and recording need no display: the files are written, a bad value is refused with
# status 2 and no file.
run --render "$work/walk.png" --passes 5000 --background black --colours bright
[ "$status" -eq 0 ] || fail "--render: status $status, said $err"
file "$work/walk.png" | grep -q 'PNG image data, 320 x 200' || fail "--render wrote $(file "$work/walk.png")"
run --record "$work/walk.gif" --seconds 8 --speed slow --lines
[ "$status" -eq 0 ] || fail "--record: status $status, said $err"
mapfile -t facts < <(python3 "$gif_facts" "$work/walk.gif" || true)
[ "${facts[0]:-}" = GIF89a ] && [ "${facts[1]:-}" = "320 x 200" ] && [ "${facts[2]:-}" = yes ] ||
    fail "--record wrote ${facts[*]:-no GIF}"
[ "${facts[5]:-0}" -ge 2 ] || fail "--record: a delay of ${facts[5]:-?} hundredths"
[ "${facts[6]:-0}" -ge 799 ] && [ "${facts[6]:-0}" -le 801 ] ||
    fail "--record of 8 s plays ${facts[6]:-?} hundredths"
# Every frame is kept: at Slow the picture changes at each of the 60 frames a second, which the
# GIF shows every 2/100 s.
[ "${facts[4]:-0}" -ge 390 ] && [ "${facts[7]:-99}" -le 3 ] ||
    fail "--record of 8 s at Slow has ${facts[4]:-?} frames, the longest ${facts[7]:-?} hundredths"
run --record "$work/crawl.gif" --seconds 10 --speed crawl
[ "$(stat -c %s "$work/crawl.gif")" -lt 20000 ] || fail "10 s at Crawl take $(stat -c %s "$work/crawl.gif") bytes"
while IFS='|' read -r what expected; do
    # shellcheck disable=SC2086
    check_refused "$what" "$expected" $what
done <<'EOF'
--render NOPE.png --passes 0|--passes: '0' is not a whole number from 1 to 100000000.
--render NOPE.png --passes -3|--passes: '-3' is not a whole number from 1 to 100000000.
--render NOPE.png|--render needs --passes: how many passes to run, 1 to 100000000.
--record NOPE.gif --seconds 0.05|--seconds: '0.05' is not a number from 0.1 to 600.
--record NOPE.gif --seconds 601|--seconds: '601' is not a number from 0.1 to 600.
--record NOPE.gif --seconds 2 --speed full|--record: the speed must be fast, medium, slow or crawl, not full.
--passes 3|--passes goes with --render.
--record NOPE.bmp --seconds 1|--record: 'NOPE.bmp' does not end in .gif or .webp.
--record NOPE --seconds 1|--record: 'NOPE' does not end in .gif or .webp.
--render NOPE.png --passes 9 --seed x|--seed: 'x' is not a whole number from 0 to 18446744073709551615.
--render NOPE.png --passes 9 --seed -1|--seed: '-1' is not a whole number from 0 to 18446744073709551615.
--render NOPE.png --passes 9 --seed 18446744073709551616|--seed: '18446744073709551616' is not a whole number from 0 to 18446744073709551615.
--render NOPE.png --passes 9 --seed 1.5|--seed: '1.5' is not a whole number from 0 to 18446744073709551615.
EOF
check_refused "an empty seed" "--seed: '' is not a whole number from 0 to 18446744073709551615." \
    --render NOPE.png --passes 9 --seed ''
check_refused "an empty picture" "--render: '' does not end in .png." --render '' --passes 5
check_refused "a picture of another kind" "--render: 'NOPE.gif' does not end in .png." \
    --render NOPE.gif --passes 5
check_refused "seconds that are no number" "--seconds: 'nan' is not a number from 0.1 to 600." \
    --record NOPE.gif --seconds nan
check_refused "an empty window id" "--window-id: '' is not a window id (a number, decimal or 0x-hex)." \
    --window-id ''
check_refused "a name with a line break" "--record: 'NO\\nPE.bmp' does not end in .gif or .webp." \
    --record "$(printf 'NO\nPE.bmp')" --seconds 1
status=0
env -u DISPLAY -u WAYLAND_DISPLAY XSCREENSAVER_WINDOW=bogus XDG_CONFIG_HOME="$work/config" \
    "$program" --root >"$work/out" 2>"$work/err" || status=$?
[ "$status" -eq 2 ] && [ "$(head -n 1 "$work/err")" = \
    "morvane: XSCREENSAVER_WINDOW: 'bogus' is not a window id (a number, decimal or 0x-hex)." ] ||
    fail "a bad XSCREENSAVER_WINDOW: status $status, said $(cat "$work/err")"
[ ! -e NOPE.png ] && [ ! -e NOPE.gif ] && [ ! -e NOPE.bmp ] && [ ! -e NOPE ] ||
    fail "a refused render or recording wrote a file"
for target in "--render $work/missing/walk.png --passes 10" "--record $work/missing/walk.gif --seconds 1"; do
    # shellcheck disable=SC2086
    run $target
    [ "$status" -eq 2 ] || fail "$target: status $status"
    grep -q "$work/missing" <<<"$err" || fail "$target: said $err"
done
[ ! -e "$work/missing" ] || fail "an unwritable path left something behind"
echo "ok: --render and --record without a display"

# Rendering and recording make no application of the window system's and no widget: a platform
# that does not exist, which any of them would need to load, is never asked for.
for target in "--render $work/bare.png --passes 50" "--record $work/bare.gif --seconds 1"; do
    status=0
    # shellcheck disable=SC2086
    env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=no-such-platform XDG_CONFIG_HOME="$work/config" \
        timeout 10 "$program" $target >"$work/out" 2>"$work/err" || status=$?
    [ "$status" -eq 0 ] && [ ! -s "$work/err" ] || fail "$target loaded a platform: status $status, said $(cat "$work/err")"
done
echo "ok: --render and --record load no platform"

# What is not a regular file, or a link to one, is never replaced by the file: a pipe stays a
# pipe, and the program says why with status 2.
mkfifo "$work/pipe.png" "$work/pipe.gif" "$work/pipe.webp"
ln -s pipe.gif "$work/link.gif"
for target in "--render $work/pipe.png --passes 9" "--record $work/pipe.gif --seconds 1" \
    "--record $work/pipe.webp --seconds 1" "--record $work/link.gif --seconds 1"; do
    # shellcheck disable=SC2086
    run $target
    [ "$status" -eq 2 ] || fail "$target: status $status"
    grep -q ": It is not a regular file$" <<<"$err" || fail "$target: said $err"
done
for pipe in pipe.png pipe.gif pipe.webp; do
    [ -p "$work/$pipe" ] || fail "$pipe was replaced"
done
[ -L "$work/link.gif" ] || fail "the link to a pipe was replaced"
echo "ok: a pipe is never replaced"

# Links that lead round in a loop are refused in the system's words, and stay links.
ln -s loop.gif "$work/loop.gif"
ln -s loop-b.png "$work/loop-a.png"
ln -s loop-a.png "$work/loop-b.png"
for target in "--record $work/loop.gif --seconds 0.5" "--render $work/loop-a.png --passes 9"; do
    # shellcheck disable=SC2086
    run $target
    [ "$status" -eq 2 ] || fail "$target: status $status"
    grep -q ": Too many levels of symbolic links$" <<<"$err" || fail "$target: said $err"
done
[ -L "$work/loop.gif" ] && [ -L "$work/loop-a.png" ] && [ -L "$work/loop-b.png" ] ||
    fail "a link in a loop was replaced"
echo "ok: a link in a loop is never replaced"

# A recording that the 200 MB limit ends before its time keeps its file, no larger than the
# limit, says so and how long it is, and ends with status 1.
status=0
env -u DISPLAY -u WAYLAND_DISPLAY XDG_CONFIG_HOME="$work/config" timeout 300 "$program" \
    --record "$work/long.gif" --seconds 60 --speed fast --zoom 4 --lines --refresh never \
    --seed 1 >"$work/out" 2>"$work/err" || status=$?
[ "$status" -eq 1 ] || fail "a recording cut short: status $status"
grep -Eq "^morvane: $work/long.gif: the recording stopped at its limit of 200 MB; the file holds [0-9]+\.[0-9] of the 60 seconds asked for\.$" \
    "$work/err" || fail "a recording cut short said $(cat "$work/err")"
mapfile -t facts < <(python3 "$gif_facts" "$work/long.gif" || true)
held=$(grep -Eo 'holds [0-9.]+' "$work/err" | grep -Eo '[0-9.]+')
[ "${facts[0]:-}" = GIF89a ] && [ "${facts[6]:-0}" -gt 500 ] && [ "${facts[6]:-0}" -lt 6000 ] &&
    awk -v cs="${facts[6]}" -v s="$held" 'BEGIN { exit !(cs / 100 - s < 0.06 && s - cs / 100 < 0.06) }' ||
    fail "the recording cut short left ${facts[*]:-no whole GIF}, said to hold $held s"
size=$(stat -c %s "$work/long.gif" 2>/dev/null || echo 0)
[ "$size" -le 200000000 ] || fail "a recording cut short is $size bytes, past its limit"
rm -f "$work/long.gif"
echo "ok: a recording cut short says so"

# A WebP by its extension, and either file at a zoom: each surface pixel an exact block.
run --record "$work/walk.webp" --seconds 2 --speed fast --zoom 2
[ "$status" -eq 0 ] || fail "--record walk.webp: status $status, said $err"
file "$work/walk.webp" | grep -q 'Web/P image' || fail "--record walk.webp wrote $(file "$work/walk.webp")"
run --render "$work/zoomed.png" --passes 3000 --zoom 3
file "$work/zoomed.png" | grep -q 'PNG image data, 960 x 600' || fail "--render --zoom 3 wrote $(file "$work/zoomed.png")"
run --record "$work/zoomed.gif" --seconds 1 --zoom 2
mapfile -t facts < <(python3 "$gif_facts" "$work/zoomed.gif" || true)
[ "${facts[1]:-}" = "640 x 400" ] || fail "--record --zoom 2 wrote ${facts[*]:-no GIF}"
echo "ok: WebP and zoomed files"

# The same seed and options write the same bytes, on one core as on all of them, where the
# frames are encoded at once and finish in any order; another seed another walk.
for kind in render record record-webp; do
    extension=png options=(--passes 30000 --lines)
    [ "$kind" = record ] && extension=gif options=(--seconds 3 --speed fast)
    [ "$kind" = record-webp ] && kind=record extension=webp options=(--seconds 3 --speed slow --zoom 2)
    for seed_file in 18446744073709551615:a 18446744073709551615:b 0:c; do
        [ "${seed_file#*:}" = b ] && launcher=(taskset -c 0)
        run "--$kind" "$work/${seed_file#*:}.$extension" --seed "${seed_file%:*}" "${options[@]}"
        launcher=()
        [ "$status" -eq 0 ] || fail "--$kind --seed ${seed_file%:*}: status $status, said $err"
    done
    cmp -s "$work/a.$extension" "$work/b.$extension" || fail "--$kind: the same seed wrote different files"
    cmp -s "$work/a.$extension" "$work/c.$extension" && fail "--$kind: another seed wrote the same file"
done
echo "ok: --seed"

# A scale no screen can show ends the run with one line and status 1, under a limit on memory that
# a window made at such a scale would pass (but in a sanitizer's build); a scale in range is taken
# and the window goes on.
scaled() {
    local variable=$1 value=$2
    status=0
    ([ "$sanitized" = ON ] || ulimit -v 3000000
        env -u DISPLAY -u WAYLAND_DISPLAY XDG_CONFIG_HOME="$work/config" "$variable=$value" \
            timeout 3 "$program" -platform offscreen --run --zoom 3 >/dev/null 2>"$work/err") || status=$?
}
while read -r variable value says; do
    scaled "$variable" "$value"
    [ "$status" -eq 1 ] || fail "$variable=$value: status $status, $(head -c 300 "$work/err")"
    [ "$(cat "$work/err")" = "morvane: $variable: '$value' is not $says; unset it or give one in range." ] ||
        fail "$variable=$value said $(head -c 300 "$work/err")"
done <<'EOF'
QT_SCALE_FACTOR 100 a scale from 0.25 to 8
QT_SCALE_FACTOR -1 a scale from 0.25 to 8
QT_SCALE_FACTOR x a scale from 0.25 to 8
QT_SCREEN_SCALE_FACTORS 2;100 a list of scales from 0.25 to 8
QT_SCREEN_SCALE_FACTORS screen=0 a list of scales from 0.25 to 8
QT_FONT_DPI 0 a DPI from 24 to 768
QT_FONT_DPI 10000 a DPI from 24 to 768
QT_FONT_DPI 100000 a DPI from 24 to 768
EOF
for setting in QT_SCALE_FACTOR=2 QT_SCREEN_SCALE_FACTORS=1.5 QT_FONT_DPI=192; do
    scaled "${setting%%=*}" "${setting#*=}"
    [ "$status" -eq 124 ] || fail "$setting: status $status, $(head -c 300 "$work/err")"
done
echo "ok: a scale out of range"

# A name that is not valid UTF-8 is refused as such: no file is written under another name, and the
# file that name would have become is left as it was.
mkdir "$work/names"
printf 'old' >"$work/names/caf"$'\xef\xbf\xbd'".png"
run --render "$work/names/caf"$'\xe9'".png" --passes 10
[ "$status" -eq 2 ] || fail "a name that is not UTF-8: status $status"
grep -qF "caf\xe9.png' is not valid UTF-8, so it cannot be taken exactly as it is." <<<"$err" ||
    fail "a name that is not UTF-8 said '$err'"
[ "$(ls "$work/names" | wc -l)" -eq 1 ] && [ "$(cat "$work/names/caf"$'\xef\xbf\xbd'".png")" = old ] ||
    fail "a name that is not UTF-8 wrote a file: $(ls "$work/names")"
echo "ok: a name that is not UTF-8"

# Every part of a message is printable, the system's and Qt's reasons too, and a long path keeps
# its end: no control character, C1 control or bidirectional override reaches the terminal.
long=$(printf 'x%.0s' {1..200})
hostile=$'ESC\e]0;TITLE\a\e[31m\u202e\xc2\x9b'
run --render "$work/$long/$long/$long/${hostile}end.png" --passes 10
[ "$status" -eq 2 ] || fail "a hostile path: status $status"
[ "$(wc -l <"$work/err")" -eq 1 ] || fail "a hostile path: said $(wc -l <"$work/err") lines"
LC_ALL=C grep -qP '[\x00-\x09\x0b-\x1f\x7f]|\xc2[\x80-\x9f]|\xe2\x80[\xaa-\xae]|\xe2\x81[\xa6-\xa9]' "$work/err" &&
    fail "a hostile path: raw control bytes on the terminal: $(od -c "$work/err" | head -5)"
grep -qF '/ESC\x1b]0;TITLE\a\x1b[31m\u202e\x9bend.png (' "$work/err" && grep -qF ": No such file or directory" "$work/err" ||
    fail "a hostile path said: $(head -c 400 "$work/err")"
[ "$(wc -c <"$work/err")" -lt 300 ] || fail "a hostile path: a line of $(wc -c <"$work/err") bytes"
echo "ok: messages are printable, one line and short"

# Qt's own reason repeats the path: a read-only file, which only a user other than root meets.
if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null; then
    chmod 755 "$work"
    mkdir -m 777 "$work/shared"
    readonly_name=$'ro\e]0;PWNED\a\e[31m red.png'
    : >"$work/shared/$readonly_name"
    chmod 444 "$work/shared/$readonly_name"
    status=0
    setpriv --reuid=65534 --regid=65534 --clear-groups env -u DISPLAY HOME="$work/shared" \
        XDG_CONFIG_HOME="$work/shared/config" "$program" --render "$work/shared/$readonly_name" \
        --passes 10 >/dev/null 2>"$work/err" || status=$?
    if [ "$status" -eq 126 ] || [ "$status" -eq 127 ]; then
        echo "skip: a read-only target: the program cannot be run as another user from here"
    else
        shown='ro\x1b]0;PWNED\a\x1b[31m red.png'
        [ "$status" -eq 2 ] && [ "$(wc -l <"$work/err")" -eq 1 ] &&
            [ "$(grep -oF "$shown" "$work/err" | wc -l)" -eq 2 ] && grep -q ' is not writable$' "$work/err" ||
            fail "a read-only target: status $status, said $(od -c "$work/err" | head -5)"
    fi
else
    echo "skip: a read-only target: needs root and setpriv to run as another user"
fi

# --render refuses a target it cannot write before it runs the passes: here, some minutes of them
# with lines, under a second of processor time.
status=0
(ulimit -t 1
    env -u DISPLAY XDG_CONFIG_HOME="$work/config" "$program" --render "$work/nowhere/x.png" \
        --passes 100000000 --lines >/dev/null 2>"$work/err") || status=$?
[ "$status" -eq 2 ] && grep -qF "nowhere/x.png: No such file or directory" "$work/err" ||
    fail "--render to a folder that is not there: status $status, said $(cat "$work/err")"
echo "ok: --render refuses an unwritable target before it draws"

# A target that became a pipe while the recording ran is left a pipe, and the message says so.
rm -f "$work/late.gif"
env -u DISPLAY XDG_CONFIG_HOME="$work/config" "$program" --record "$work/late.gif" --seconds 20 \
    --speed fast --zoom 4 >/dev/null 2>"$work/late.err" &
recorder=$!
# The recording has begun once the program holds its temporary file open, named or not.
for _ in $(seq 3000); do
    ls -l "/proc/$recorder/fd" 2>/dev/null | grep -qE "$work/(#|late\.gif\.)" && break
    sleep 0.01
done
mkfifo "$work/late.gif"
status=0
wait "$recorder" || status=$?
[ -p "$work/late.gif" ] || fail "the pipe made during a recording was replaced"
[ "$status" -eq 2 ] && grep -qF "late.gif: It became a named pipe (FIFO) while it was written, so it was left as it is and what was written was dropped" "$work/late.err" ||
    fail "a pipe made during a recording: status $status, said $(cat "$work/late.err")"
echo "ok: a target that became a pipe during a recording is left as it is"

# A relative XDG_CONFIG_HOME is ignored, as the XDG rule says: nothing is written under the
# working folder.
mkdir -p "$work/cwd" "$work/home"
(cd "$work/cwd" && env -u DISPLAY HOME="$work/home" XDG_CONFIG_HOME=relative \
    timeout 3 "$program" -platform offscreen --zoom 2 >/dev/null 2>&1) || true
[ -z "$(ls -A "$work/cwd")" ] || fail "a relative XDG_CONFIG_HOME wrote $(ls -A "$work/cwd")"

[ "$failures" -eq 0 ] || { echo "$failures failures"; exit 1; }
echo "all command line checks passed"
