# Sourced by the other scripts: installs what the build and the tests need, then configures.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

packages=(
    build-essential cmake pkg-config
    qt6-base-dev qt6-qpa-plugins libqt6svg6 libgl-dev libxcb1-dev libgif-dev libwebp-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth openbox wmctrl x11-utils xdotool strace python3 gifsicle
    fonts-dejavu-core desktop-file-utils appstream file dpkg-dev lintian man-db
    weston qt6-wayland dbus-daemon at-spi2-core python3-pyatspi xscreensaver
    emscripten chromium chromium-driver python3-selenium python3-pil
)

missing_packages() {
    local p
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || echo "$p"
    done
}

install_missing() {
    if ! command -v dpkg-query >/dev/null || ! command -v apt-get >/dev/null; then
        echo "This is not a Debian or Ubuntu system. Install these packages (or their" >&2
        echo "equivalents) and run again: ${packages[*]}" >&2
        exit 1
    fi
    local missing
    missing=$(missing_packages)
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
