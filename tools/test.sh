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
# wait out the server's bounds (label "waits") run beside the others, four
# for each processor at most.
processori=$(nproc)
attese=$((4 * processori))
printf '{"version": {"major": 1, "minor": 0}, "local": [{"cpu": [{"id": "0", "slots": %d}], "attese": [{"id": "0", "slots": %d}]}]}\n' \
    "$processori" "$attese" >build/processori.json
esito=0
(cd build && ctest --output-on-failure -j$((processori + attese)) --resource-spec-file processori.json) || esito=$?
echo "Wall time: build $((costruito - inizio)) s, tests $((SECONDS - costruito)) s"
exit "$esito"
