#!/usr/bin/env bash
# The run command's private server and the settings file it is given, each
# case from the private server as the tools' first run leaves it, made once
# for the run, or from that first run (tests/tools/privatecases.sh):
#  - networks: --share NETWORK takes only an IPv4 network of computers, cut
#    to its own address;
#  - another_server: the first run's settings file names the server it left
#    running; a settings file naming another server (another address, this
#    computer on another port, or as "localhost" or "::1", which do not
#    reach the private server) is left byte for byte, and the private server
#    is not started for it, nor shared.
# The cases on the network each have another computer of their own (a
# network namespace on a veth pair): this computer at 10.251.7.1 in
# 10.251.7.0/24, the other workstation at 10.251.7.2; both also in
# 10.252.7.0/24, with which the server is shared only to show that the
# addresses of the network before are forgotten:
#  - not_shared: never before it is shared: the workstation is refused;
#  - shared: shared with a network, the server answers the program's account
#    from an address of that network (the run says which, and names the
#    workstations' settings file, private, without the password), with the
#    password of run/config.cfg and the program's rights on its database
#    only, never from any host ('%'), and listens on this computer's
#    addresses in that network alone;
#  - network_not_here: a network in which this computer has no address
#    changes nothing, the workstation's session going on;
#  - stopped_run_again: still shared after a stop and a plain run;
#  - new_address: a plain run follows this computer's address when it
#    changes;
#  - address_lost: without one, the server answers this computer alone and
#    no workstation file is written; it is not started again for that, goes
#    on listening on the address, also when started without it, and answers
#    the workstation there as soon as it is back, with no other run;
#  - another_network: the addresses listened on are forgotten with the
#    network;
#  - share_off: once sharing is given up, the workstation is refused, also
#    after a plain run;
#  - share_off_another_server: --share off closes the share also while
#    run/config.cfg names another server;
#  - damaged_share: a share file that holds no network (empty, cut short,
#    ...) shares nothing, opens no account and drops any left, '%' too,
#    said plainly whether tools/server.sh finds the server running or
#    starts it; --share with the network then shares it again.
# Each case runs in namespaces of its own (tests/tools/namespaces.sh); those
# on the network are skipped where they cannot be made.
#   tst_runshare.sh SOURCE_DIR CASE
set -eEuo pipefail
# shellcheck source=tests/tools/privatecases.sh
source "${0%/*}/privatecases.sh"
run_isolated "$@"

# The one server the cases start: the run command's, stopped at the end.
test_servers() {
    printf '%s\n' "$work/mysql"
}

# The network the server is shared with, and the account it opens there.
net=10.251.7.0/24
account="norvel@10.251.7.0/255.255.255.0"
grantee="''norvel''@''10.251.7.0/255.255.255.0''"

# What the first run in $work left: its settings file kept as $dir/own.cfg,
# its server's port in $port, the account's password in $password.
server_of_first_run() {
    cp "$work/config.cfg" "$dir/own.cfg"
    port=$(cat "$work/mysql/port")
    password=$(config_value "$work/config.cfg" USER_PWD)
}

# Begins a case on the network (skipped where namespaces cannot be made):
# the case's folder, this computer at $1 in $net and at 10.252.7.1, the other
# workstation ($ws) at 10.251.7.2 and 10.252.7.2 on a veth pair.
begin_network() {
    skip_unless_isolated "the cases on the network"
    begin_test
    ws=$(other_computer) || fail "no namespace for the other workstation"
    veth_to "$ws" nvs nvp 10.251.7.2/24 || fail "no veth pair"
    on_other "$ws" ip addr add 10.252.7.2/24 dev nvp
    ip addr add "$1/24" dev nvs
    ip addr add 10.252.7.1/24 dev nvs
}

# Begins a case on the network, this computer at $1 (10.251.7.1 when not
# given), with the private server as the tools' first run leaves it, shared
# with $net by a run; the workstation's client settings written.
begin_shared() {
    begin_network "${1:-10.251.7.1}"
    copy_first_run
    prepare_private_server "$work" "$net" >/dev/null || fail "--share $net"
}

