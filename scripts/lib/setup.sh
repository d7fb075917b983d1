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

# private_apt FOLDER TYPE SUITE ARGUMENT...: apt-get on one suite of the machine's Debian mirror. Its lists are kept
# in the folder, so that the machine's configuration stays as it is.
private_apt() {
    local folder=$1 type=$2 suite=$3 mirror
    shift 3
    mirror=$(apt-get indextargets --no-release-info --format '$(REPO_URI)' 'Release: bookworm' 'Component: main' | sed -n 1p)
    [[ $mirror ]] || fail "apt knows no mirror of Debian 12 (bookworm)"
    mkdir -p "$folder"/{lists/partial,cache}
    echo "$type [arch=amd64 signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror $suite main" \
        >"$folder/sources.list"
    apt-get -qq -o "Dir::Etc::SourceList=$folder/sources.list" -o Dir::Etc::SourceParts=- \
        -o "Dir::State::Lists=$folder/lists" -o "Dir::Cache=$folder/cache" -o APT::Sandbox::User=root "$@"
}

install_wine() {
    install_packages wine wine64 wine32:i386 xvfb xauth binutils
    /usr/lib/wine/wine --version >/dev/null 2>&1 || install_emulated_wine
}

# Some virtual machines run 64-bit code only. There QEMU runs the 32-bit half of Wine. It has to be Debian 13's, which is
# linked statically: Debian 12's lets all threads share one descriptor table, and so mixes up their thread-local storage.
install_emulated_wine() (
    local loaders=$KESTRA_CACHE/emulated-wine
    [[ ! -d $loaders ]] || exit 0
    say "This machine cannot run 32-bit programs; fetching an emulator for them"
    rm -rf "$loaders.new"
    mkdir -p "$loaders.new"
    cd "$loaders.new"
    private_apt "$PWD/apt" deb trixie update
    private_apt "$PWD/apt" deb trixie download qemu-user/trixie
    dpkg-deb --fsys-tarfile qemu-user_*.deb | tar -x --strip-components=3 ./usr/bin/qemu-i386
    rm -r apt qemu-user_*.deb
    printf '#!/bin/sh\nWINELOADERNOEXEC=1 exec "${0%%/*}/qemu-i386" /usr/lib/wine/wine "$@"\n' >wine
    chmod +x wine
    ln -s /usr/lib/wine/wine64 wine64
    mv "$loaders.new" "$loaders"
)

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
