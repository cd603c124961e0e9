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
# for each processor (24 at least); the cases of the tools, which mostly
# start processes, beside them too, half as many as the processors (two at
# least).
processori=$(nproc)
attese=$((4 * processori > 24 ? 4 * processori : 24))
strumenti=$((processori / 2 > 2 ? processori / 2 : 2))
printf '{"version": {"major": 1, "minor": 0}, "local": [{"cpu": [{"id": "0", "slots": %d}], "attese": [{"id": "0", "slots": %d}], "strumenti": [{"id": "0", "slots": %d}]}]}\n' \
    "$processori" "$attese" "$strumenti" >build/processori.json
esito=0
(cd build && ctest --output-on-failure -j$((processori + attese + strumenti)) --resource-spec-file processori.json) || esito=$?
echo "Wall time: build $((costruito - inizio)) s, tests $((SECONDS - costruito)) s"
exit "$esito"
