#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those that are missing, so a
# second run is fast and works offline.
#   scripts/deps.sh          everything: the build, the tests and the checks
#   scripts/deps.sh build    only what compiling needs, so that ./test.sh can start the build
#   scripts/deps.sh rest     the rest (fuzzing, tidy, packaging, fonts), installed beside the
#                            build with the package lists that "build" fetched
set -euo pipefail

build_packages=(
    cmake ninja-build g++ lld pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-base-private-dev qt6-serialport-dev libgl-dev
    libsimpleini-dev libicu-dev
)
check_packages=(
    clang clang-format clang-tidy qt6-translations-l10n
    fonts-noto-cjk poppler-utils
    dpkg-dev file lintian appstream desktop-file-utils bash-completion
    shared-mime-info libglib2.0-bin xdg-utils
)

case "${1:-}" in
    build) packages=("${build_packages[@]}") ;;
    rest) packages=("${check_packages[@]}") ;;
    *) packages=("${build_packages[@]}" "${check_packages[@]}") ;;
esac

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    [ "${1:-}" = rest ] || "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
