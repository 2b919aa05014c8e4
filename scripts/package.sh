#!/usr/bin/env bash
# Makes the packages for users in build/packages/:
#   vaultpry_VERSION_ARCH.deb   Vaultpry, veridane-launcher and vpry for Debian,
#                               made by CPack (cmake/Packaging.cmake) from the
#                               optimised build in LINUX_BUILD_DIR
#   vpry-VERSION-win64.zip      vpry.exe of the Windows cross-build in
#                               WINDOWS_BUILD_DIR, with README.md and USAGE.txt
# It installs what it needs and builds only the programs the packages hold,
# where they are missing or out of date: after scripts/test.sh it builds
# nothing. A build folder it configures itself leaves out the tests (they
# need GoogleTest built for Windows first); scripts/test-windows.sh adds them
# later. Safe to run again: each run replaces the packages whole.
# Usage: scripts/package.sh [LINUX_BUILD_DIR [WINDOWS_BUILD_DIR]]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
linux_build=${1:-$root/build}
windows_build=${2:-$root/build-windows}
out=$root/build/packages

bash "$root/scripts/install-deps.sh"
bash "$root/scripts/install-deps.sh" windows
bash "$root/scripts/install-deps.sh" package

echo "== the programs for Linux in $linux_build"
BUILD_TARGETS="Vaultpry launcher vpry" bash "$root/scripts/build.sh" "$linux_build"

echo "== vpry for Windows in $windows_build"
if [[ -f $windows_build/CMakeCache.txt ]]; then
  cmake --build "$windows_build" -j "$(nproc)" --target vpry
else
  BUILD_TARGETS=vpry bash "$root/scripts/build.sh" "$windows_build" \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DVAULTPRY_GUI=OFF -DVAULTPRY_BENCH=OFF -DVAULTPRY_TESTS=OFF
fi

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$linux_build/CMakeCache.txt")
mkdir -p "$out"

echo "== the Debian package"
rm -f "$out"/vaultpry_*.deb
cpack --config "$linux_build/CPackConfig.cmake" -B "$out" >/dev/null
rm -rf "$out/_CPack_Packages"

echo "== the zip for Windows"
# Everything in one folder, so that unpacking it spills nothing; the texts
# with Windows line ends.
zip_name=vpry-$version-win64
staging=$(mktemp -d)
trap 'rm -rf "$staging"' EXIT
mkdir "$staging/$zip_name"
x86_64-w64-mingw32-strip -o "$staging/$zip_name/vpry.exe" "$windows_build/cli/vpry.exe"
cp "$root/README.md" "$staging/$zip_name/README.md"
sed "s/@VERSION@/$version/" "$root/packaging/windows-usage.txt" >"$staging/$zip_name/USAGE.txt"
rm -f "$out/$zip_name.zip"
(
  cd "$staging"
  zip -q -X "$out/$zip_name.zip" "$zip_name/" "$zip_name/vpry.exe"
  zip -q -X -l "$out/$zip_name.zip" "$zip_name/README.md" "$zip_name/USAGE.txt"
)

ls -l "$out"/vaultpry_*.deb "$out/$zip_name.zip"
