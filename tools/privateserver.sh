# shellcheck shell=bash
# Functions of the private MariaDB server that tools/run.sh sets up under
# run/mysql; sourced, not run. The server listens on 127.0.0.1 only.

# The first port from $1 on which nothing answers on 127.0.0.1.
first_free_port() {
    local port=$1
    while (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; do port=$((port + 1)); done
    echo "$port"
}

# Starts the server of the folder $1 on the first free port from $2 and
# prints the port it really listens on. A port can look free and still be
# taken before the server binds it (another program, another server starting
# at the same time): the server then stops at once, and the next free port
# is tried. Returns 1, with the error log named, on any other failure.
start_private_server() {
    local server=$1 port=$2 user pid
    user=$(id -un)
    for _ in $(seq 1 20); do
        port=$(first_free_port "$port")
        : > "$server/error.log"
        mariadbd --no-defaults --datadir="$server/data" --socket="$server/sock" --port="$port" \
            --bind-address=127.0.0.1 --pid-file="$server/pid" --log-error="$server/error.log" --user="$user" \
            --skip-name-resolve >/dev/null 2>&1 &
        pid=$!
        while kill -0 "$pid" 2>/dev/null; do
            if mariadb-admin --no-defaults --socket="$server/sock" -uroot ping >/dev/null 2>&1; then
                echo "$port" > "$server/port"
                echo "$port"
                return 0
            fi
            sleep 0.1
        done
        wait "$pid" 2>/dev/null || true
        grep -q "Bind on TCP/IP port" "$server/error.log" || break
        port=$((port + 1))
    done
    echo "The private database server did not start; see $server/error.log" >&2
    return 1
}

# Creates the program's account norvel@127.0.0.1 with the password $2 on the
# server of the folder $1. The statements reach the client on its standard
# input (printf is a shell builtin, so no program is started with them):
# never on a command line, which every local user can read while it runs.
create_account() {
    local server=$1 password=$2
    password=${password//\\/\\\\}
    password=${password//\'/\\\'}
    printf "CREATE USER 'norvel'@'127.0.0.1' IDENTIFIED BY '%s';\nGRANT ALL ON *.* TO 'norvel'@'127.0.0.1';\n" \
        "$password" | mariadb --no-defaults --socket="$server/sock" -uroot
}

# Writes the settings file $1 of the private server on port $2 with the
# account's password $3, readable and writable by its owner alone from the
# moment it exists.
write_config() {
    (
        umask 077
        printf '[SERVER_ADDR]\n127.0.0.1\n[SERVER_PORT]\n%s\n[USER_LOG]\nnorvel\n[USER_PWD]\n%s\n[DB_NAME]\nnorvel\n' \
            "$2" "$3" > "$1"
    )
}

# Writes $2 as the port of the settings file $1 (the line after [SERVER_PORT]).
set_config_port() {
    sed -i '/^\[SERVER_PORT\]$/{n;s/.*/'"$2"'/}' "$1"
}

# Stops the server of the folder $1 when it runs.
stop_private_server() {
    local server=$1 pid
    [ -f "$server/pid" ] || return 0
    pid=$(cat "$server/pid")
    kill "$pid" 2>/dev/null || return 0
    while kill -0 "$pid" 2>/dev/null; do sleep 0.1; done
}
