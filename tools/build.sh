#!/usr/bin/env bash
# Configures and builds in build/: the targets named as arguments (tools/run.sh
# builds only the program, "norvel"), else the program and its tests.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNORVEL_WERROR=ON >/dev/null
targets=()
[ $# -gt 0 ] && targets=(--target "$@")
cmake --build build -j"$(nproc)" "${targets[@]}"
