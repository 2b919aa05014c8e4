#!/usr/bin/env bash
# Cross-builds the core, vpry and their tests for 64-bit Windows with
# mingw-w64 into build-windows/ (vpry itself: build-windows/cli/vpry.exe) and
# runs the tests under Wine. The Qt programs are left out: Debian packages no
# Qt for Windows. Usage: scripts/test-windows.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(mkdir -p "${1:-$root/build-windows}" && cd "${1:-$root/build-windows}" && pwd)
bash "$root/scripts/install-deps.sh" windows

source "$root/scripts/ccache-launcher.sh"
toolchain=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake")

# Wine keeps its own Windows in a prefix of this build; it needs no display
# for console programs. No Mono or Gecko: nothing here is .NET or HTML.
export WINEPREFIX=$build/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
# Making the prefix waits on Wine more than on the processor: it goes on
# while the builds run.
prefix_maker=
if [[ ! -f $WINEPREFIX/system.reg ]]; then
  echo "== Wine prefix in $WINEPREFIX, made while the build runs"
  (wineboot --init >/dev/null 2>&1 && wineserver --wait) &
  prefix_maker=$!
fi

gtest_prefix=$build/googletest
if [[ ! -f $gtest_prefix/lib/cmake/GTest/GTestConfig.cmake ]]; then
  # Its own speed hardly counts: -O1 compiles it quicker.
  echo "== GoogleTest for Windows, from Debian's source"
  cmake -S /usr/src/googletest -B "$build/googletest-build" -G Ninja "${toolchain[@]}" "${launcher[@]}" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O1 -DNDEBUG" -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON \
    -DCMAKE_INSTALL_PREFIX="$gtest_prefix" >/dev/null
  cmake --build "$build/googletest-build" -j "$(nproc)" --target install >/dev/null
fi

echo "== the core, vpry and their tests for Windows"
bash "$root/scripts/build.sh" "$build" "${toolchain[@]}" -DVAULTPRY_GUI=OFF -DVAULTPRY_BENCH=OFF -DVAULTPRY_WERROR=ON -DVAULTPRY_TESTS=ON \
  -DGTest_DIR="$gtest_prefix/lib/cmake/GTest" \
  "-DCMAKE_CROSSCOMPILING_EMULATOR=env;WINEPREFIX=$WINEPREFIX;WINEDEBUG=-all;WINEDLLOVERRIDES=$WINEDLLOVERRIDES;wine"

if [[ -n $prefix_maker ]]; then
  wait "$prefix_maker"
fi
# One Wine for all the tests, its services started first: a test program that
# starts them itself hands them its output, and ctest waits on them long
# after the program ended.
wineserver -p
trap 'wineserver -k || true' EXIT
wine wineboot >/dev/null 2>&1

echo "== the tests under Wine"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"

