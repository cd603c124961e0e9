# shellcheck shell=bash
# What the tests of the private server of tools/run.sh share: sourced by
# each, whose arguments are the checkout and the case (tests/tools/cases.sh),
# which first calls run_isolated "$@" and then, in each case, begin_test.
# Every failure says why. The cases run in namespaces of their own where
# they can (tests/tools/namespaces.sh), so that nothing they start outlives
# them; their folders' paths hold a space. A case that needs a server set up
# but does not check its install starts from those made once for the run
# (copy_template, install_from_template).
tools="$1/tools"
# shellcheck source=tools/privateserver.sh
source "$tools/privateserver.sh"
# shellcheck source=tests/tools/namespaces.sh
source "${0%/*}/namespaces.sh"
# shellcheck source=tests/tools/cases.sh
source "${0%/*}/cases.sh"

# Makes the test's folder, in memory (the data are thrown away at the end),
# by its real path: $server for servers of their own, $work for the run
# command's working directory; everything started there is stopped at the
# end, also when the case is killed (guard_folder). A new server's first
# port is the first of the case's own (take_ports).
begin_test() {
    dir=$(mktemp -d "$(data_base)/norvel private server.XXXXXX")
    dir=$(realpath -e "$dir")
    server="$dir/port cases"
    work="$dir/run"
    standins=()
    trap cleanup EXIT
    trap 'fail "line $LINENO: \"$BASH_COMMAND\" ended with $?"' ERR
    take_ports || exit 1
    guard_folder "$dir" remove
    # shellcheck disable=SC2034 # read by prepare_private_server
    private_server_first_port=$case_ports
}

# The servers the test may have started.
test_servers() {
    printf '%s\n' "$server" "$work/mysql" "$dir/cut short/mysql" "$dir/cut run/mysql" "$dir/killed group/mysql" \
        "$dir/hung up/mysql" "$dir/killed alone/mysql"
}

cleanup() {
    local pid folder
    while read -r folder; do
        [ -e "$folder" ] || continue
        if pid=$(server_pid "$folder"); then
            kill -CONT "$pid" 2>/dev/null || true
        fi
        stop_private_server "$folder" || true
    done < <(test_servers)
    for pid in "${standins[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
    rm -rf "$dir"
}

fail() {
    local folder
    echo "FAIL: $*" >&2
    while read -r folder; do
        [ -d "$folder/data/mysql" ] || tail -n 20 "$folder/install.log" >&2 2>/dev/null || true
        tail -n 20 "$folder/error.log" >&2 2>/dev/null || true
    done < <(test_servers)
    exit 1
}

