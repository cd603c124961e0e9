#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. The tests start a
# private MariaDB server of their own; nothing else needs to be running.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
bash tools/build.sh
cd build
ctest --output-on-failure -j"$(nproc)"
