#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (through ccache when it is there)
# and runs each for a bounded time on the seed corpus plus what it finds.
# CI runs it for 30 seconds a target; a crash, a leak or a failed check
# ends it with a failure and leaves the input as build-fuzz/crash-*.
# Usage: scripts/fuzz.sh [SECONDS_PER_TARGET]   (default 60)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build="$root/build-fuzz"
bash "$root/scripts/install-deps.sh"
source "$root/scripts/ccache-launcher.sh"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja "${launcher[@]}" \
  -DVAULTPRY_GUI=OFF -DVAULTPRY_TESTS=OFF -DVAULTPRY_BENCH=OFF -DVAULTPRY_FUZZ=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fsanitize=fuzzer-no-link -fno-omit-frame-pointer" >/dev/null
cmake --build "$build" -j "$(nproc)" --target fuzz_load_walk fuzz_extract_tree fuzz_preview_decoders make_fuzz_seeds
for target in fuzz_load_walk fuzz_extract_tree fuzz_preview_decoders; do
  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  "$build/tests/fuzz/make_fuzz_seeds" "$corpus"
  echo "== $target: ${seconds}s"
  (cd "$build" && "$build/tests/fuzz/$target" -max_total_time="$seconds" -max_len=65536 \
      -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 "$corpus")
done
