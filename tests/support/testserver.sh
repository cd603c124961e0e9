#!/usr/bin/env bash
# Starts or stops the private MariaDB server of the test run.
#   testserver.sh start STATE_DIR [RUN_STATE_DIR]
#       -> writes STATE_DIR/port and STATE_DIR/home
#   testserver.sh stop STATE_DIR
# The server keeps its data in a temporary folder, listens on a free
# loopback port only and has an account "norvel" for the tests. The run's
# server (no RUN_STATE_DIR) keeps a copy of its data as made, before its
# start (STATE_DIR/pristine names it); a test's server of its own, given
# the run's STATE_DIR, starts from a copy of that copy instead of making
# its data again, which takes seconds and hundreds of processes.
set -euo pipefail
# The server, by its whole path: it is in /usr/sbin, which the PATH this
# system gives a user who is not root does not list, and a test that
# restarts it (NVServerPrivato) starts again what its command line names.
mariadbd=$(PATH=$PATH:/usr/local/sbin:/usr/sbin:/sbin command -v mariadbd) || {
    echo "no mariadbd on PATH nor in /usr/sbin" >&2
    exit 1
}

cmd=${1:?start or stop}
state=${2:?state folder}
run_state=${3:-}
mkdir -p "$state"

stop_server() {
    [ -f "$state/home" ] || return 0
    local home pid
    home=$(cat "$state/home")
    if [ -f "$home/pid" ]; then
        pid=$(cat "$home/pid")
        kill "$pid" 2>/dev/null || true
        for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$pid" 2>/dev/null || true
    fi
    rm -rf "$home"
    rm -f "$state/home" "$state/port" "$state/pristine"
}

# Copies into $1 the data of the run's server as made (its STATE_DIR/
# pristine), when this is a test's server of its own and they are there.
copy_pristine() {
    local pristine
    [ -n "$run_state" ] && [ -f "$run_state/pristine" ] || return 1
    pristine=$(cat "$run_state/pristine")
    [ -d "$pristine" ] || return 1
    cp -a --sparse=always "$pristine" "$1" && return 0
    rm -rf "$1"
    return 1
}

port_free() {
    ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

start_server() {
    stop_server
    local home port user tries attempts
    # A memory-backed folder where there is one: the data are thrown away
    # anyway, and creating a database per test is then much faster.
    local base=/tmp
    [ -d /dev/shm ] && [ -w /dev/shm ] && base=/dev/shm
    home=$(mktemp -d "$base/norvel-testdb.XXXXXX")
    echo "$home" > "$state/home"
    user=$(id -un)
    # A temporary folder of its own: servers of other runs on this machine
    # would otherwise share /tmp and its temporary table names.
    mkdir "$home/tmp"
    if ! copy_pristine "$home/data"; then
        if ! mariadb-install-db --no-defaults --datadir="$home/data" --tmpdir="$home/tmp" --user="$user" \
            --auth-root-authentication-method=normal --skip-test-db >"$home/install.log" 2>&1; then
            echo "the test server's data folder could not be made:" >&2
            cat "$home/install.log" >&2
            return 1
        fi
        if [ -z "$run_state" ]; then
            cp -a --sparse=always "$home/data" "$home/pristine"
            echo "$home/pristine" > "$state/pristine"
        fi
    fi
    for ((attempts = 0; attempts < 50; attempts++)); do
        # Below the ports of the tools' tests (tests/tools/cases.sh,
        # take_ports) and those the system gives the clients' connections.
        port=$((10000 + RANDOM % 10000))
        port_free "$port" || continue
        "$mariadbd" --no-defaults --datadir="$home/data" --tmpdir="$home/tmp" --socket="$home/sock" --port="$port" \
            --bind-address=127.0.0.1 --pid-file="$home/pid" --log-error="$home/error.log" --user="$user" \
            --skip-name-resolve --skip-log-bin --innodb-buffer-pool-size=128M \
            --innodb-flush-log-at-trx-commit=0 --max-connections=500 >/dev/null 2>&1 &
        for ((tries = 0; tries < 300; tries++)); do
            # The server makes its socket once it takes connections: until
            # then there is nothing to ask.
            if [ -S "$home/sock" ] && mariadb-admin --no-defaults --socket="$home/sock" -uroot ping >/dev/null 2>&1; then
                mariadb --no-defaults --socket="$home/sock" -uroot -e "
                    CREATE USER 'norvel'@'127.0.0.1' IDENTIFIED BY 'prova-norvel';
                    GRANT ALL ON *.* TO 'norvel'@'127.0.0.1' WITH GRANT OPTION;"
                echo "$port" > "$state/port"
                return 0
            fi
            kill -0 $! 2>/dev/null || break
            sleep 0.1
        done
        # Gone before the next try: it must not leave its pid file over the next one's.
        kill $! 2>/dev/null || true
        wait $! 2>/dev/null || true
    done
    echo "the test server did not start:" >&2
    cat "$home/error.log" >&2 || true
    return 1
}

case "$cmd" in
start) start_server ;;
stop) stop_server ;;
*) echo "unknown command $cmd" >&2; exit 2 ;;
esac
