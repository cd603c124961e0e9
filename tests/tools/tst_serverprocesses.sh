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
#    stops answering right after it answered the start; one that answers
#    but refuses the tools' client is said so at once.
# Each case starts from the private server after the tools' first run, made
# once for the run (tests/tools/cases.sh).
#   tst_serverprocesses.sh SOURCE_DIR CASE
set -eEuo pipefail
# shellcheck source=tests/tools/privatecases.sh
source "${0%/*}/privatecases.sh"
run_isolated "$@"

# Begins a case on the private server after the first run, stopped.
begin_stopped() {
    begin_test
    copy_template first-run "$work"
}

# Begins a case on the private server after the first run, started by a
# run of the tools: its process in $pid, its port in $port.
begin_running() {
    begin_stopped
    prepare_private_server "$work" >/dev/null || fail "the run that starts the server"
    pid=$(server_pid "$work/mysql")
    port=$(recorded_port "$work/mysql")
}

# A pid file left from before a power cut names a stand-in called $1, given
# the argument --datadir=$2 (WORK standing for the working directory): the
# server is not taken to run, and a run starts it without signalling the
# stand-in.
stale_pid() {
    begin_stopped
    local name=$1 datadir=$2 standin out
    standin_process "$name" "--datadir=${datadir/WORK/$work}" > "$dir/standin.out" &
    standin=$!
    standins+=("$standin")
    until grep -q ready "$dir/standin.out"; do
        kill -0 "$standin" 2>/dev/null || fail "stand-in $name: did not start"
        sleep 0.05
    done
    echo "$standin" > "$work/mysql/pid"
    ! server_running "$work/mysql" || fail "stand-in $name: taken for the server"
    stop_private_server "$work/mysql" || fail "stand-in $name: stop failed"
    out=$(prepare_private_server "$work") || fail "stand-in $name: plain run"
    [ "$(root_sql "$work/mysql" -e "SELECT @@datadir")" = "$work/mysql/data/" ] || fail "stand-in $name: no server"
    [ "$(cat "$work/mysql/pid")" != "$standin" ] || fail "stand-in $name: the pid file still names it"
    kill -0 "$standin" 2>/dev/null || fail "stand-in $name: killed"
    ! signals_pending "$standin" || fail "stand-in $name: signalled: $(grep Pnd "/proc/$standin/status")"
    stop_private_server "$work/mysql" || fail "stand-in $name: the server did not stop"
}
case_stale_pid_program() {
    stale_pid perl /nowhere
}
case_stale_pid_other_server() {
    stale_pid mariadbd "/tmp/another server/data"
}
case_stale_pid_own_data() {
    stale_pid perl WORK/mysql/data
}

# The pid file gone while the server runs: a run finds the server all the
# same, and starts no second one.
case_no_pid_file() {
    begin_running
    local out
    rm "$work/mysql/pid"
    out=$(prepare_private_server "$work") || fail "run without the pid file"
    [ "$(server_pids "$work/mysql")" = "$pid" ] || fail "without the pid file: servers $(server_pids "$work/mysql")"
    [ "$out" = "The private server answers this computer alone: 127.0.0.1, port $port." ] ||
        fail "without the pid file: said $out"
    [ "$(config_value "$work/config.cfg" SERVER_PORT)" = "$port" ] || fail "without the pid file: the port changed"
}

# A server that does not stop (held stopped, SIGTERM waiting): the stop
# gives up at its bound, saying so; once let go, the server stops by itself.
case_held_stop() {
    begin_running
    local rc=0
    kill -STOP "$pid"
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
}

# A process that ends while the server's processes are looked for (here
# every one listed, and gone before its command line is read, as the read
# then fails) is passed over in silence.
case_process_gone() {
    begin_test
    # shellcheck disable=SC2317 # called by processes_of
    mapfile() {
        echo "mapfile: read error: No such process" >&2
        return 1
    }
    server_pids "$work/mysql" >"$dir/out" 2>"$dir/err" || fail "a process gone meanwhile: the look failed"
    unset -f mapfile
    if [ -s "$dir/out" ] || [ -s "$dir/err" ]; then
        fail "a process gone meanwhile: said $(cat "$dir/out" "$dir/err")"
    fi
}

# A server that runs but does not answer (held stopped, as on a failing
# disk): a statement of the tools and a run give up at their bounds, naming
# the server's process and log, and a wait of more than 10 s says what it
# waits for. The bounds asserted are those said, with a wide margin.
begin_frozen() {
    begin_running
    kill -STOP "$pid"
    named="(process $pid; its log: $work/mysql/error.log)"
}
case_frozen_statement() {
    begin_frozen
    bounded root_sql "$work/mysql" -e "SELECT 1"
    grep -qF "$named did not answer within 10 s." "$dir/err" || fail "frozen statement: said $(cat "$dir/err")"
    kill -CONT "$pid"
}
case_frozen_run() {
    begin_frozen
    bounded prepare_private_server "$work"
    grep -qF "$named does not answer yet (after a power cut it first recovers its data): waited 1" "$dir/err" ||
        fail "frozen run: the wait not said: $(cat "$dir/err")"
    grep -qF "$named did not answer within 15 s." "$dir/err" || fail "frozen run: said $(cat "$dir/err")"
    kill -CONT "$pid"
}

# A server that answers, but refuses the tools' client as no wait mends
# (run as another user than the one who set it up): the run says so at
# once, with the client's error, instead of waiting for it to answer.
case_refused_for_good() {
    begin_running
    rc=0
    (
        tools_user=not_the_owner
        server_start_bound=15
        prepare_private_server "$work"
    ) >"$dir/out" 2>"$dir/err" || rc=$?
    [ "$rc" -ne 0 ] || fail "refused for good: status 0"
    grep -qF "(process $pid; its log: $work/mysql/error.log) runs but refuses the tools' client: ERROR 1045" \
        "$dir/err" || fail "refused for good: said $(cat "$dir/err")"
    ! grep -qE "does not answer yet|did not answer within" "$dir/err" || fail "refused for good: waited: $(cat "$dir/err")"
}

# A server that stops answering right after it answered the start, just
# before the account's rights are checked: the run ends at that statement's
# bound, saying so. A stand-in in front of the client, asked for the rights,
# stops the server and lets the question go on.
case_frozen_at_the_rights() {
    begin_stopped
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
    local pid
    pid=$(cat "$dir/frozen")
    grep -qF "(process $pid; its log: $work/mysql/error.log) did not answer within 10 s." "$dir/err" ||
        fail "frozen at the rights: said $(cat "$dir/err")"
    kill -CONT "$pid"
}

run_case "$@"
