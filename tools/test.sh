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
# The test programs that compute take a place each ("cpu"), half as many as
# the processors (two at least): on this kind of machine the more processes
# start and work at once, the more each costs (at rest on 8 processors the
# tests took 431 s with eight such places, 383 s with four). Those that only
# wait out the server's bounds (label "waits") run beside them, three for
# each processor (24 at least); the cases of the tools, which mostly start
# processes, beside them too, half as many as the processors (two at least).
processori=$(nproc)
calcolo=$((processori / 2 > 2 ? processori / 2 : 2))
attese=$((3 * processori > 24 ? 3 * processori : 24))
strumenti=$((processori / 2 > 2 ? processori / 2 : 2))
printf '{"version": {"major": 1, "minor": 0}, "local": [{"cpu": [{"id": "0", "slots": %d}], "attese": [{"id": "0", "slots": %d}], "strumenti": [{"id": "0", "slots": %d}]}]}\n' \
    "$calcolo" "$attese" "$strumenti" >build/processori.json
esito=0
(cd build && ctest --output-on-failure -j$((calcolo + attese + strumenti)) --resource-spec-file processori.json) || esito=$?
echo "Wall time: build $((costruito - inizio)) s, tests $((SECONDS - costruito)) s"
exit "$esito"
