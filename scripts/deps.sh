#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those that are missing, so a
# second run is fast and works offline.
set -euo pipefail

packages=(
    cmake ninja-build g++ clang lld clang-format clang-tidy pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-serialport-dev qt6-translations-l10n libgl-dev
    libsimpleini-dev libicu-dev
    fonts-noto-cjk poppler-utils
    dpkg-dev file lintian appstream desktop-file-utils bash-completion
)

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
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
