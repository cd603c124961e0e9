# shellcheck shell=bash
# Functions of the private MariaDB server that tools/run.sh sets up under
# run/mysql; sourced, not run. The server listens on 127.0.0.1 and, once
# shared with a network (run.sh --share), on this computer's addresses in it.

# The first port tried for a new private server.
private_server_first_port=3306
# The rights of the program's account on its database, all it needs: it
# sees and ends only its own account's sessions, which takes no global right.
program_rights="SELECT, INSERT, UPDATE, DELETE, CREATE, DROP, ALTER, INDEX, LOCK TABLES"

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
    local server=$1 port=$2 user pid bind
    user=$(id -un)
    bind=$(listen_addresses "$server") || return 1
    for _ in $(seq 1 20); do
        port=$(first_free_port "$port")
        : > "$server/error.log"
        mariadbd --no-defaults --datadir="$server/data" --socket="$server/sock" --port="$port" \
            --bind-address="$bind" --pid-file="$server/pid" --log-error="$server/error.log" --user="$user" \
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
        "$password" | root_sql "$server"
}

# Writes the settings file $1 of the private server on port $2 with the
# account's password $3, readable and writable by its owner alone from the
# moment it exists; the server's address is $4 (127.0.0.1 when not given),
# the database $5 (norvel).
write_config() {
    (
        umask 077
        printf '[SERVER_ADDR]\n%s\n[SERVER_PORT]\n%s\n[USER_LOG]\nnorvel\n[USER_PWD]\n%s\n[DB_NAME]\n%s\n' \
            "${4:-127.0.0.1}" "$2" "$3" "${5:-norvel}" > "$1"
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

server_running() {
    [ -f "$1/pid" ] && kill -0 "$(cat "$1/pid")" 2>/dev/null
}

# The value of the key $2 in the settings file $1, read as the program reads
# it: lines in pairs, a name (KEY or [KEY]) and its value, the last one
# counting. Fails when the key is not there.
config_value() {
    LC_ALL=C awk -v key="$2" '
        NR == 1 { sub(/^\357\273\277/, "") }
        { sub(/\r$/, "") }
        NR % 2 == 1 { name = $0; next }
        name == key || name == "[" key "]" { value = $0; found = 1 }
        END {
            if (NR % 2 == 1 && (name == key || name == "[" key "]")) { value = ""; found = 1 }
            if (found) print value
            exit !found
        }' "$1"
}

# Whether the settings file of the working directory $1 names its private
# server: this computer's address and the port that server last used.
names_private_server() {
    local work=$1 addr port
    [ -f "$work/mysql/port" ] || return 1
    addr=$(config_value "$work/config.cfg" SERVER_ADDR) || return 1
    port=$(config_value "$work/config.cfg" SERVER_PORT) || return 1
    case $addr in 127.0.0.1 | localhost | ::1) ;; *) return 1 ;; esac
    [ "$port" = "$(cat "$work/mysql/port")" ]
}

ip_text() {
    echo "$(($1 >> 24 & 255)).$(($1 >> 16 & 255)).$(($1 >> 8 & 255)).$(($1 & 255))"
}

