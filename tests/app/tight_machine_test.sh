#!/usr/bin/env bash
# On a tight machine, with little memory to map or one core to run on, a recording either makes
# its file or refuses in one line with the system's reason and status 2, leaving no file; it
# never aborts. Skipped (status 77) in a sanitizer's build, whose shadow memory no such limit
# leaves room for.
#   tight_machine_test.sh MORVANE SANITIZED
set -uo pipefail
program=$1
[ "$2" = 1 ] && { echo "skipped: a sanitizer's build cannot run under a memory limit"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

record() {
    local limit=$1 target=$2
    shift 2
    status=0
    env -u DISPLAY -u WAYLAND_DISPLAY XDG_CONFIG_HOME="$work/config" bash -c \
        "ulimit -v $limit; exec \"\$@\"" record "$@" "$program" --record "$target" --seconds 1 \
        --speed fast --zoom "$zoom" >"$work/out" 2>"$work/err" || status=$?
}

for format in gif webp; do
  for zoom in 1 4; do
    for limit in 150000 180000 204800 300000 unlimited; do
        for cores in "" "taskset -c 0"; do
            target="$work/tight.$format"
            rm -f "$target"
            # shellcheck disable=SC2086
            record "$limit" "$target" $cores
            case "$status" in
            0) [ -s "$target" ] || fail "$format at ${zoom}x under $limit ${cores:-}: status 0 and no file" ;;
            2) grep -Eq "^morvane: $target: .+$" "$work/err" && [ "$(wc -l <"$work/err")" -eq 1 ] ||
                fail "$format at ${zoom}x under $limit ${cores:-}: said $(cat "$work/err")"
                [ -e "$target" ] && fail "$format at ${zoom}x under $limit ${cores:-}: a refusal left a file"
                # Memory that ran out is said in the system's one way, whichever format met it.
                grep -qi 'memory' "$work/err" && ! grep -q ': Cannot allocate memory$' "$work/err" &&
                    fail "$format at ${zoom}x under $limit ${cores:-}: memory said otherwise: $(cat "$work/err")" ;;
            *) fail "$format at ${zoom}x under $limit ${cores:-}: status $status, $(head -c 300 "$work/err")" ;;
            esac
        done
    done
  done
done
[ "$failed" -eq 0 ] && echo "ok: recordings on a tight machine make their file or say why"
exit "$failed"
