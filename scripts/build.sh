#!/usr/bin/env bash
# Configures and builds the project into BUILD_DIR (default: build), through
# ccache when it is there (install-deps.sh installs it), so a second build of
# the same sources, or the sanitizer build's unchanged files, costs little.
# BUILD_TARGETS (space-separated) builds only those targets and what they
# need, instead of everything.
# Usage: [BUILD_TARGETS="a b"] scripts/build.sh [BUILD_DIR] [extra cmake arguments...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${1:-"$root/build"}
shift || true
source "$root/scripts/ccache-launcher.sh"
cmake -S "$root" -B "$build_dir" -G Ninja "${launcher[@]}" "$@" >/dev/null
targets=()
for target in ${BUILD_TARGETS:-}; do
  targets+=(--target "$target")
done
cmake --build "$build_dir" -j "$(nproc)" "${targets[@]}"
