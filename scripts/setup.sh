# Sourced by the other scripts: installs what the build and the tests need, then configures.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# What the program needs to build and run, and what its tests, benchmarks, page and fuzzers need
# beside.
desktop_packages=(
    build-essential cmake pkg-config
    qt6-base-dev qt6-qpa-plugins libqt6svg6 libgl-dev libxcb1-dev libgif-dev libwebp-dev
    fonts-dejavu-core
)
packages=(
    "${desktop_packages[@]}"
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth openbox wmctrl x11-utils xdotool strace python3 gifsicle webp
    desktop-file-utils appstream file dpkg-dev lintian man-db
    weston qt6-wayland dbus-daemon at-spi2-core python3-pyatspi xscreensaver
    emscripten chromium chromium-driver webkit2gtk-driver firefox-esr python3-selenium
    python3-websocket python3-pil
    clang libclang-rt-dev
)
# The decoders the benchmark holds the recordings to, beside those the tests use.
bench_packages=(ffmpeg imagemagick libvips-tools)

# missing_packages PACKAGE...: those of them not installed.
missing_packages() {
    local p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || echo "$p"
    done
}

# install_missing [desktop|bench]: installs what is missing of every package the tests need, of
# the program's alone, or of the tests' and the benchmark's.
install_missing() {
    local wanted=("${packages[@]}")
    [ "${1:-}" = desktop ] && wanted=("${desktop_packages[@]}")
    [ "${1:-}" = bench ] && wanted+=("${bench_packages[@]}")
    if ! command -v dpkg-query >/dev/null || ! command -v apt-get >/dev/null; then
        echo "This is not a Debian or Ubuntu system. Install these packages (or their" >&2
        echo "equivalents) and run again: ${wanted[*]}" >&2
        exit 1
    fi
    local missing
    missing=$(missing_packages "${wanted[@]}")
    [ -z "$missing" ] && return 0
    echo "Installing: $(echo $missing)"
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    # shellcheck disable=SC2086
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends $missing
}

# configure_build PRESET: configures with the preset every time, so that a changed option
# always takes effect, then builds.
configure_build() {
    local preset=$1
    (cd "$root" && cmake --preset "$preset" --log-level=WARNING >/dev/null &&
        cmake --build --preset "$preset" --parallel "$(nproc)")
}

# fetch_web_sources: the source packages of giflib and libwebp, which the page's encoders are
# built from, unpacked in build/web-sources/ once. apt reads a configuration of the build's own
# there: the system's package sources as deb-src, and a lists folder of its own; the system's
# configuration is left as it is.
fetch_web_sources() {
    local sources="$root/build/web-sources"
    [ -f "$sources/fetched" ] && return 0
    mkdir -p "$sources/apt/lists/partial" "$sources/apt/sources.list.d"
    local file
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] && sed 's/^Types: .*/Types: deb-src/' "$file" \
            >"$sources/apt/sources.list.d/$(basename "$file")"
    done
    if [ -f /etc/apt/sources.list ]; then
        sed -n 's/^deb /deb-src /p' /etc/apt/sources.list >"$sources/apt/sources.list"
    else
        : >"$sources/apt/sources.list"
    fi
    local apt=(apt-get -q -o "Dir::Etc::SourceList=$sources/apt/sources.list"
        -o "Dir::Etc::SourceParts=$sources/apt/sources.list.d"
        -o "Dir::State::Lists=$sources/apt/lists" -o "Debug::NoLocking=1")
    "${apt[@]}" update >/dev/null
    (cd "$sources" && rm -rf giflib libwebp && "${apt[@]}" source giflib libwebp >/dev/null &&
        mv giflib-*/ giflib && mv libwebp-*/ libwebp)
    touch "$sources/fetched"
}

# build_web: builds the site into build/web/ with emscripten, from the sources fetched.
# emscripten's tools run on node with Debian's node modules, which a node of another origin
# does not look for by itself.
build_web() {
    fetch_web_sources
    export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
    (cd "$root" && emcmake cmake --preset web --log-level=WARNING >/dev/null &&
        cmake --build --preset web --parallel "$(nproc)")
}

# fuzz_build SECONDS: builds the fuzz targets, each of whose tests then fuzzes for SECONDS.
fuzz_build() {
    (cd "$root" && cmake --preset fuzz --log-level=WARNING -DMORVANE_FUZZ_SECONDS="$1" >/dev/null &&
        cmake --build --preset fuzz --parallel "$(nproc)")
}
