# Shared by scripts/run and scripts/test: installs the Debian packages that are missing and
# configures and builds in the given folder. Source it; do not run it.

BREVIMO_PACKAGES=(
    cmake ninja-build g++ pkg-config python3
    qt6-base-dev qt6-base-dev-tools libgl-dev
    libsdl2-mixer-dev
    # The font configuration, read at the start beside Qt (Qt's own fonts come from it).
    libfontconfig-dev
    pulseaudio pulseaudio-utils
    gettext qt6-translations-l10n
    # The faces test_text_fit measures with: DejaVu Sans stands in for Tahoma; Noto CJK for Chinese and Japanese.
    fonts-dejavu-core fonts-noto-cjk
    dbus python3-dbusmock libglib2.0-bin systemd
    # Time zones for the daylight-saving tests.
    tzdata
    at-spi2-core python3-pyatspi
    appstream desktop-file-utils
    xvfb
    # Wayland: Qt's platform plugin, and the compositor that test_wayland and bench/startup.sh run headless.
    qt6-wayland weston
    # A window's request for attention on Wayland: the xdg-activation protocol, and Qt's native
    # interface for its display connection.
    libwayland-dev libwayland-bin wayland-protocols qt6-base-private-dev
    # The X11 tray that bench/tray_cost.sh counts with.
    trayer
    # The window manager that bench/run_cost.sh minimises windows with, and xprop, which checks that they are.
    twm x11-utils
)

brevimo_root() {
    cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd
}

brevimo_install() {
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# brevimo_build <build folder> [cmake options...]
brevimo_build() {
    local dir=$1
    shift
    cmake -S "$(brevimo_root)" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
    cmake --build "$dir" -j"$(nproc)"
}
