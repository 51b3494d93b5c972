#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DODV_BUILD_TESTS=OFF
cmake --build build/release -j "$(nproc)" --target ordivo
exec build/release/app/ordivo "$@"
