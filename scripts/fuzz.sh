#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (through ccache when it is there)
# and runs each for a bounded time (SECONDS of a processor) on the seed corpus
# plus what it finds.
# CI runs it for 30 seconds a target; a crash, a leak or a failed check
# ends it with a failure and leaves the input as build-fuzz/crash-*.
# Usage: scripts/fuzz.sh [SECONDS_PER_TARGET]   (default 60)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build="$root/build-fuzz"
bash "$root/scripts/install-deps.sh"
source "$root/scripts/ccache-launcher.sh"
# In batches, as scripts/build.sh builds: the core in a third less time.
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja "${launcher[@]}" \
  -DVAULTPRY_GUI=OFF -DVAULTPRY_TESTS=OFF -DVAULTPRY_BENCH=OFF -DVAULTPRY_FUZZ=ON -DVAULTPRY_UNITY_BUILD=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG" \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fsanitize=fuzzer-no-link -fno-omit-frame-pointer" >/dev/null
cmake --build "$build" -j "$(nproc)" --target fuzz_load_walk fuzz_extract_tree fuzz_preview_decoders make_fuzz_seeds
# The targets run side by side. With more targets than processors they share
# them, so each runs that much longer (-max_total_time counts the clock) and
# gets its SECONDS of a processor. Their reports follow in order.
targets=(fuzz_load_walk fuzz_extract_tree fuzz_preview_decoders)
processors=$(nproc)
run_for=$((seconds * ${#targets[@]} / (processors < ${#targets[@]} ? processors : ${#targets[@]})))
pids=()
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  "$build/tests/fuzz/make_fuzz_seeds" "$corpus"
  (cd "$build" && "$build/tests/fuzz/$target" -max_total_time="$run_for" -max_len=65536 \
      -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 "$corpus") >"$build/$target.log" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
  echo "== ${targets[$i]}: ${run_for}s beside the others"
  wait "${pids[$i]}" || failed=1
  cat "$build/${targets[$i]}.log"
done
exit "$failed"