# The private server as the tools' first run leaves it (stopped), copied
# into the case's working directory (server_of_first_run), and the other
# workstation's client settings.
copy_first_run() {
    copy_template first-run "$work"
    server_of_first_run
    workstation_client
}

# The other workstation's client settings: the account of the workstations'
# settings file and the password of run/config.cfg, in a file of the owner's
# only.
workstation_client() {
    (
        umask 077
        printf '[client]\nuser=norvel\npassword="%s"\n' "${password//\\/\\\\}" > "$dir/client.cnf"
    )
}

# The client of the other workstation (workstation_client) on this
# computer's address $1, the arguments that follow its own. It ends within
# 60 s; one that holds a session for the test, given client_bound=0, ends
# only when the test ends it (or its namespaces go).
workstation_on() {
    local port
    read -r port < "$work/mysql/port"
    on_other "$ws" timeout "${client_bound:-60}" mariadb --defaults-file="$dir/client.cnf" --connect-timeout=20 \
        -h "$1" -P "$port" -N "${@:2}"
}

# Runs the statements $2 from the other workstation on this computer's
# address $1.
from_workstation() {
    workstation_on "$1" -e "$2"
}

# The other workstation cannot reach the server on this computer's address $1.
refused() {
    if from_workstation "$1" "SELECT 1" >/dev/null 2>"$dir/err"; then
        fail "$2: the workstation connected to $1"
    fi
    grep -q "Can't connect" "$dir/err" || fail "$2: $1: $(cat "$dir/err")"
}

root() { root_sql "$work/mysql" -e "$1"; }

# The addresses the server listens on are $1.
listens_on() {
    local now
    now=$(root "SELECT @@bind_address") || fail "$2: the server does not answer"
    [ "$now" = "$1" ] || fail "$2: the server listens on $now, not $1"
}

