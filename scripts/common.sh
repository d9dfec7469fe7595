# Shared by run.sh and test.sh: Debian packages and the build.
set -euo pipefail

TOP="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${TARNISOL_BUILD_DIR:-$TOP/build}"

BUILD_PACKAGES=(cmake g++ ninja-build pkg-config qt6-base-dev qt6-base-dev-tools libqt6svg6 libgl-dev
    libtag1-dev zlib1g-dev libjpeg-dev libcups2-dev fonts-liberation qt6-tools-dev qt6-l10n-tools qt6-translations-l10n qt6-image-formats-plugins)

# Installs the Debian packages that are not there yet (with sudo when not root).
install_packages() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# Configures and builds into the folder $1; further arguments go to cmake.
build_into() {
    local dir="$1"
    shift
    cmake -S "$TOP" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build "$dir" --parallel "$(nproc)"
}

build_project() {
    build_into "$BUILD_DIR" "$@"
}
