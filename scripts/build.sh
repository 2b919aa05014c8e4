#!/usr/bin/env bash
# Configures and builds the project into BUILD_DIR (default: build), through
# ccache when it is there (install-deps.sh installs it), so a second build of
# the same sources, or the sanitizer build's unchanged files, costs little.
# It builds as the scripts want it: optimised without debugger information
# (a third of the compile time; add -DCMAKE_BUILD_TYPE=Debug to debug), and
# each target's files in batches (-DVAULTPRY_UNITY_BUILD=OFF when you change a
# few files over and over). Extra arguments come after these.
# BUILD_TARGETS (space-separated) builds only those targets and what they
# need, instead of everything.
# Usage: [BUILD_TARGETS="a b"] scripts/build.sh [BUILD_DIR] [extra cmake arguments...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${1:-"$root/build"}
shift || true
source "$root/scripts/ccache-launcher.sh"
cmake -S "$root" -B "$build_dir" -G Ninja "${launcher[@]}" \
  -DVAULTPRY_UNITY_BUILD=ON -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" "$@" >/dev/null
targets=()
for target in ${BUILD_TARGETS:-}; do
  targets+=(--target "$target")
done
cmake --build "$build_dir" -j "$(nproc)" "${targets[@]}"
