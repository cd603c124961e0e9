#!/usr/bin/env bash
# The private server of tools/run.sh starts on the next free loopback port
# when its port is taken: by a program listening there (seen before the
# start), and by one that holds the port without listening yet (seen only
# when the server's bind fails, as when two programs start at once). The
# program's account is made without its password on a command line, and the
# settings file that holds it is private.
#   tst_privateserver.sh SOURCE_DIR
set -euo pipefail
source "$1/tools/privateserver.sh"

# In memory where there is one: the data are thrown away at the end.
base=/tmp
[ -d /dev/shm ] && [ -w /dev/shm ] && base=/dev/shm
dir=$(mktemp -d "$base/norvel-runserver.XXXXXX")
standin=
cleanup() {
    stop_private_server "$dir"
    [ -z "$standin" ] || kill "$standin" 2>/dev/null || true
    rm -rf "$dir"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    tail -n 20 "$dir/install.log" "$dir/error.log" >&2 2>/dev/null || true
    exit 1
}

# A stand-in holding 127.0.0.1:$1; $2 = listen or bind (bound, not listening).
# Fails when the port cannot be had (a port that another run just left can
# still be in TIME_WAIT).
take_port() {
    perl -MSocket -e '
        socket(my $s, PF_INET, SOCK_STREAM, 0) or die "socket: $!";
        bind($s, pack_sockaddr_in($ARGV[0], inet_aton("127.0.0.1"))) or die "bind: $!";
        listen($s, 5) or die "listen: $!" if $ARGV[1] eq "listen";
        $| = 1; print "ready\n"; sleep 600;' "$1" "$2" > "$dir/standin.out" &
    standin=$!
    until grep -q ready "$dir/standin.out"; do
        kill -0 "$standin" 2>/dev/null || { standin=; return 1; }
        sleep 0.05
    done
}

release_port() {
    kill "$standin"
    wait "$standin" 2>/dev/null || true
    standin=
}

mariadb-install-db --no-defaults --datadir="$dir/data" --user="$(id -un)" \
    --auth-root-authentication-method=socket --skip-test-db >"$dir/install.log" 2>&1

for mode in listen bind; do
    # Ports far from 3306, whatever the machine runs there; a new range for
    # each case, away from the ports the case before used.
    for _ in 1 2 3 4 5; do
        from=$((20000 + RANDOM % 30000))
        first=$(first_free_port "$from")
        take_port "$first" "$mode" && break
    done
    [ -n "$standin" ] || fail "$mode: no port for the stand-in"
    port=$(start_private_server "$dir" "$from") || fail "$mode: no start"
    [ "$port" -gt "$first" ] || fail "$mode: started on $port, the stand-in's port is $first"
    [ "$(cat "$dir/port")" = "$port" ] || fail "$mode: port file $(cat "$dir/port") instead of $port"
    listening=$(root_sql "$dir" -e "SELECT @@port")
    [ "$listening" = "$port" ] || fail "$mode: the server listens on $listening, not $port"
    echo "$mode: port $first taken, server on $port"
    stop_private_server "$dir"
    release_port
done

# The program's account: its password reaches the server on the client's
# standard input, never on the client's command line, which every local
# user can read while it runs. A recorder stands in front of the real
# client and keeps the arguments it was given.
port=$(start_private_server "$dir" $((20000 + RANDOM % 30000))) || fail "account: no start"
password="Pr0va'Norvel\\9"
mariadb() {
    printf '%s\n' "$*" >> "$dir/client.args"
    command mariadb "$@"
}
create_account "$dir" "$password" || fail "account: not created"
unset -f mariadb
[ -s "$dir/client.args" ] || fail "account: the client was not run"
! grep -qF "Pr0va" "$dir/client.args" || fail "account: password on the command line: $(cat "$dir/client.args")"
(
    umask 077
    printf '[client]\nuser=norvel\npassword="%s"\nhost=127.0.0.1\nport=%s\n' "${password//\\/\\\\}" "$port" \
        > "$dir/client.cnf"
)
who=$(mariadb --defaults-file="$dir/client.cnf" -N -e "SELECT CURRENT_USER()") || fail "account: login refused"
[ "$who" = "norvel@127.0.0.1" ] || fail "account: logged in as $who"
echo "account: created through standard input"

stop_private_server "$dir"

# The settings file is private from the moment it exists, whatever the umask.
(
    umask 022
    write_config "$dir/config.cfg" 3306 "$password"
)
[ "$(stat -c %a "$dir/config.cfg")" = 600 ] || fail "settings file mode $(stat -c %a "$dir/config.cfg")"
[ "$(cat "$dir/config.cfg")" = "$(printf '[SERVER_ADDR]\n127.0.0.1\n[SERVER_PORT]\n3306\n[USER_LOG]\nnorvel\n[USER_PWD]\n%s\n[DB_NAME]\nnorvel' "$password")" ] ||
    fail "settings file: $(cat "$dir/config.cfg")"
set_config_port "$dir/config.cfg" 3307
[ "$(stat -c %a "$dir/config.cfg")" = 600 ] || fail "settings file mode after the new port $(stat -c %a "$dir/config.cfg")"

printf '[SERVER_ADDR]\n127.0.0.1\n[SERVER_PORT]\n3306\n[USER_LOG]\nnorvel\n' > "$dir/config.cfg"
set_config_port "$dir/config.cfg" 3307
[ "$(cat "$dir/config.cfg")" = "$(printf '[SERVER_ADDR]\n127.0.0.1\n[SERVER_PORT]\n3307\n[USER_LOG]\nnorvel')" ] ||
    fail "settings file: $(cat "$dir/config.cfg")"
echo "PASS"
