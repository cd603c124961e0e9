#!/usr/bin/env bash
# Builds the benchmarks, starts a private server and times them with
# farm-bench (or plain `time` where farm-bench is not installed).
set -euo pipefail
cd "$(dirname "$0")/.."
top=$(pwd)
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DNORVEL_BENCH=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build build-bench -j"$(nproc)" --target bench_resetdb bench_avvio bench_carico bench_statistiche bench_magazzino \
    bench_modifica bench_rete bench_proxy bench_copia bench_linea bench_stampa
state=$(mktemp -d)
trap 'bash "$top/tests/support/testserver.sh" stop "$state"; rm -rf "$state"' EXIT
bash tests/support/testserver.sh start "$state"
work="$state/work"
mkdir -p "$work"
cp -r share/query "$work/"
printf '[SERVER_ADDR]\n127.0.0.1\n[SERVER_PORT]\n%s\n[USER_LOG]\nnorvel\n[USER_PWD]\nprova-norvel\n[DB_NAME]\nbench\n' \
    "$(cat "$state/port")" > "$work/config.cfg"
cd "$work"
export QT_QPA_PLATFORM=offscreen
measure() {
    if command -v farm-bench >/dev/null; then
        farm-bench -n 5 -- "$@"
    else
        time "$@"
    fi
}
echo "== filling a new database"
measure "$top/build-bench/bench/bench_resetdb"
echo "== goods loading: the program's save against raw multi-row INSERTs"
"$top/build-bench/bench/bench_carico"
echo "== one start with a million pieces"
"$top/build-bench/bench/bench_avvio" prepara
measure "$top/build-bench/bench/bench_avvio"
echo "== goods loading: the look-up of a load whose COMMIT answer was lost, on a million pieces"
"$top/build-bench/bench/bench_carico" verifica
echo "== the warehouse on a million pieces"
"$top/build-bench/bench/bench_magazzino"
echo "== the stock list of about 100,000 pieces printed to PDF, against QPdfWriter"
"$top/build-bench/bench/bench_stampa"
echo "== the central server over a slow link (bench_proxy, ${NORVEL_RITARDO_MS:-15} ms each way): start-up, new-invoice form, listing, quick sale"
"$top/build-bench/bench/bench_rete"
echo "== one start with a million pieces through the proxy"
"$top/build-bench/bench/bench_proxy" 127.0.0.1 "$(cat "$state/port")" "${NORVEL_RITARDO_MS:-15}" > "$state/proxy" &
proxy=$!
until grep -q port "$state/proxy" 2>/dev/null; do sleep 0.1; done
mkdir -p "$work/proxy"
cp -r "$top/share/query" "$work/proxy/"
sed "/\[SERVER_PORT\]/{n;s/.*/$(cut -d' ' -f2 "$state/proxy")/}" "$work/config.cfg" > "$work/proxy/config.cfg"
(cd "$work/proxy" && measure "$top/build-bench/bench/bench_avvio")
kill "$proxy"
echo "== sales and invoice saves at two workstations while a backup of the million pieces goes to a folder that takes 15 MB/s"
"$top/build-bench/bench/bench_copia"
echo "== a workstation on a 1.5 MB/s line: the backup's dump and the warehouse listing, plain and compressed, while another saves invoices"
"$top/build-bench/bench/bench_linea"
echo "== statistics on a million pieces"
"$top/build-bench/bench/bench_statistiche" prepara
"$top/build-bench/bench/bench_statistiche"
echo "== bulk edit of 10,000 selected pieces on a stock of 200,000 (refills the database)"
"$top/build-bench/bench/bench_modifica"
