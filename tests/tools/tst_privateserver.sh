#!/usr/bin/env bash
# The private server of tools/run.sh on this computer, in folders whose path
# holds a space:
#  - it starts on the next free loopback port when its port is taken: by a
#    program listening there (seen before the start), and by one that holds
#    the port without listening yet (seen only when the server's bind fails,
#    as when two programs start at once);
#  - the program's account is made without its password on a command line,
#    and the settings file that holds it is private; a new port is written
#    into it in every form the program reads, every other byte kept;
#  - the account holds the program's rights on its database alone, also
#    after an earlier version gave it every right or the settings name
#    another database: it writes and reads no file, makes no account, drops
#    no database; a database name that is not a plain name is refused;
#  - a first run cut short is finished by the next, and a lost settings
#    file is said, nothing made over it;
#  - a pid file naming another process (as after a power cut) is neither
#    trusted nor signalled, one gone while the server runs does not hide
#    it, and a server that does not stop is said so within a bound.
# Every failure says why. The test runs in namespaces of its own where it
# can (tests/tools/namespaces.sh), so that nothing it starts outlives it.
#   tst_privateserver.sh SOURCE_DIR
set -eEuo pipefail
tools="$1/tools"
source "$tools/privateserver.sh"
# shellcheck source=tests/tools/namespaces.sh
source "$(dirname "$0")/namespaces.sh"
run_isolated "$@"

# In memory: the data are thrown away at the end.
dir=$(mktemp -d "$(data_base)/norvel private server.XXXXXX")
server="$dir/port cases"
work="$dir/run"
standins=()
cleanup() {
    local pid
    stop_private_server "$server" || true
    stop_private_server "$work/mysql" || true
    stop_private_server "$dir/cut short/mysql" || true
    for pid in "${standins[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
    rm -rf "$dir"
}
trap cleanup EXIT

fail() {
    local folder
    echo "FAIL: $*" >&2
    for folder in "$server" "$work/mysql" "$dir/cut short/mysql"; do
        [ -d "$folder/data/mysql" ] || tail -n 20 "$folder/install.log" >&2 2>/dev/null || true
        tail -n 20 "$folder/error.log" >&2 2>/dev/null || true
    done
    exit 1
}
trap 'fail "line $LINENO: \"$BASH_COMMAND\" ended with $?"' ERR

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

install_private_server "$server" || fail "the server could not be set up in '$server'"
for mode in listen bind; do
    # Ports far from 3306, whatever the machine runs there; a new range for
    # each case, away from the ports the case before used.
    standin=
    for _ in 1 2 3 4 5; do
        from=$((20000 + RANDOM % 30000))
        first=$(first_free_port "$from")
        take_port "$first" "$mode" && break
    done
    [ -n "$standin" ] || fail "$mode: no port for the stand-in"
    port=$(start_private_server "$server" "$from") || fail "$mode: no start"
    [ "$port" -gt "$first" ] || fail "$mode: started on $port, the stand-in's port is $first"
    listening=$(root_sql "$server" -e "SELECT @@port")
    [ "$listening" = "$port" ] || fail "$mode: the server listens on $listening, not $port"
    echo "$mode: port $first taken, server on $port"
    stop_private_server "$server" || fail "$mode: the server did not stop"
    release_port
done

# The program's account: its password reaches the server on the client's
# standard input, never on the client's command line, which every local
# user can read while it runs. A recorder stands in front of the real
# client and keeps the arguments it was given.
port=$(start_private_server "$server" $((20000 + RANDOM % 30000))) || fail "account: no start"
password="Pr0va'Norvel\\9"
mkdir "$dir/recorder"
printf '#!/bin/sh\nprintf "%%s\\n" "$*" >> "%s/client.args"\nexec %s "$@"\n' "$dir" "$(command -v mariadb)" \
    > "$dir/recorder/mariadb"
chmod +x "$dir/recorder/mariadb"
PATH="$dir/recorder:$PATH" create_account "$server" "$password" || fail "account: not created"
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
stop_private_server "$server" || fail "account: the server did not stop"

# The settings file is private from the moment it exists, whatever the umask.
(
    umask 022
    write_config "$dir/config.cfg" 3306 "$password" 127.0.0.1 norvel
)
[ "$(stat -c %a "$dir/config.cfg")" = 600 ] || fail "settings file mode $(stat -c %a "$dir/config.cfg")"
[ "$(cat "$dir/config.cfg")" = "$(printf '[SERVER_ADDR]\n127.0.0.1\n[SERVER_PORT]\n3306\n[USER_LOG]\nnorvel\n[USER_PWD]\n%s\n[DB_NAME]\nnorvel' "$password")" ] ||
    fail "settings file: $(cat "$dir/config.cfg")"

