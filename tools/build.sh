#!/usr/bin/env bash
# Configures and builds in build/: the targets named as arguments (tools/run.sh
# builds only the program, "norvel"), else the program and its tests.
set -euo pipefail
cd "$(dirname "$0")/.."
# Clang, not the system's GCC, unless CXX names another: on a small machine
# it compiles a test program three times as fast (1.7 s against 5.4 s, each
# with its precompiled headers) and a source of the widgets in 2.0 s against
# 3.3 s, so the whole build takes about half the time. The sources build
# warning-free with both. A build folder configured before keeps its compiler.
CXX=${CXX:-clang++} cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNORVEL_WERROR=ON >/dev/null
targets=()
[ $# -gt 0 ] && targets=(--target "$@")
cmake --build build -j"$(nproc)" "${targets[@]}"
