#!/usr/bin/env bash
# Installs what is missing, builds, installs the program into run/ as
# `cmake --install` does for another workstation (the program, its libraries
# and its runtime files) and starts it there, its working directory. When
# run/config.cfg does not exist yet, a private MariaDB server is set up under
# run/mysql, bound to 127.0.0.1, with an account of its own whose generated
# password goes into config.cfg. A shop with its own server writes
# run/config.cfg (or edits it) instead.
set -euo pipefail
cd "$(dirname "$0")/.."
top=$(pwd)
bash tools/deps.sh
bash tools/build.sh norvel
source tools/privateserver.sh

work="$top/run"
# documenti/ takes the PDF files printed when no printer is installed.
mkdir -p "$work" "$work/documenti"
cmake --install build --prefix "$work" >/dev/null

server="$work/mysql"
user=$(id -un)

server_running() {
    [ -f "$server/pid" ] && kill -0 "$(cat "$server/pid")" 2>/dev/null
}

if [ ! -f "$work/config.cfg" ]; then
    mkdir -p "$server"
    mariadb-install-db --no-defaults --datadir="$server/data" --user="$user" \
        --auth-root-authentication-method=socket --skip-test-db >"$server/install.log" 2>&1
    port=$(start_private_server "$server" 3306)
    password=$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9')
    create_account "$server" "$password"
    write_config "$work/config.cfg" "$port" "$password"
elif [ -f "$server/port" ] && ! server_running; then
    # The port of the last run may have been taken meanwhile.
    port=$(start_private_server "$server" "$(cat "$server/port")")
    set_config_port "$work/config.cfg" "$port"
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "Norvel! needs a graphical session: no DISPLAY or WAYLAND_DISPLAY is set." >&2
    echo "The working directory $work and its database are ready." >&2
    exit 1
fi

cd "$work"
exec ./norvel "$@"
