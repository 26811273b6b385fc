#!/usr/bin/env bash
# Makes the Debian package of the three programs from a build folder (default build/default, set
# up first when it is not yet): brings what the package holds up to date in that build, then cpack installs it
# under /usr in a staging folder, strips the programs, has dpkg-shlibdeps find the libraries they
# need, and writes build/package/kx5n_<version>_<arch>.deb. Prints the package's path.
#   scripts/package.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/default}
if [ "$build" = build/default ] && [ ! -f "$build/CPackConfig.cmake" ]; then
    cmake --preset default >/dev/null
fi
if [ ! -f "$build/CPackConfig.cmake" ]; then
    echo "package: $build is not a configured build folder (cmake --preset default)" >&2
    exit 1
fi
if ! cmake --build "$build" --target kx5n_installables >"$build/package-build.log" 2>&1; then
    cat "$build/package-build.log" >&2
    echo "package: building $build failed" >&2
    exit 1
fi
out=$PWD/build/package
mkdir -p "$out"
# Folders made while staging get their modes from the umask; the package wants 0755.
umask 022
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
deb=$out/kx5n_${version}_$(dpkg --print-architecture).deb
rm -f "$deb"
if ! cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$out/cpack.log" 2>&1; then
    cat "$out/cpack.log" >&2
    echo "package: cpack failed (log: $out/cpack.log)" >&2
    exit 1
fi
rm -rf "$out/_CPack_Packages"
if [ ! -f "$deb" ]; then
    echo "package: cpack did not write $deb (log: $out/cpack.log)" >&2
    exit 1
fi
echo "$deb"
