# Shared by the scripts in the folder above: installs what a preset needs and builds it.

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
export KESTRA_CACHE=${KESTRA_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kestra}
cd "$root"

say() { printf '\n== %s\n' "$*"; }

fail() {
    printf '%s: %s\n' "$(basename "$0")" "$*" >&2
    exit 1
}

as_root() {
    if ((EUID == 0)); then "$@"; else sudo "$@"; fi
}

# Installs those of the named Debian packages that are missing.
install_packages() {
    command -v dpkg-query >/dev/null || fail "these scripts need Debian 12"
    local package missing=()
    for package; do
        dpkg-query -W -f '${db:Status-Status}\n' "$package" 2>/dev/null | grep -qx installed || missing+=("$package")
    done
    ((${#missing[@]})) || return 0

    say "Installing ${missing[*]}"
    [[ ${missing[*]} != *:i386* ]] || as_root dpkg --add-architecture i386
    as_root apt-get -qq update || echo "Some package lists could not be refreshed; trying with those at hand."
    as_root env DEBIAN_FRONTEND=noninteractive apt-get -qq -o DPkg::Lock::Timeout=600 install \
        --no-install-recommends "${missing[@]}" >/dev/null || fail "could not install ${missing[*]}"
}

install_wine() {
    install_packages wine wine64 wine32:i386 xvfb xauth binutils
    /usr/lib/wine/wine --version >/dev/null 2>&1 || install_packages qemu-user gcc
}

# Makes sure that the compiler and the libraries of a preset are there.
prepare_preset() {
    install_packages cmake ninja-build ccache pkg-config googletest libspdlog-dev libboost-dev libstb-dev colord-data
    case $1 in
    win32) prepare_windows i686 ;;
    win64) prepare_windows x86_64 ;;
    asan | tsan | release | fuzz)
        install_packages g++ libusb-1.0-0-dev libtiff-dev liblcms2-dev libbenchmark-dev
        [[ $1 != fuzz ]] || install_packages clang-16 libclang-rt-16-dev
        ;;
    *) fail "there is no preset '$1'; choose from asan, tsan, release, fuzz, win32 and win64" ;;
    esac
}

prepare_windows() {
    install_packages "g++-mingw-w64-${1/_/-}-posix" dpkg-dev make autoconf automake libtool
    "$root/scripts/lib/cross-libraries" "$1-w64-mingw32"
}

# build_preset PRESET [TARGET...]
build_preset() {
    local preset=$1
    shift
    prepare_preset "$preset"
    say "Building $preset"
    cmake --preset "$preset" --log-level=WARNING >/dev/null
    cmake --build --preset "$preset" ${1:+--target "$@"}
}
