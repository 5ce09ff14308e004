#!/usr/bin/env bash
# docs/walk.gif is what the program makes of its seed today, as scripts/screenshot records it:
# a change to the recording that changes the file shows here until the animation is remade.
set -euo pipefail
morvane=$1
docs=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
env -u DISPLAY -u WAYLAND_DISPLAY XDG_CONFIG_HOME="$work/config" "$morvane" \
    --record "$work/walk.gif" --seconds 8 --speed slow --seed 1029
if ! cmp -s "$work/walk.gif" "$docs/walk.gif"; then
    echo "docs/walk.gif is not what the program records from its seed: run scripts/screenshot" >&2
    exit 1
fi
