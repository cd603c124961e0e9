#!/usr/bin/env bash
# Configures and builds in build/: the targets named as arguments (tools/run.sh
# builds only the program, "norvel"), else the program and its tests. It works
# from the checkout's physical path, so a checkout reached through a symbolic
# link keeps its build folder; one made for another place (the checkout moved
# or copied) or with another generator is made anew, saying so, and a path in
# which the program cannot be built is refused before anything is configured
# (tools/buildfolder.sh).
set -euo pipefail
cd -P "$(dirname "$0")/.."
source tools/buildfolder.sh
# Clang, not the system's GCC, unless CXX names another: on a small machine
# it compiles a test program three times as fast (1.7 s against 5.4 s, each
# with its precompiled headers) and a source of the widgets in 2.0 s against
# 3.3 s, so the whole build takes about half the time. The sources build
# warning-free with both. A build folder configured before keeps its compiler.
CXX=${CXX:-clang++} configure_build_folder build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNORVEL_WERROR=ON
targets=()
[ $# -gt 0 ] && targets=(--target "$@")
cmake --build build -j"$(nproc)" "${targets[@]}"