# A stand-in holding 127.0.0.1:$1; $2 = listen or bind (bound, not listening).
# Fails when the port cannot be had (a port that another run just left can
# still be in TIME_WAIT, which only a listening stand-in may bind over).
take_port() {
    perl -MSocket -e '
        socket(my $s, PF_INET, SOCK_STREAM, 0) or die "socket: $!";
        setsockopt($s, SOL_SOCKET, SO_REUSEADDR, 1) or die "reuse: $!" if $ARGV[1] eq "listen";
        bind($s, pack_sockaddr_in($ARGV[0], inet_aton("127.0.0.1"))) or die "bind: $!";
        listen($s, 5) or die "listen: $!" if $ARGV[1] eq "listen";
        $| = 1; print "ready\n"; sleep 600;' "$1" "$2" > "$dir/standin.out" &
    standin=$!
    standins+=("$standin")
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

# The run command's server: the program's account as a workstation uses it,
# with the password of the settings file.
as_program() {
    program_of "$work" "$@"
}

# The same, with the settings file of the working directory $1; its client
# settings in a file of its own, so that runs side by side can log in. It
# ends within 60 s; one that holds a session for the test, given
# client_bound=0, ends only when the test ends it (or its namespaces go).
program_of() {
    local cnf rc=0 password
    cnf=$(mktemp "$dir/program.XXXXXX")
    read_config_value "$1/config.cfg" USER_PWD || true
    password=$config_read
    read_config_value "$1/config.cfg" SERVER_PORT || true
    printf '[client]\nuser=norvel\npassword="%s"\nhost=127.0.0.1\nport=%s\n' "$password" "$config_read" > "$cnf"
    timeout "${client_bound:-60}" mariadb --defaults-file="$cnf" --connect-timeout=30 -N "${@:2}" || rc=$?
    rm -f "$cnf"
    return "$rc"
}

# The account's rights: its own grants hold nothing on the server as a
# whole, and everything it holds is on the database $1 (as the server
# names it), without DROP or the right to grant.
check_rights() {
    local grants
    grants=$(as_program --raw -e "SHOW GRANTS") || fail "$2: no login with the settings file's password"
    [ "$(grep -c . <<< "$grants")" -eq 2 ] || fail "$2: grants $grants"
    grep -q "^GRANT USAGE ON \*\.\* TO \`norvel\`@\`127.0.0.1\`" <<< "$grants" || fail "$2: grants $grants"
    ! grep -v '^GRANT USAGE ' <<< "$grants" | grep -q 'ON \*\.\*' || fail "$2: rights on the whole server: $grants"
    grep -q "^GRANT [A-Z ,]* ON \`$1\`\.\* TO \`norvel\`@\`127.0.0.1\`$" <<< "$grants" || fail "$2: grants $grants"
    ! grep -qE 'DROP|ALL PRIVILEGES|GRANT OPTION' <<< "$grants" || fail "$2: grants $grants"
}

# What the account is refused: files, accounts, the server's own tables, a
# database dropped; $1 says when.
check_refused() {
    local sql
    while read -r sql; do
        ! as_program -e "$sql" >/dev/null 2>"$dir/err" || fail "$1: '$sql' done"
        grep -qE "ERROR (1227|1142|1044|1045)" "$dir/err" || fail "$1: '$sql': $(cat "$dir/err")"
    done <<SQL
SELECT 1 INTO OUTFILE '$dir/outfile'
LOAD DATA INFILE '/etc/hostname' INTO TABLE norvel.prova
CREATE USER 'x'@'%' IDENTIFIED BY 'x'
UPDATE mysql.global_priv SET Priv='{}' WHERE User='norvel'
DROP DATABASE norvel
SQL
    [ ! -e "$dir/outfile" ] || fail "$1: a file was written"
    [ "$(as_program -e "SELECT LOAD_FILE('/etc/hostname') IS NULL")" = 1 ] || fail "$1: a file was read"
}

# Stand-ins for a process that a pid file left from before a power cut
# names: a program, a mariadbd of another folder, a program given this
# folder's data. Each blocks SIGTERM, so that one sent shows as pending.
standin_process() {
    local name=$1
    shift
    exec -a "$name" perl -MPOSIX -e 'sigprocmask(SIG_BLOCK, POSIX::SigSet->new(SIGTERM, SIGINT, SIGHUP));
        $| = 1; print "ready\n"; sleep 600 while 1;' -- "$@"
}
signals_pending() {
    awk '$1 == "SigPnd:" || $1 == "ShdPnd:" { if ($2 !~ /^0+$/) found = 1 } END { exit !found }' "/proc/$1/status"
}

# Runs the tools' function $1 with the arguments that follow, its start
# bound 15 s, given 120 s to end; fails the test when it does not, and when
# it ends with 0.
bounded() {
    local began=$SECONDS
    rc=0
    # shellcheck disable=SC2016 # expanded by the function's shell
    timeout -k 5 120 bash -c 'source "$0"; server_start_bound=15; "$@"' "$tools/privateserver.sh" "$@" \
        >"$dir/out" 2>"$dir/err" || rc=$?
    [ $((SECONDS - began)) -lt 120 ] || fail "frozen, $1: no end within 120 s"
    [ "$rc" -ne 0 ] || fail "frozen, $1: status 0"
}

# Runs prepare_private_server on the working directory $1 in a process of
# its own, killed as by a power cut when it calls the function $2 for the
# $3rd time, before that call does anything; $4 "gone" when the server goes
# with it.
cut_run() {
    {
        (
            run=$BASHPID
            # shellcheck disable=SC2034 # counted by the function defined below
            calls=0
            eval "uncut_$2() $(declare -f "$2" | tail -n +2)"
            eval "$2() { calls=\$((calls + 1)); [ \"\$calls\" -lt $3 ] || kill -KILL $run; uncut_$2 \"\$@\"; }"
            prepare_private_server "$1"
        ) >/dev/null 2>&1 || true
    } 2>/dev/null
    [ "$4" != gone ] || stop_private_server "$1/mysql" || fail "$2 $3 $4: the server did not stop"
}

# The run after a cut one serves the shop: its settings file names the
# server as it answers, and the program's account logs in with it; what it
# said on its standard error is in $dir/said.
served_after() {
    out=$(prepare_private_server "$1" 2>"$dir/said") || fail "$2: the next run failed: $(cat "$dir/said")"
    serves "$1" "$2" "$out"
}

# The working directory $1 serves the shop after a run that printed $3 on
# its standard output; $2 says when.
serves() {
    local work=$1 port
    names_private_server "$work" || fail "$2: run/config.cfg names another server: $(cat "$work/config.cfg")"
    port=$(config_value "$work/config.cfg" SERVER_PORT)
    [ "$(root_sql "$work/mysql" -e "SELECT @@port")" = "$port" ] || fail "$2: the server is not on port $port"
    [ "$3" = "The private server answers this computer alone: 127.0.0.1, port $port." ] || fail "$2: said $3"
    [ "$(program_of "$work" -e "SELECT CURRENT_USER()")" = "norvel@127.0.0.1" ] ||
        fail "$2: the program's account does not log in"
}
