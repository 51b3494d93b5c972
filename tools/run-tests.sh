#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, checks the format of every C++ file, builds, and runs every
# test: the normal build with a check of what it installs and packages, the same tests under
# AddressSanitizer and UndefinedBehaviorSanitizer, and the threaded tests under ThreadSanitizer.
# Fails when a file is not formatted or any build or test fails.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh
tools/check-format.sh

jobs=$(nproc)
run_suite() {
  local dir=$1 target=$2; shift 2
  cmake -S . -B "$dir" -G Ninja -DODV_BUILD_TESTS=ON "${cmake_args[@]}"
  cmake --build "$dir" -j "$jobs" --target "$target"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" "$@"
}

cmake_args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
run_suite build/tests all
tools/check-install.sh build/tests

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cmake_args=(-DCMAKE_BUILD_TYPE=Debug "-DODV_SANITIZE=address;undefined" -DODV_READER_CROSSCHECK=ON)
run_suite build/asan all

export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/tools/tsan.supp"
cmake_args=(-DCMAKE_BUILD_TYPE=Debug -DODV_SANITIZE=thread)
run_suite build/tsan odv_threaded_tests -L threaded
