#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. The tests start a
# private MariaDB server of their own; nothing else needs to be running.
# Ends with the wall time of the build and of the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
inizio=$SECONDS
bash tools/build.sh
costruito=$SECONDS
esito=0
(cd build && ctest --output-on-failure -j"$(nproc)") || esito=$?
echo "Wall time: build $((costruito - inizio)) s, tests $((SECONDS - costruito)) s"
exit "$esito"
