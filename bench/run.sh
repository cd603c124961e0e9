#!/usr/bin/env bash
# Builds the benchmarks, starts a private server and times them with
# farm-bench (or plain `time` where farm-bench is not installed). A benchmark
# that fails does not stop the others: the failures are listed at the end and
# the run exits non-zero.
set -euo pipefail
# The build folder build-bench/ is configured as tools/build.sh configures
# build/ (tools/buildfolder.sh).
cd -P "$(dirname "$0")/.."
top=$(pwd)
source tools/buildfolder.sh
CXX=${CXX:-clang++} configure_build_folder build-bench -DCMAKE_BUILD_TYPE=Release -DNORVEL_BENCH=ON -DBUILD_TESTING=OFF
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
# One benchmark: a failure is reported and the run goes on with the next one;
# the run ends non-zero, naming the benchmarks that failed.
failed=()
run() {
    local title=$1
    shift
    echo "== $title"
    if ! "$@"; then
        echo "!! failed: $title" >&2
        failed+=("$title")
    fi
}
# bench_avvio through bench_proxy, which it starts and stops (its port awaited
# 10 seconds at most).
through_proxy() {
    "$top/build-bench/bench/bench_proxy" 127.0.0.1 "$(cat "$state/port")" "${NORVEL_RITARDO_MS:-15}" > "$state/proxy" &
    local proxy=$! tries=0 rc=0
    until grep -q port "$state/proxy" 2>/dev/null; do
        if [ $tries -ge 100 ] || ! kill -0 "$proxy" 2>/dev/null; then
            echo "bench_proxy did not start" >&2
            kill "$proxy" 2>/dev/null || true
            return 1
        fi
        tries=$((tries + 1))
        sleep 0.1
    done
    mkdir -p "$work/proxy"
    cp -r "$top/share/query" "$work/proxy/"
    sed "/\[SERVER_PORT\]/{n;s/.*/$(cut -d' ' -f2 "$state/proxy")/}" "$work/config.cfg" > "$work/proxy/config.cfg"
    (cd "$work/proxy" && measure "$top/build-bench/bench/bench_avvio") || rc=$?
    kill "$proxy"
    return $rc
}
b="$top/build-bench/bench"
run "filling a new database" measure "$b/bench_resetdb"
run "goods loading: the program's save against raw multi-row INSERTs" "$b/bench_carico"
run "filling the database with a million pieces" "$b/bench_avvio" prepara
run "one start with a million pieces" measure "$b/bench_avvio"
run "goods loading: the look-up of a load whose COMMIT answer was lost, on a million pieces" "$b/bench_carico" verifica
run "the warehouse on a million pieces" "$b/bench_magazzino"
run "the stock list of about 100,000 pieces printed to PDF, against QPdfWriter" "$b/bench_stampa"
run "the central server over a slow link (bench_proxy, ${NORVEL_RITARDO_MS:-15} ms each way): start-up, new-invoice form, listing, quick sale" \
    "$b/bench_rete"
run "one start with a million pieces through the proxy" through_proxy
run "sales and invoice saves at two workstations while a backup of the million pieces goes to a folder that takes 15 MB/s" \
    "$b/bench_copia"
run "a workstation on a 1.5 MB/s line: the backup's dump and the warehouse listing, plain and compressed, while another saves invoices" \
    "$b/bench_linea"
run "statistics on a million pieces: preparing" "$b/bench_statistiche" prepara
run "statistics on a million pieces" "$b/bench_statistiche"
run "bulk edit of 10,000 selected pieces on a stock of 200,000 (refills the database)" "$b/bench_modifica"
if [ ${#failed[@]} -gt 0 ]; then
    echo "== ${#failed[@]} benchmark(s) failed:" >&2
    printf '   %s\n' "${failed[@]}" >&2
    exit 1
fi