# A new port goes wherever the program reads it: after [SERVER_PORT] or
# SERVER_PORT, read in pairs of lines (so never after a password that reads
# like a key), the last one counting; line ends, a byte-order mark, a last
# line without its end and the file's mode stay as they were.
while IFS='|' read -r mode form; do
    # shellcheck disable=SC2059 # the cases are formats, @@ standing for the port
    printf "${form//@@/3306}" > "$dir/forms.cfg"
    chmod "$mode" "$dir/forms.cfg"
    set_config_port "$dir/forms.cfg" 3307 || fail "port in '$form': not written"
    # shellcheck disable=SC2059
    printf "${form//@@/3307}" | cmp -s - "$dir/forms.cfg" ||
        fail "port in '$form': the file reads $(od -c "$dir/forms.cfg" | head -n 5)"
    [ "$(config_value "$dir/forms.cfg" SERVER_PORT)" = 3307 ] || fail "port in '$form': read back wrong"
    [ "$(stat -c %a "$dir/forms.cfg")" = "$mode" ] || fail "port in '$form': mode $(stat -c %a "$dir/forms.cfg")"
done <<'CASES'
600|[SERVER_ADDR]\n127.0.0.1\n[SERVER_PORT]\n@@\n[USER_LOG]\nnorvel\n
600|[SERVER_ADDR]\r\n127.0.0.1\r\n[SERVER_PORT]\r\n@@\r\n[USER_LOG]\r\nnorvel\r\n
640|SERVER_ADDR\n127.0.0.1\nSERVER_PORT\n@@\nUSER_LOG\nnorvel\n
600|\xef\xbb\xbfSERVER_PORT\r\n@@\r\nSERVER_ADDR\r\n127.0.0.1\r\n
600|[SERVER_ADDR]\n127.0.0.1\n[USER_PWD]\n[SERVER_PORT]\n[SERVER_PORT]\n@@
600|[SERVER_PORT]\n@@\n[SERVER_ADDR]\n127.0.0.1\nSERVER_PORT\n@@\n
CASES
echo "settings file: private, the port written in every form the program reads"

# The run command's server: the program's account as a workstation uses it,
# with the password of the settings file.
as_program() {
    program_of "$work" "$@"
}

