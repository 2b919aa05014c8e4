#!/usr/bin/env bash
# Installs what is needed, builds, and runs the whole test suite: once as
# built for users, then each of its test programs three times over in a
# shuffled order (which finds tests that depend on each other), once more
# under AddressSanitizer and UndefinedBehaviorSanitizer, the tests that run
# threads under ThreadSanitizer; builds every file on its own (without
# batches); runs each fuzz target for
# 30 seconds, and the core's and vpry's tests cross-built for Windows, under
# Wine. Every build goes through ccache (scripts/ccache-launcher.sh), and the
# builds after the first make only what their tests run.
set -euo pipefail
# Each part says when it starts, counted from the start, so a slow CI run
# shows where its time went.
phase() { echo "== $1 (at ${SECONDS} s)"; }
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
phase "the build for users and its tests"
export QT_QPA_PLATFORM=offscreen

# Warnings are errors here: the tree builds clean, and CI keeps it so.
bash "$root/scripts/build.sh" "$root/build" -DVAULTPRY_WERROR=ON
ctest --test-dir "$root/build" --output-on-failure -j "$(nproc)"

phase "each test program three times over, in a shuffled order"
bash "$root/scripts/repeat-tests.sh" "$root/build"

phase "the same suite under AddressSanitizer and UndefinedBehaviorSanitizer"
# The benchmark tools are left out: no test runs them.
# Line tables only (-g1): enough for the sanitizers' reports to name file and
# line. Each test program runs in two halves, not a process per test:
# starting Qt under the sanitizers costs more than most tests, and each test
# passed alone above.
bash "$root/scripts/build.sh" "$root/build-sanitize" -DVAULTPRY_WERROR=ON -DVAULTPRY_SANITIZE=ON \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DVAULTPRY_BENCH=OFF -DVAULTPRY_TESTS_BY_PROGRAM=ON
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$root/build-sanitize" --output-on-failure -j "$(nproc)"

phase "the job's and the runner's tests under ThreadSanitizer"
# Only the programs whose tests run threads: the core's (the extraction job's
# workers) and the browser's runner and content search alone (runner_tests:
# the job's reports and the scan's finds handed to the window's thread). Line
# tables only, as above.
BUILD_TARGETS="archive_tests runner_tests" bash "$root/scripts/build.sh" "$root/build-tsan" -DVAULTPRY_WERROR=ON \
  -DVAULTPRY_SANITIZE=thread -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DVAULTPRY_BENCH=OFF \
  -DVAULTPRY_TESTS_BY_PROGRAM=ON
TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$root/tests/tsan.supp" \
  ctest --test-dir "$root/build-tsan" --output-on-failure -j "$(nproc)" -R '^(archive_tests|runner_tests)\.'

phase "every file built on its own, without batches"
# A batch compiles sixteen files as one, so a file that misses an include
# builds there through the files before it. Here each file is compiled
# alone: the libraries and programs, unoptimised and without debugger
# information (the cheapest compile), no tests or benchmarks (the batched
# build has compiled and run them), through ccache like every build.
bash "$root/scripts/build.sh" "$root/build-single" -DVAULTPRY_WERROR=ON -DVAULTPRY_UNITY_BUILD=OFF \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-O0 -DVAULTPRY_TESTS=OFF -DVAULTPRY_BENCH=OFF

phase "each fuzz target for 30 seconds, built with clang, under ASan and UBSan"
bash "$root/scripts/fuzz.sh" 30

phase "the core and vpry built for Windows, their tests under Wine"
bash "$root/scripts/test-windows.sh"

phase "the packages made from those builds, installed, run and removed"
bash "$root/scripts/test-package.sh"
phase "all passed"
