#!/usr/bin/env bash
# The private server of tools/run.sh found by its processes, and waited for
# within bounds:
#  - a pid file naming another process (as after a power cut) is neither
#    trusted nor signalled, one gone while the server runs does not hide it,
#    a process gone while the server's processes are looked for is passed
#    over in silence;
#  - a server that does not stop is said so within a bound;
#  - on a server that runs but does not answer, a statement of the tools and
#    a run end at their bounds, saying what they wait for, also when it
#    stops answering right after it answered the start.
#   tst_serverprocesses.sh SOURCE_DIR
set -eEuo pipefail
# shellcheck source=tests/tools/privatecases.sh
source "$(dirname "$0")/privatecases.sh"
run_isolated "$@"
begin_test

prepare_private_server "$work" >/dev/null || fail "first run"
port=$(recorded_port "$work/mysql")

stop_private_server "$work/mysql" || fail "the server did not stop before the stand-ins"
while read -r name datadir; do
    standin_process "$name" "--datadir=${datadir/WORK/$work}" > "$dir/standin.out" &
    pid=$!
    standins+=("$pid")
    until grep -q ready "$dir/standin.out"; do
        kill -0 "$pid" 2>/dev/null || fail "stand-in $name: did not start"
        sleep 0.05
    done
    echo "$pid" > "$work/mysql/pid"
    ! server_running "$work/mysql" || fail "stand-in $name: taken for the server"
    stop_private_server "$work/mysql" || fail "stand-in $name: stop failed"
    out=$(prepare_private_server "$work") || fail "stand-in $name: plain run"
    [ "$(root_sql "$work/mysql" -e "SELECT @@datadir")" = "$work/mysql/data/" ] || fail "stand-in $name: no server"
    [ "$(cat "$work/mysql/pid")" != "$pid" ] || fail "stand-in $name: the pid file still names it"
    kill -0 "$pid" 2>/dev/null || fail "stand-in $name: killed"
    ! signals_pending "$pid" || fail "stand-in $name: signalled: $(grep Pnd "/proc/$pid/status")"
    stop_private_server "$work/mysql" || fail "stand-in $name: the server did not stop"
    kill -KILL "$pid"
    wait "$pid" 2>/dev/null || true
done <<'STANDINS'
perl --datadir=/nowhere
mariadbd --datadir=/tmp/another server/data
perl --datadir=WORK/mysql/data
STANDINS
echo "stale pid file: the process it names neither taken for the server nor signalled"

# The pid file gone while the server runs: a run finds the server all the
# same, and starts no second one.
prepare_private_server "$work" >/dev/null || fail "run before the pid file is gone"
pid=$(server_pid "$work/mysql")
rm "$work/mysql/pid"
out=$(prepare_private_server "$work") || fail "run without the pid file"
[ "$(server_pids "$work/mysql")" = "$pid" ] || fail "without the pid file: servers $(server_pids "$work/mysql")"
[ "$out" = "The private server answers this computer alone: 127.0.0.1, port $port." ] ||
    fail "without the pid file: said $out"
[ "$(config_value "$work/config.cfg" SERVER_PORT)" = "$port" ] || fail "without the pid file: the port changed"
echo "no pid file: the running server found"

# A server that does not stop (held stopped, SIGTERM waiting): the stop
# gives up at its bound, saying so; once let go, the server stops by itself.
kill -STOP "$pid"
rc=0
server_stop_bound=2 stop_private_server "$work/mysql" 2>"$dir/err" || rc=$?
[ "$rc" -ne 0 ] || fail "a server that did not stop was reported stopped"
grep -q "(process $pid) did not stop within 2 s" "$dir/err" || fail "held stop: said $(cat "$dir/err")"
server_running "$work/mysql" || fail "held stop: the server is gone"
kill -CONT "$pid"
for _ in $(seq 1 1200); do
    server_running "$work/mysql" || break
    sleep 0.1
done
! server_running "$work/mysql" || fail "held stop: the server did not stop once let go"
echo "a server that does not stop: said within the bound"

# A process that ends while the server's processes are looked for (here
# one listed by grep and gone before it is read) is passed over in silence.
grep() {
    echo /proc/999999999/cmdline
}
server_pids "$work/mysql" >"$dir/out" 2>"$dir/err" || fail "a process gone meanwhile: the look failed"
unset -f grep
[ ! -s "$dir/out" ] && [ ! -s "$dir/err" ] || fail "a process gone meanwhile: said $(cat "$dir/out" "$dir/err")"
echo "a process gone while looked at: nothing said"

# A server that runs but does not answer (held stopped, as on a failing
# disk): a statement of the tools and a run give up at their bounds, naming
# the server's process and log, and a wait of more than 10 s says what it
# waits for. The bounds asserted are those said, with a wide margin.
prepare_private_server "$work" >/dev/null || fail "frozen: no start"
pid=$(server_pid "$work/mysql")
kill -STOP "$pid"
named="(process $pid; its log: $work/mysql/error.log)"
bounded root_sql "$work/mysql" -e "SELECT 1"
grep -qF "$named did not answer within 10 s." "$dir/err" || fail "frozen statement: said $(cat "$dir/err")"
bounded prepare_private_server "$work"
grep -qF "$named does not answer yet (after a power cut it first recovers its data): waited 1" "$dir/err" ||
    fail "frozen run: the wait not said: $(cat "$dir/err")"
grep -qF "$named did not answer within 15 s." "$dir/err" || fail "frozen run: said $(cat "$dir/err")"
kill -CONT "$pid"

# A server that stops answering right after it answered the start, just
# before the account's rights are checked: the run ends at that statement's
# bound, saying so. A stand-in in front of the client, asked for the rights,
# stops the server and lets the question go on.
stop_private_server "$work/mysql" || fail "frozen at the rights: the server did not stop before"
mkdir "$dir/freezer"
cat > "$dir/freezer/mariadb" <<EOF
#!/bin/bash
if [[ \$* == *USER_PRIVILEGES* ]] && [ ! -e "$dir/frozen" ]; then
    source "$tools/privateserver.sh"
    server_pid "$work/mysql" > "$dir/frozen"
    kill -STOP "\$(cat "$dir/frozen")"
fi
exec "$(command -v mariadb)" "\$@"
EOF
chmod +x "$dir/freezer/mariadb"
PATH="$dir/freezer:$PATH" bounded prepare_private_server "$work"
[ -s "$dir/frozen" ] || fail "frozen at the rights: the rights were not asked for: $(cat "$dir/err")"
pid=$(cat "$dir/frozen")
grep -qF "(process $pid; its log: $work/mysql/error.log) did not answer within 10 s." "$dir/err" ||
    fail "frozen at the rights: said $(cat "$dir/err")"
kill -CONT "$pid"
echo "a server that does not answer: a statement and a run end at their bounds, saying so"
echo "PASS"