# The number of the dotted IPv4 address $1.
ip_number() {
    local IFS=.
    # shellcheck disable=SC2086
    set -- $1
    echo $(((10#$1 << 24) | (10#$2 << 16) | (10#$3 << 8) | 10#$4))
}

prefix_mask() {
    echo $(((0xFFFFFFFF << (32 - $1)) & 0xFFFFFFFF))
}

# Prints the network $1, an IPv4 network as address/prefix (prefix 8 to 32),
# with its address cut to the network's own (192.168.1.7/24 gives
# 192.168.1.0/24). Anything else is refused, saying so: the network goes into
# the server's accounts and its command line.
share_network() {
    local net=$1 octet number prefix
    if [[ $net =~ ^([0-9]{1,3})\.([0-9]{1,3})\.([0-9]{1,3})\.([0-9]{1,3})/([0-9]{1,2})$ ]]; then
        prefix=$((10#${BASH_REMATCH[5]}))
        number=0
        for octet in "${BASH_REMATCH[@]:1:4}"; do
            [ $((10#$octet)) -le 255 ] || number=-1
            [ "$number" -lt 0 ] || number=$((number << 8 | 10#$octet))
        done
        if [ "$number" -ge 0 ] && [ "$prefix" -ge 8 ] && [ "$prefix" -le 32 ] &&
            [ $((number >> 24)) -ne 0 ] && [ $((number >> 24)) -ne 127 ]; then
            echo "$(ip_text $((number & $(prefix_mask "$prefix"))))/$prefix"
            return 0
        fi
    fi
    echo "Not a network to share the private server with: '$net'. Give an IPv4 network as" \
        "address/prefix, the prefix from 8 to 32, e.g. 192.168.1.0/24 (or 'off' to stop sharing)." >&2
    return 1
}

# This computer's IPv4 addresses inside the network $1 (as share_network
# prints it), one a line.
addresses_in() {
    local base=${1%/*} prefix=${1#*/} mask address
    mask=$(prefix_mask "$prefix")
    base=$(ip_number "$base")
    for address in $(ip -4 -o addr show | awk '{ sub(/\/.*/, "", $4); print $4 }'); do
        [ $(($(ip_number "$address") & mask)) -ne "$base" ] || echo "$address"
    done
}

# The addresses the server of the folder $1 listens on: 127.0.0.1 and, while
# it is shared, this computer's addresses in the shared network. Fails,
# saying so, when the computer has none there.
listen_addresses() {
    local server=$1 net addresses
    if [ ! -f "$server/share" ]; then
        echo 127.0.0.1
        return 0
    fi
    net=$(cat "$server/share")
    addresses=$(addresses_in "$net")
    if [ -z "$addresses" ]; then
        echo "This computer has no address in $net, the network the private server is shared with:" \
            "the server is not started. Share it with this computer's network (bash tools/run.sh --share" \
            "NETWORK) or give up sharing (bash tools/run.sh --share off)." >&2
        return 1
    fi
    echo "127.0.0.1,${addresses//$'\n'/,}"
}

# The host part of the program's account for the network $1: address/netmask,
# the form the server matches (it takes no prefix).
share_host() {
    echo "${1%/*}/$(ip_text "$(prefix_mask "${1#*/}")")"
}

# Runs the client on the server of the folder $1 with the arguments that
# follow, as its administrator: the system user who set it up, through the
# socket (mariadb-install-db makes root and that user so, and only root is
# let in as root).
root_sql() {
    mariadb --no-defaults --socket="$1/sock" -u"$(id -un)" -N "${@:2}"
}

# Ends every network account of the program on the server of the folder $1
# but the one for the host part $2 (none when empty).
drop_network_accounts() {
    local server=$1 keep=${2:-} host hosts
    hosts=$(root_sql "$server" -e "SELECT Host FROM mysql.user WHERE User='norvel' AND Host LIKE '%/%'") || return 1
    for host in $hosts; do
        if [[ $host =~ ^[0-9./]+$ ]] && [ "$host" != "$keep" ]; then
            printf "DROP USER IF EXISTS 'norvel'@'%s';\n" "$host" | root_sql "$server" || return 1
        fi
    done
}

# Opens the program's account to the network $2 on the running server of the
# folder $1: norvel@'address/netmask', with the password of norvel@127.0.0.1
# (its hash, copied on the server; the password itself is not read) and the
# program's rights on the database $3 alone. Run at each start, so that it
# follows a new password or database.
open_network_account() {
    local server=$1 host plugin hash db
    host=$(share_host "$2")
    db=${3//_/\\_}
    read -r plugin hash < <(root_sql "$server" \
        -e "SELECT plugin, authentication_string FROM mysql.user WHERE User='norvel' AND Host='127.0.0.1'") || true
    if ! [[ ${plugin:-} =~ ^[a-z0-9_]+$ && ${hash:-} =~ ^[A-Za-z0-9*+/=.\$_-]+$ ]]; then
        echo "The private server has no account norvel@127.0.0.1 with a password: it cannot be shared." >&2
        return 1
    fi
    drop_network_accounts "$server" "$host" || return 1
    printf "CREATE USER IF NOT EXISTS 'norvel'@'%s' IDENTIFIED VIA %s USING '%s';
ALTER USER 'norvel'@'%s' IDENTIFIED VIA %s USING '%s';
REVOKE ALL PRIVILEGES, GRANT OPTION FROM 'norvel'@'%s';
GRANT %s ON \`%s\`.* TO 'norvel'@'%s';\n" \
        "$host" "$plugin" "$hash" "$host" "$plugin" "$hash" "$host" "$program_rights" "$db" "$host" |
        root_sql "$server"
}

# The database the settings file $1 names, when a plain name (the program's
# own default when none): it goes into the account's rights.
config_database() {
    local db
    db=$(config_value "$1" DB_NAME) || db=
    db=${db:-norvel}
    if ! [[ $db =~ ^[A-Za-z0-9_]{1,64}$ ]]; then
        echo "The database named in $1 is not a plain name (letters, digits, _): the private server is not shared." >&2
        return 1
    fi
    echo "$db"
}

# Writes the settings file $2 of the other workstations from the working
# directory $1's own, naming this computer's first address in the network $3,
# and prints what it holds, the password masked.
write_workstation_config() {
    local work=$1 file=$2 net=$3 address port password db
    address=$(addresses_in "$net" | head -n 1)
    port=$(cat "$work/mysql/port")
    password=$(config_value "$work/config.cfg" USER_PWD) || password=
    db=$(config_database "$work/config.cfg") || return 1
    rm -f "$file"
    write_config "$file" "$port" "$password" "$address" "$db"
    echo "The private server is shared with $net: other workstations reach it at $address, port $port."
    echo "Each one's config.cfg, in its folder, holds what $file holds (readable by its owner only; copy it there):"
    sed '/^\[USER_PWD\]$/{n;s/.*/********/}' "$file"
}

# Sets up, starts and shares or closes the private server of the working
# directory $1 as the run command does before starting the program; $2 is
# the network to share it with from now on (as share_network prints it),
# "off" to share it no more, or empty to keep what the last run chose.
#  - Without a settings file: a new server under $1/mysql on the first free
#    port, its account norvel@127.0.0.1 with a generated password, and the
#    settings file naming it.
#  - With a settings file naming that server: the server started when it is
#    not running, on its port or the next free one, which the file then gets.
#  - With one naming any other server: nothing is started or written.
prepare_private_server() {
    local work=$1 share=${2:-} server=$1/mysql port password restart=
    if [ ! -f "$work/config.cfg" ]; then
        mkdir -p "$server"
        if ! mariadb-install-db --no-defaults --datadir="$server/data" --user="$(id -un)" \
            --auth-root-authentication-method=socket --skip-test-db >"$server/install.log" 2>&1; then
            echo "The private database server could not be set up; see $server/install.log" >&2
            return 1
        fi
        remember_share "$server" "$share"
        port=$(start_private_server "$server" "$private_server_first_port") || return 1
        password=$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9')
        create_account "$server" "$password" || return 1
        write_config "$work/config.cfg" "$port" "$password" || return 1
    elif ! names_private_server "$work"; then
        if [ -f "$server/port" ]; then
            echo "run/config.cfg names another server than the private one under run/mysql: that one is left alone." >&2
        fi
        if [ -n "$share" ]; then
            echo "Only the private server under run/mysql, named in run/config.cfg, can be shared: nothing shared." >&2
            return 1
        fi
        return 0
    else
        [ "$share" = "$(cat "$server/share" 2>/dev/null || echo off)" ] || [ -z "$share" ] || restart=1
        [ -z "$restart" ] || stop_private_server "$server"
        remember_share "$server" "$share"
        if ! server_running "$server"; then
            # The port of the last run may have been taken meanwhile.
            port=$(start_private_server "$server" "$(cat "$server/port")") || return 1
            set_config_port "$work/config.cfg" "$port" || return 1
        fi
    fi
    share_accounts "$work"
}

# Remembers under the server's folder $1 the network $2 it is shared with
# ("off": none; empty: as it was).
remember_share() {
    case $2 in
    "") ;;
    off) rm -f "$1/share" ;;
    *) echo "$2" > "$1/share" ;;
    esac
}

# Makes the accounts of the running private server of the working directory
# $1 and the other workstations' settings file follow the network remembered.
share_accounts() {
    local work=$1 server=$1/mysql net db
    if [ ! -f "$server/share" ]; then
        rm -f "$work/workstation.cfg"
        drop_network_accounts "$server"
        return
    fi
    net=$(cat "$server/share")
    db=$(config_database "$work/config.cfg") || return 1
    open_network_account "$server" "$net" "$db" || return 1
    write_workstation_config "$work" "$work/workstation.cfg" "$net"
}
