#!/usr/bin/env bash
# Makes the packages for users in build/packages/:
#   vaultpry_VERSION_ARCH.deb   Vaultpry, veridane-launcher and vpry for Debian,
#                               made by CPack (cmake/Packaging.cmake) from the
#                               optimised build in LINUX_BUILD_DIR
#   vpry-VERSION-win64.zip      vpry.exe of the Windows cross-build in
#                               WINDOWS_BUILD_DIR, with README.md and USAGE.txt
# It installs what it needs and builds only the programs the packages hold,
# where they are missing or out of date: after scripts/test.sh it builds
# nothing. Safe to run again: each run replaces the packages whole.
# Usage: scripts/package.sh [LINUX_BUILD_DIR [WINDOWS_BUILD_DIR]]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
linux_build=${1:-$root/build}
windows_build=${2:-$root/build-windows}
out=$root/build/packages

bash "$root/scripts/install-deps.sh"
bash "$root/scripts/install-deps.sh" windows
bash "$root/scripts/install-deps.sh" package

# A folder configured already is built as it is (a build for CI keeps its
# options); a new one as scripts/build.sh builds, without the tests for
# Windows (they need GoogleTest built for Windows first).
build_programs() {
  local dir=$1 targets=$2 target_args=()
  shift 2
  if [[ -f $dir/CMakeCache.txt ]]; then
    for target in $targets; do
      target_args+=(--target "$target")
    done
    cmake --build "$dir" -j "$(nproc)" "${target_args[@]}"
  else
    BUILD_TARGETS=$targets bash "$root/scripts/build.sh" "$dir" "$@"
  fi
}
echo "== the programs for Linux in $linux_build"
build_programs "$linux_build" "Vaultpry launcher vpry"
echo "== vpry for Windows in $windows_build"
build_programs "$windows_build" vpry -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DVAULTPRY_GUI=OFF -DVAULTPRY_BENCH=OFF -DVAULTPRY_TESTS=OFF

cached() { sed -n "s/^$1:[A-Z]*=//p" "$2/CMakeCache.txt"; }
for dir in "$linux_build" "$windows_build"; do
  build_type=$(cached CMAKE_BUILD_TYPE "$dir")
  if [[ ! $build_type =~ ^(Release|RelWithDebInfo|MinSizeRel)$ || $(cached VAULTPRY_SANITIZE "$dir") == ON ]]; then
    echo "package.sh: $dir is no optimised build for users (CMAKE_BUILD_TYPE=$build_type, VAULTPRY_SANITIZE=$(cached VAULTPRY_SANITIZE "$dir"))" >&2
    exit 1
  fi
done
version=$(cached CMAKE_PROJECT_VERSION "$linux_build")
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
rm -f "$out"/vpry-*-win64.zip
(
  cd "$staging"
  zip -q -X "$out/$zip_name.zip" "$zip_name/" "$zip_name/vpry.exe"
  zip -q -X -l "$out/$zip_name.zip" "$zip_name/README.md" "$zip_name/USAGE.txt"
)

ls -l "$out"/vaultpry_*.deb "$out/$zip_name.zip"
