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
# Each test program takes one of the machine's processors; those that only
# wait out the server's bounds (label "waits") run beside the others.
processori=$(nproc)
attese=$(cd build && ctest -N -L '^waits$' -FA '.*' | grep -c 'Test *#' || true)
printf '{"version": {"major": 1, "minor": 0}, "local": [{"cpu": [{"id": "0", "slots": %d}]}]}\n' "$processori" \
    >build/processori.json
esito=0
(cd build && ctest --output-on-failure -j$((processori + attese)) --resource-spec-file processori.json) || esito=$?
echo "Wall time: build $((costruito - inizio)) s, tests $((SECONDS - costruito)) s"
exit "$esito"