# The same, with the settings file of the working directory $1.
program_of() {
    (
        umask 077
        printf '[client]\nuser=norvel\npassword="%s"\nhost=127.0.0.1\nport=%s\n' \
            "$(config_value "$1/config.cfg" USER_PWD)" "$(config_value "$1/config.cfg" SERVER_PORT)" \
            > "$dir/program.cnf"
    )
    timeout 60 mariadb --defaults-file="$dir/program.cnf" --connect-timeout=30 -N "${@:2}"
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

# Ports far from 3306, whatever the machine runs there.
# shellcheck disable=SC2034 # read by prepare_private_server
private_server_first_port=$((20000 + RANDOM % 30000))
out=$(prepare_private_server "$work") || fail "first run"
names_private_server "$work" || fail "the first run's settings file does not name its server: $(cat "$work/config.cfg")"
port=$(cat "$work/mysql/port")
[ "$out" = "The private server answers this computer alone: 127.0.0.1, port $port." ] || fail "first run said: $out"
as_program -e "CREATE DATABASE norvel; CREATE TABLE norvel.prova (n INT) ENGINE=InnoDB;
    ALTER TABLE norvel.prova ADD KEY n (n); LOCK TABLES norvel.prova WRITE; INSERT INTO norvel.prova VALUES (1);
    UNLOCK TABLES" || fail "the program's account cannot use its database"
check_rights norvel "first run"
check_refused "first run"
[ "$(root_sql "$work/mysql" -e "SELECT @@secure_file_priv")" = "$work/mysql/no-files/" ] ||
    fail "the server's folder for files: $(root_sql "$work/mysql" -e "SELECT @@secure_file_priv")"
[ "$(stat -c %a "$work/mysql/no-files")" = 500 ] || fail "the server's folder for files is open"
[ -z "$(ls -A "$work/mysql/no-files")" ] || fail "the server's folder for files holds $(ls -A "$work/mysql/no-files")"
echo "first run: the program's rights on its database alone, no file written or read, no account made"

# An account of an earlier version, with every right, or one given a right
# of any kind besides the program's: the next run narrows it.
while IFS='|' read -r what grant; do
    before=$(as_program -e "SHOW GRANTS")
    root_sql "$work/mysql" -e "$grant"
    [ "$(as_program -e "SHOW GRANTS")" != "$before" ] || fail "$what: not given"
    prepare_private_server "$work" >/dev/null || fail "run after $what"
    check_rights norvel "after $what"
    check_refused "after $what"
done <<'GRANTS'
an earlier version|GRANT ALL ON *.* TO 'norvel'@'127.0.0.1' WITH GRANT OPTION; GRANT SELECT ON mysql.user TO 'norvel'@'127.0.0.1'
a table's right|GRANT SELECT ON mysql.user TO 'norvel'@'127.0.0.1'
a column's right|GRANT SELECT (User) ON mysql.user TO 'norvel'@'127.0.0.1'
another database's right|GRANT SELECT ON mysql.* TO 'norvel'@'127.0.0.1'
a right on the server|GRANT PROCESS ON *.* TO 'norvel'@'127.0.0.1'
the right to grant|GRANT SELECT ON norvel.* TO 'norvel'@'127.0.0.1' WITH GRANT OPTION
GRANTS
echo "rights besides the program's: the account narrowed"

# Another database named in the settings file: the rights follow it, the
# "_" of its name matching itself alone; a name that is not a plain name is
# refused, the rights left as they were.
sed -i 's/^norvel$/negozio_2/' "$work/config.cfg"
[ "$(config_value "$work/config.cfg" DB_NAME)" = negozio_2 ] || fail "DB_NAME not set: $(cat "$work/config.cfg")"
prepare_private_server "$work" >/dev/null || fail "run naming negozio_2"
check_rights 'negozio\\_2' "negozio_2"
as_program -e "CREATE DATABASE negozio_2" || fail "negozio_2 cannot be made"
! as_program -e "CREATE DATABASE negozioX2" 2>/dev/null || fail "negozioX2 was made: '_' taken for any character"
cp "$work/config.cfg" "$dir/good.cfg"
while read -r name; do
    sed -i "s/^negozio_2\$/$name/" "$work/config.cfg"
    [ "$(config_value "$work/config.cfg" DB_NAME)" = "$name" ] || fail "DB_NAME not set: $(cat "$work/config.cfg")"
    rc=0
    prepare_private_server "$work" >/dev/null 2>"$dir/err" || rc=$?
    [ "$rc" -ne 0 ] || fail "database '$name' accepted"
    grep -q "is not a plain name" "$dir/err" || fail "database '$name': $(cat "$dir/err")"
    check_rights 'negozio\\_2' "database '$name'"
    cp "$dir/good.cfg" "$work/config.cfg"
done <<'NAMES'
nor%
negozio`.* TO 'norvel'@'127.0.0.1'; GRANT ALL ON *.* TO 'norvel'@'127.0.0.1'; -- 
negozio-2
NAMES
sed -i 's/^negozio_2$/norvel/' "$work/config.cfg"
prepare_private_server "$work" >/dev/null || fail "run naming norvel again"
check_rights norvel "norvel again"
echo "another database: the rights follow it; names that are not plain refused"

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

# A first run cut short once the server's data were made: the next run
# finishes the set-up. The settings file of a set-up server lost: a run
# says so and makes no other account or settings file.
cut="$dir/cut short"
install_private_server "$cut/mysql" || fail "cut short: no data made"
out=$(prepare_private_server "$cut") || fail "cut short: the next run failed"
names_private_server "$cut" || fail "cut short: the settings file does not name the server: $(cat "$cut/config.cfg")"
grep -qF "answers this computer alone" <<< "$out" || fail "cut short: said $out"
mv "$cut/config.cfg" "$dir/cut.cfg"
rc=0
prepare_private_server "$cut" >/dev/null 2>"$dir/err" || rc=$?
[ "$rc" -ne 0 ] || fail "settings file lost: the run went on"
grep -qF "run/config.cfg is gone" "$dir/err" || fail "settings file lost: said $(cat "$dir/err")"
[ ! -e "$cut/config.cfg" ] || fail "settings file lost: a new one written"
mv "$dir/cut.cfg" "$cut/config.cfg"
prepare_private_server "$cut" >/dev/null || fail "settings file put back: the run failed"
stop_private_server "$cut/mysql" || fail "cut short: the server did not stop"
echo "a set-up cut short is finished by the next run; a settings file lost is said"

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
# Runs the tools' function $1 with the arguments that follow, its start
# bound 15 s, given 120 s to end; fails the test when it does not, and when
# it ends with 0.
bounded() {
    local began=$SECONDS
    rc=0
    timeout -k 5 120 bash -c 'source "$0"; server_start_bound=15; "$@"' "$tools/privateserver.sh" "$@" \
        >"$dir/out" 2>"$dir/err" || rc=$?
    [ $((SECONDS - began)) -lt 120 ] || fail "frozen, $1: no end within 120 s"
    [ "$rc" -ne 0 ] || fail "frozen, $1: status 0"
}
bounded root_sql "$work/mysql" -e "SELECT 1"
grep -qF "$named did not answer within 10 s." "$dir/err" || fail "frozen statement: said $(cat "$dir/err")"
bounded prepare_private_server "$work"
grep -qF "$named does not answer yet (after a power cut it first recovers its data): waited 1" "$dir/err" ||
    fail "frozen run: the wait not said: $(cat "$dir/err")"
grep -qF "$named did not answer within 15 s." "$dir/err" || fail "frozen run: said $(cat "$dir/err")"
kill -CONT "$pid"
echo "a server that does not answer: a statement and a run end at their bounds, saying so"

# Runs prepare_private_server on the working directory $1 in a process of
# its own, killed as by a power cut when it calls the function $2 for the
# $3rd time, before that call does anything; $4 "gone" when the server goes
# with it.
cut_run() {
    {
        (
            run=$BASHPID
            calls=0
            eval "uncut_$2() $(declare -f "$2" | tail -n +2)"
            eval "$2() { calls=\$((calls + 1)); [ \"\$calls\" -lt $3 ] || kill -KILL $run; uncut_$2 \"\$@\"; }"
            prepare_private_server "$1"
        ) >/dev/null 2>&1 || true
    } 2>/dev/null
    [ "$4" != gone ] || stop_private_server "$1/mysql" || fail "$2 $3 $4: the server did not stop"
}

# The run after a cut one serves the shop: its settings file names the
# server as it answers, and the program's account logs in with it.
served_after() {
    local work=$1 port
    out=$(prepare_private_server "$work") || fail "$2: the next run failed"
    names_private_server "$work" || fail "$2: run/config.cfg names another server: $(cat "$work/config.cfg")"
    port=$(config_value "$work/config.cfg" SERVER_PORT)
    [ "$(root_sql "$work/mysql" -e "SELECT @@port")" = "$port" ] || fail "$2: the server is not on port $port"
    [ "$out" = "The private server answers this computer alone: 127.0.0.1, port $port." ] || fail "$2: said $out"
    [ "$(program_of "$work" -e "SELECT CURRENT_USER()")" = "norvel@127.0.0.1" ] ||
        fail "$2: the program's account does not log in"
}

# A first run cut at any point after its server started.
fresh="$dir/cut run"
while read -r at nth server; do
    stop_private_server "$fresh/mysql" || fail "first run cut: the server before did not stop"
    rm -rf "$fresh"
    cut_run "$fresh" "$at" "$nth" "$server"
    [ ! -f "$fresh/config.cfg" ] || [ "$at" = create_account ] || fail "first run cut at $at: a settings file"
    served_after "$fresh" "first run cut at $at $nth, the server $server"
done <<'CUTS'
record_port 1 running
record_port 1 gone
write_config 1 running
create_account 1 running
create_account 1 gone
CUTS
stop_private_server "$fresh/mysql" || fail "first run cut: the server did not stop"
echo "a first run cut at any point: the next run serves the shop"

# A run cut while it moves the server to another port: its port taken while
# it was stopped, the server starts on the next one.
while read -r at nth server; do
    stop_private_server "$work/mysql" || fail "port moved: the server did not stop"
    standin=
    take_port "$(recorded_port "$work/mysql")" listen || fail "port moved: the port cannot be taken"
    cut_run "$work" "$at" "$nth" "$server"
    served_after "$work" "port moved, run cut at $at $nth, the server $server"
    release_port
done <<'CUTS'
record_port 1 running
write_file 1 running
set_config_port 1 running
set_config_port 1 gone
write_file 2 running
write_file 2 gone
CUTS
echo "a run cut while the port moves: the next run serves the shop on the port it has"
echo "PASS"
