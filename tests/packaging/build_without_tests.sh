#!/usr/bin/env bash
# Configures, builds and installs the program with BUILD_TESTING off and the test frameworks
# hidden from CMake, as a packager without them would: nothing but Qt is needed.
set -euo pipefail
source=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake -S "$source" -B "$work/build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
    >"$work/configure.log" 2>&1 || { cat "$work/configure.log"; exit 1; }
cmake --build "$work/build" --parallel "$(nproc)" >"$work/build.log" 2>&1 ||
    { tail -n 40 "$work/build.log"; exit 1; }
if grep -q 'warning:' "$work/build.log"; then grep 'warning:' "$work/build.log"; exit 1; fi
cmake --install "$work/build" --prefix "$work/prefix" >/dev/null
[ "$("$work/prefix/bin/morvane" --version)" = "morvane $version" ]
[ -f "$work/prefix/share/man/man1/morvane.1.gz" ]
if ls "$work/build/bin" | grep -qvx morvane; then
    echo "more than the program was built: $(ls "$work/build/bin")"; exit 1
fi
echo "built and installed without the test frameworks"
