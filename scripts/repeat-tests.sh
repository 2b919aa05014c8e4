#!/usr/bin/env bash
# Runs every test program of BUILD_DIR (default: build) three times over in a
# shuffled order, the programs side by side. A test that leaves something
# behind that another depends on (a handler, a setting, the current folder, a
# file) or that waits for a time instead of a condition fails here, though it
# passes alone under ctest. Prints each failing program's failures and the
# seed to replay them; fails when any program fails.
# Usage: scripts/repeat-tests.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build"}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

mapfile -t programs < <(find "$build/tests" -maxdepth 2 -type f -name '*_tests' -perm -u+x | sort)
if ((${#programs[@]} == 0)); then
  echo "no test programs under $build/tests" >&2
  exit 1
fi

logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
pids=()
for program in "${programs[@]}"; do
  "$program" --gtest_repeat=3 --gtest_shuffle >"$logs/$(basename "$program").log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!programs[@]}"; do
  name=$(basename "${programs[$i]}")
  if wait "${pids[$i]}"; then
    echo "$name: passed three times in shuffled order"
  else
    failed=1
    echo "$name: FAILED on a repeat or in a shuffled order"
    # The seed and round of each failure, and its messages up to the next test line.
    awk '/^Note: Randomizing|^Repeating all tests/ { print; next }
         /Failure$|^\[  FAILED  \]/ { shown = 1 }
         /^\[/ && !/^\[  FAILED  \]/ { shown = 0 }
         shown' "$logs/$name.log" | head -300
  fi
done
exit "$failed"
