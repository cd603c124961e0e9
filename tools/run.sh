#!/usr/bin/env bash
# Installs what is missing, builds, lays out the working directory run/ and
# starts the program there. When run/config.cfg does not exist yet, a private
# MariaDB server is set up under run/mysql, bound to 127.0.0.1, with an
# account of its own whose generated password goes into config.cfg. A shop
# with its own server writes run/config.cfg (or edits it) instead.
set -euo pipefail
cd "$(dirname "$0")/.."
top=$(pwd)
bash tools/deps.sh
bash tools/build.sh

work="$top/run"
mkdir -p "$work"
cp -r share/. "$work/"

server="$work/mysql"
user=$(id -un)

server_running() {
    [ -f "$server/pid" ] && kill -0 "$(cat "$server/pid")" 2>/dev/null
}

start_server() {
    local port
    port=$(cat "$server/port")
    mariadbd --no-defaults --datadir="$server/data" --socket="$server/sock" --port="$port" \
        --bind-address=127.0.0.1 --pid-file="$server/pid" --log-error="$server/error.log" --user="$user" \
        --skip-name-resolve >/dev/null 2>&1 &
    for _ in $(seq 1 300); do
        mariadb-admin --no-defaults --socket="$server/sock" -uroot ping >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    echo "The private database server did not start; see $server/error.log" >&2
    exit 1
}

if [ ! -f "$work/config.cfg" ]; then
    mkdir -p "$server"
    port=3306
    while (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; do port=$((port + 1)); done
    echo "$port" > "$server/port"
    mariadb-install-db --no-defaults --datadir="$server/data" --user="$user" \
        --auth-root-authentication-method=socket --skip-test-db >"$server/install.log" 2>&1
    start_server
    password=$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9')
    mariadb --no-defaults --socket="$server/sock" -uroot -e "
        CREATE USER 'norvel'@'127.0.0.1' IDENTIFIED BY '$password';
        GRANT ALL ON *.* TO 'norvel'@'127.0.0.1';"
    umask 077
    printf '[SERVER_ADDR]\n127.0.0.1\n[SERVER_PORT]\n%s\n[USER_LOG]\nnorvel\n[USER_PWD]\n%s\n[DB_NAME]\nnorvel\n' \
        "$port" "$password" > "$work/config.cfg"
elif [ -f "$server/port" ] && ! server_running; then
    start_server
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "Norvel! needs a graphical session: no DISPLAY or WAYLAND_DISPLAY is set." >&2
    echo "The working directory $work and its database are ready." >&2
    exit 1
fi

cd "$work"
exec "$top/build/src/app/norvel" "$@"
