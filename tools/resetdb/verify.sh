#!/usr/bin/env bash
# Starts a throw-away MariaDB server on a free loopback port, runs verify.js
# against it (once with the program's sql_mode, once with the server's own)
# and stops the server again.
#   tools/resetdb/verify.sh
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
home=$(mktemp -d /tmp/norvel-resetdb.XXXXXX)
pid=

cleanup() {
    if [ -n "$pid" ]; then
        kill "$pid" 2>/dev/null || true
        for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    fi
    rm -rf "$home"
}
trap cleanup EXIT

port_free() {
    ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

user=$(id -un)
mariadb-install-db --no-defaults --datadir="$home/data" --user="$user" \
    --auth-root-authentication-method=normal --skip-test-db >"$home/install.log" 2>&1
for _ in $(seq 1 50); do
    port=$((20000 + RANDOM % 40000))
    port_free "$port" && break
done
PATH=$PATH:/usr/local/sbin:/usr/sbin:/sbin mariadbd --no-defaults --datadir="$home/data" --socket="$home/sock" --port="$port" \
    --bind-address=127.0.0.1 --pid-file="$home/pid" --log-error="$home/error.log" --user="$user" \
    --skip-name-resolve --skip-log-bin >/dev/null 2>&1 &
pid=$!
for _ in $(seq 1 300); do
    mariadb-admin --no-defaults --socket="$home/sock" -uroot ping >/dev/null 2>&1 && break
    kill -0 "$pid" 2>/dev/null || { cat "$home/error.log" >&2; exit 1; }
    sleep 0.1
done

status=0
echo "== sql_mode of the program (NO_ENGINE_SUBSTITUTION)"
node "$here/verify.js" --socket="$home/sock" || status=1
echo "== sql_mode of the server ($(mariadb --no-defaults --socket="$home/sock" -uroot -N -e 'SELECT @@GLOBAL.sql_mode'))"
node "$here/verify.js" --socket="$home/sock" --strict || status=1
exit $status