# Shared: the workstation's settings file names this computer's address $2
# and the server's port, and the workstation uses the program's database
# there with the program's rights alone; the server listens on 127.0.0.1 and
# that address, never on 10.252.7.1.
check_shared() {
    local who answer anyhost global schemas rights
    [ "$(config_value "$work/workstation.cfg" SERVER_ADDR)" = "$2" ] ||
        fail "$1: workstation settings: $(cat "$work/workstation.cfg")"
    [ "$(config_value "$work/workstation.cfg" SERVER_PORT)" = "$(cat "$work/mysql/port")" ] ||
        fail "$1: workstation settings port"
    [ "$(config_value "$work/workstation.cfg" USER_PWD)" = "$password" ] || fail "$1: workstation settings password"
    listens_on "127.0.0.1,$2" "$1"
    refused 10.252.7.1 "$1"
    who=$(from_workstation "$2" "SELECT CURRENT_USER()") || fail "$1: the workstation was refused"
    [ "$who" = "$account" ] || fail "$1: logged in as $who"
    [ "$(from_workstation "$2" "CREATE DATABASE IF NOT EXISTS norvel; CREATE TABLE IF NOT EXISTS norvel.prova (n INT) ENGINE=InnoDB;
        LOCK TABLES norvel.prova WRITE; INSERT INTO norvel.prova VALUES (1); UNLOCK TABLES; SELECT COUNT(*) >= 1 FROM norvel.prova")" = 1 ] ||
        fail "$1: the program's database cannot be used"
    # Each statement refused on its own, the client going on after each.
    workstation_on "$2" --force >"$dir/out" 2>"$dir/err" <<SQL || true
CREATE DATABASE altro;
DROP DATABASE norvel;
SELECT 1 INTO OUTFILE '$dir/outfile';
CREATE USER 'x'@'%' IDENTIFIED BY 'x';
SQL
    [ "$(grep -c '^ERROR' "$dir/err")" = 4 ] ||
        fail "$1: the workstation did some of what it may not: $(cat "$dir/out" "$dir/err")"
    [ ! -e "$dir/outfile" ] || fail "$1: the workstation wrote a file"
    answer=$(root "SELECT (SELECT COUNT(*) FROM mysql.user WHERE Host='%'),
        (SELECT COUNT(*) FROM information_schema.USER_PRIVILEGES WHERE PRIVILEGE_TYPE<>'USAGE' AND GRANTEE='$grantee'),
        GROUP_CONCAT(DISTINCT TABLE_SCHEMA), GROUP_CONCAT(PRIVILEGE_TYPE ORDER BY PRIVILEGE_TYPE)
        FROM information_schema.SCHEMA_PRIVILEGES WHERE GRANTEE='$grantee'") || fail "$1: the server does not answer"
    IFS=$'\t' read -r anyhost global schemas rights <<< "$answer"
    [ "$anyhost" = 0 ] || fail "$1: an account open to any host"
    [ "$global" = 0 ] || fail "$1: global rights: $(root "SHOW GRANTS FOR 'norvel'@'10.251.7.0/255.255.255.0'")"
    [ "$schemas $rights" = "norvel ALTER,CREATE,DELETE,INSERT,LOCK TABLES,SELECT,UPDATE" ] ||
        fail "$1: rights: $(root "SHOW GRANTS FOR 'norvel'@'10.251.7.0/255.255.255.0'")"
}

# No account of the program but this computer's; $1 says when.
no_network_account() {
    [ "$(root "SELECT COUNT(*) FROM mysql.user WHERE User='norvel' AND Host<>'127.0.0.1'")" = 0 ] ||
        fail "$1: network account left"
}

# --share takes an IPv4 network of computers as address/prefix and nothing else.
case_networks() {
    begin_test
    local given expected got
    while read -r given expected; do
        got=$(share_network "$given" 2>/dev/null) || got=refused
        [ "$got" = "$expected" ] || fail "network '$given': $got instead of $expected"
    done <<'CASES'
192.168.1.0/24 192.168.1.0/24
192.168.1.77/24 192.168.1.0/24
192.168.5.9/20 192.168.0.0/20
10.20.30.40/32 10.20.30.40/32
010.1.2.3/8 10.0.0.0/8
223.1.2.0/24 223.1.2.0/24
192.168.1.0 refused
192.168.1.0/7 refused
192.168.1.0/33 refused
256.1.1.0/24 refused
0.0.0.0/8 refused
127.0.0.0/8 refused
224.0.0.0/8 refused
239.255.0.0/16 refused
240.0.0.0/8 refused
255.255.255.255/32 refused
192.168.1.0/24,10.0.0.0/8 refused
192.168.1.0/24'; refused
::1/128 refused
off refused
CASES
    [ "$(share_host 192.168.0.0/20)" = 192.168.0.0/255.255.240.0 ] || fail "host part $(share_host 192.168.0.0/20)"
}

# The first run sets up the server and the settings file naming it. Then,
# the server stopped, a settings file naming another server: a plain run and
# a run with --share leave it and the private server alone.
case_another_server() {
    begin_test
    # shellcheck disable=SC2119 # the install made once for the run
    install_from_template
    prepare_private_server "$work" >/dev/null || fail "first run"
    names_private_server "$work" ||
        fail "the first run's settings file does not name its server: $(cat "$work/config.cfg")"
    server_running "$work/mysql" || fail "the first run left no server running"
    server_of_first_run
    stop_private_server "$work/mysql" || fail "the server did not stop"
    local address other share rc
    while read -r address other; do
        printf '[SERVER_ADDR]\r\n%s\r\n[SERVER_PORT]\r\n%s\r\n[USER_LOG]\r\nnegozio\r\n[USER_PWD]\r\nse;gr\\e'"'"'to\r\n' \
            "$address" "${other/PORT/$port}" > "$work/config.cfg"
        cp "$work/config.cfg" "$dir/other.cfg"
        for share in "" 10.1.0.0/24; do
            rc=0
            prepare_private_server "$work" "$share" 2>"$dir/err" || rc=$?
            cmp "$work/config.cfg" "$dir/other.cfg" || fail "$address:$other ${share:-plain}: settings file changed"
            ! server_running "$work/mysql" || fail "$address:$other ${share:-plain}: the private server was started"
            grep -q "names another server" "$dir/err" || fail "$address:$other ${share:-plain}: not said: $(cat "$dir/err")"
            [ "$(wc -l < "$dir/err")" -eq $((${#share} ? 2 : 1)) ] || fail "$address:$other: said $(cat "$dir/err")"
            if [ -n "$share" ]; then
                [ "$rc" -ne 0 ] || fail "$address:$other: shared a server the settings file does not name"
            else
                [ "$rc" -eq 0 ] || fail "$address:$other: plain run failed"
            fi
        done
        [ "$(cat "$work/mysql/port")" = "$port" ] || fail "$address:$other: the private server's port changed"
    done <<'CASES'
db.example.lan 3306
db.example.lan PORT
127.0.0.1 3306x
127.0.0.1 1
localhost 1
localhost PORT
::1 PORT
CASES
}

# Not shared: a plain run starts the server, and the workstation is refused.
case_not_shared() {
    begin_network 10.251.7.1
    copy_first_run
    prepare_private_server "$work" >/dev/null || fail "plain run"
    refused 10.251.7.1 "not shared"
}

# Shared with the network: the run says where the workstations reach the
# server and names their settings file, private, without the password;
# run/config.cfg stays as it was.
case_shared() {
    begin_network 10.251.7.1
    copy_first_run
    local out
    out=$(prepare_private_server "$work" "$net") || fail "--share $net"
    [ "$(stat -c %a "$work/workstation.cfg")" = 600 ] ||
        fail "workstation settings mode $(stat -c %a "$work/workstation.cfg")"
    ! grep -qF "$password" <<< "$out" || fail "the password was printed: $out"
    grep -qF "other workstations reach it at 10.251.7.1, port $(cat "$work/mysql/port")." <<< "$out" ||
        fail "the address and port not said: $out"
    grep -qF "$work/workstation.cfg" <<< "$out" || fail "the workstation settings file not named: $out"
    cmp "$work/config.cfg" "$dir/own.cfg" || fail "sharing changed run/config.cfg"
    check_shared "--share" 10.251.7.1
}

# A network in which this computer has no address, or no network of
# computers: refused, saying so, while the workstation keeps its session
# (held by the case for as long as it needs it); the server, its share and
# the workstations' file stay as they were.
case_network_not_here() {
    begin_shared
    local held session id pid other rc end=$((SECONDS + 60))
    mkfifo "$dir/workstation"
    client_bound=0 workstation_on 10.251.7.1 < "$dir/workstation" >/dev/null 2>&1 &
    held=$!
    exec 7> "$dir/workstation"
    session="SELECT ID FROM information_schema.PROCESSLIST WHERE User='norvel' AND Host LIKE '10.251.7.2:%'"
    until id=$(root "$session") && [ -n "$id" ]; do
        [ "$SECONDS" -lt "$end" ] || fail "the workstation's session did not begin within 60 s"
        sleep 0.1
    done
    pid=$(server_pid "$work/mysql")
    cp "$work/workstation.cfg" "$dir/workstation.cfg"
    for other in 10.99.0.0/24 224.0.0.0/8 255.255.255.255/32; do
        rc=0
        prepare_private_server "$work" "$other" >"$dir/out" 2>"$dir/err" || rc=$?
        [ "$rc" -ne 0 ] || fail "$other: accepted: $(cat "$dir/out" "$dir/err")"
        grep -qF "This computer has no address in $other" "$dir/err" || fail "$other: said $(cat "$dir/err")"
        [ "$(server_pid "$work/mysql")" = "$pid" ] || fail "$other: the server was restarted or stopped"
        [ "$(cat "$work/mysql/share")" = "$net" ] || fail "$other: remembered $(cat "$work/mysql/share")"
        cmp "$work/workstation.cfg" "$dir/workstation.cfg" || fail "$other: the workstations' file changed"
        [ "$(root "$session")" = "$id" ] || fail "$other: the workstation's session ended"
    done
    exec 7>&-
    wait "$held" || true
    check_shared "networks without an address here" 10.251.7.1
}

# Stopped and run again: still shared.
case_stopped_run_again() {
    begin_shared
    stop_private_server "$work/mysql" || fail "the server did not stop"
    prepare_private_server "$work" >/dev/null || fail "plain run after the stop"
    check_shared "stopped and run again" 10.251.7.1
    cmp "$work/config.cfg" "$dir/own.cfg" || fail "the plain run changed run/config.cfg"
}

# This computer's address changes: a plain run follows it.
case_new_address() {
    begin_shared
    local out
    ip addr del 10.251.7.1/24 dev nvs
    ip addr add 10.251.7.9/24 dev nvs
    out=$(prepare_private_server "$work") || fail "plain run on a new address"
    grep -qF "reach it at 10.251.7.9," <<< "$out" || fail "the new address not said: $out"
    check_shared "new address" 10.251.7.9
}

# The address is lost (the cable out, a lease late at boot): the server
# answers this computer alone, saying so, and no workstations' file is
# written; it is not started again for that, and goes on listening on the
# address, also once stopped and started while the address is away, so
# that it answers the workstation there as soon as the address is back,
# with no other run. A plain run on another address then follows it.
case_address_lost() {
    begin_shared 10.251.7.9
    local lost when pid rc who end
    ip addr del 10.251.7.9/24 dev nvs
    lost="It answers the other workstations at 10.251.7.9, port $(cat "$work/mysql/port"), as soon as this computer has that address again, with no other run."
    for when in "while running" "started without it"; do
        [ "$when" = "while running" ] || stop_private_server "$work/mysql" || fail "address lost: the server did not stop"
        pid=$(server_pid "$work/mysql") || pid=
        rc=0
        prepare_private_server "$work" >"$dir/out" 2>"$dir/err" || rc=$?
        [ "$rc" -eq 0 ] || fail "address lost $when: the run failed: $(cat "$dir/out" "$dir/err")"
        grep -qF "This computer has no address in $net, the network the private server is shared with: for now it answers this computer alone" \
            "$dir/err" || fail "address lost $when: said $(cat "$dir/err")"
        grep -qF "$lost" "$dir/err" || fail "address lost $when: said $(cat "$dir/err")"
        ! grep -q "reach it at\|restarts" "$dir/out" || fail "address lost $when: printed $(cat "$dir/out")"
        [ -z "$pid" ] || [ "$(server_pid "$work/mysql")" = "$pid" ] || fail "address lost $when: the server was restarted"
        [ ! -e "$work/workstation.cfg" ] || fail "address lost $when: a workstations' file: $(cat "$work/workstation.cfg")"
        listens_on 127.0.0.1,10.251.7.9 "address lost $when"
        [ "$(config_value "$work/config.cfg" SERVER_PORT)" = "$(cat "$work/mysql/port")" ] ||
            fail "address lost $when: run/config.cfg does not name the server's port"
    done
    refused 10.251.7.9 "address lost"
    pid=$(server_pid "$work/mysql")
    ip addr add 10.251.7.9/24 dev nvs
    end=$((SECONDS + 120))
    until who=$(from_workstation 10.251.7.9 "SELECT CURRENT_USER()" 2>"$dir/err"); do
        [ "$SECONDS" -lt "$end" ] || fail "address back: the workstation did not connect within 120 s: $(cat "$dir/err")"
        sleep 0.2
    done
    [ "$who" = "$account" ] || fail "address back: the workstation logged in as $who"
    [ "$(from_workstation 10.251.7.9 "CREATE DATABASE IF NOT EXISTS norvel; CREATE TABLE IF NOT EXISTS norvel.prova (n INT) ENGINE=InnoDB;
        INSERT INTO norvel.prova VALUES (9); SELECT COUNT(*) FROM norvel.prova WHERE n = 9")" -ge 1 ] ||
        fail "address back: the workstation cannot use the program's database"
    [ "$(server_pid "$work/mysql")" = "$pid" ] || fail "address back: the server was restarted"
    ip addr del 10.251.7.9/24 dev nvs
    ip addr add 10.251.7.1/24 dev nvs
    prepare_private_server "$work" >/dev/null || fail "plain run on another address"
    check_shared "another address" 10.251.7.1
}

# The addresses listened on are forgotten with the network: shared with
# another one, the server listens on this computer's address there alone.
case_another_network() {
    begin_shared
    prepare_private_server "$work" 10.252.7.0/24 >/dev/null || fail "--share 10.252.7.0/24"
    listens_on 127.0.0.1,10.252.7.1 "another network"
    [ "$(cat "$work/mysql/share-addresses")" = 10.252.7.1 ] ||
        fail "another network: remembered $(cat "$work/mysql/share-addresses")"
    prepare_private_server "$work" "$net" >/dev/null || fail "--share $net again"
    check_shared "the network again" 10.251.7.1
    [ "$(cat "$work/mysql/share-addresses")" = 10.251.7.1 ] ||
        fail "the network again: remembered $(cat "$work/mysql/share-addresses")"
}

# Sharing given up: the workstation is refused, also after a plain run.
case_share_off() {
    begin_shared
    local out
    out=$(prepare_private_server "$work" off) || fail "--share off"
    grep -qF "not shared any more" <<< "$out" || fail "--share off said $out"
    refused 10.251.7.1 "sharing given up"
    listens_on 127.0.0.1 "sharing given up"
    no_network_account "--share off"
    [ ! -e "$work/workstation.cfg" ] || fail "workstation settings left"
    [ ! -e "$work/mysql/share-addresses" ] || fail "--share off: the addresses listened on still remembered"
    prepare_private_server "$work" >/dev/null || fail "plain run after --share off"
    refused 10.251.7.1 "plain run after --share off"
}

# Shared, then run/config.cfg names another server: --share off still
# closes the share.
case_share_off_another_server() {
    begin_shared
    local out
    check_shared "shared again" 10.251.7.1
    printf '[SERVER_ADDR]\ndb.example.lan\n[SERVER_PORT]\n3306\n' > "$work/config.cfg"
    cp "$work/config.cfg" "$dir/other.cfg"
    out=$(prepare_private_server "$work" off 2>"$dir/err") || fail "--share off with another server: $(cat "$dir/err")"
    grep -qF "not shared any more" <<< "$out" || fail "--share off with another server said $out"
    cmp "$work/config.cfg" "$dir/other.cfg" || fail "--share off changed the other server's settings file"
    [ ! -e "$work/mysql/share" ] || fail "--share off with another server: still remembered"
    [ ! -e "$work/workstation.cfg" ] || fail "--share off with another server: workstations' file left"
    refused 10.251.7.1 "--share off with another server"
    cp "$dir/own.cfg" "$work/config.cfg"
    prepare_private_server "$work" >/dev/null || fail "plain run with the private server named again"
    refused 10.251.7.1 "the private server named again"
    no_network_account "--share off with another server"
}

# Share files damaged (emptied or cut short by a full disk or a power cut,
# edited by hand), a row each: what it is; how the tools meet it, the
# server running (tools/server.sh), stopped (server.sh starts it) or the
# run command's run (on the server running); and what the file holds, as
# printf's format. One server serves all the rows.
damaged_shares='empty|running stopped run|
cut short|running|10.251.7.0/
a CR at its end|stopped|10.251.7.0/24\r\n
IPv6|running|::1/128\n
two networks|running|10.251.7.0/24\n10.252.7.0/24\n
an address of the network|running|10.251.7.1/24\n
text|run|garbage\n'

# A damaged share file shares nothing, whether tools/server.sh finds the
# server running or starts it, and the run command's run goes on: the run
# says what is wrong and what to do, with no shell error, server.sh ends
# with 3 (as when the server answers this computer alone), and the server
# listens on 127.0.0.1 alone, this computer served; no account of the
# program but norvel@127.0.0.1 is left, the network's dropped, and one
# open to every host ('%', as an earlier run made from an empty file)
# dropped too. A --share with the network then shares it again, as a
# share does.
case_damaged_share() {
    begin_shared
    local what states format state damaged
    mkdir "$dir/tools"
    cp "$tools/server.sh" "$tools/privateserver.sh" "$tools/restorecommon.sh" "$dir/tools/"
    damaged="$work/mysql/share, which keeps the network the private server is shared with, is damaged (it does not hold one network such as 192.168.1.0/24): the server is shared with no network and answers this computer alone (127.0.0.1, port $port). To share it again, run bash tools/run.sh --share NETWORK (e.g. 192.168.1.0/24), or bash tools/run.sh --share off to share it no more."
    while IFS='|' read -r what states format; do
        for state in $states; do
            root "CREATE USER IF NOT EXISTS 'norvel'@'%' IDENTIFIED BY 'x'; GRANT SELECT ON norvel.* TO 'norvel'@'%'"
            [ "$state" != stopped ] || stop_private_server "$work/mysql" || fail "$what: the server did not stop"
            # shellcheck disable=SC2059 # the rows are formats, for their line ends
            printf -- "$format" > "$work/mysql/share"
            rc=0
            if [ "$state" = run ]; then
                prepare_private_server "$work" >"$dir/out" 2>"$dir/err" || rc=$?
                [ "$rc" -eq 0 ] || fail "$what, a run: status $rc: $(cat "$dir/out" "$dir/err")"
            else
                (cd / && exec bash "$dir/tools/server.sh") >"$dir/out" 2>"$dir/err" || rc=$?
                [ "$rc" -eq 3 ] || fail "$what, server.sh on the server $state: status $rc: $(cat "$dir/out" "$dir/err")"
            fi
            ! grep -qE "syntax error|line [0-9]+:" "$dir/out" "$dir/err" ||
                fail "$what, $state: shell errors: $(cat "$dir/out" "$dir/err")"
            grep -qxF "$damaged" "$dir/err" || fail "$what, $state: said $(cat "$dir/out" "$dir/err")"
            [ "$(root "SELECT GROUP_CONCAT(Host) FROM mysql.user WHERE User='norvel'")" = 127.0.0.1 ] ||
                fail "$what, $state: accounts of the program for $(root "SELECT GROUP_CONCAT(Host) FROM mysql.user WHERE User='norvel'")"
            listens_on 127.0.0.1 "$what, $state"
            [ ! -e "$work/workstation.cfg" ] || fail "$what, $state: a workstations' file: $(cat "$work/workstation.cfg")"
            [ "$(as_program -e "SELECT CURRENT_USER()")" = norvel@127.0.0.1 ] ||
                fail "$what, $state: this computer is not served"
        done
    done <<< "$damaged_shares"
    refused 10.251.7.1 "a damaged share"
    root "CREATE USER 'norvel'@'%' IDENTIFIED BY 'x'; GRANT SELECT ON norvel.* TO 'norvel'@'%'"
    prepare_private_server "$work" "$net" >/dev/null || fail "--share $net after a damaged share"
    [ "$(cat "$work/mysql/share")" = "$net" ] || fail "--share $net: remembered $(cat "$work/mysql/share")"
    check_shared "--share after a damaged share" 10.251.7.1
}

run_case "$@"
