#!/usr/bin/env bash
# The run command's private server and the settings file it is given:
#  - a settings file naming another server (another address, or this
#    computer on another port) is left byte for byte, and the private server
#    is not started for it, nor shared;
#  - --share NETWORK takes only an IPv4 network, cut to its own address;
#  - shared with a network, the server answers the program's account from
#    an address of that network (a network namespace of the test's own, on a
#    veth pair), with the password of run/config.cfg and rights on the
#    program's database only, never from any host ('%'); still after the
#    README's stop command and a plain run; never before it is shared nor
#    once sharing is given up.
# The network part needs root and iproute2; without them it is skipped.
#   tst_runshare.sh SOURCE_DIR
set -euo pipefail
# shellcheck source=/dev/null
source "$1/tools/privateserver.sh"
skip=77

# In memory where there is one: the data are thrown away at the end.
base=/tmp
[ -d /dev/shm ] && [ -w /dev/shm ] && base=/dev/shm
dir=$(mktemp -d "$base/norvel-runshare.XXXXXX")
work="$dir/run"
ns=
veth=
cleanup() {
    stop_private_server "$work/mysql"
    [ -z "$ns" ] || ip netns del "$ns" 2>/dev/null || true
    [ -z "$veth" ] || ip link del "$veth" 2>/dev/null || true
    rm -rf "$dir"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    tail -n 20 "$work/mysql/install.log" "$work/mysql/error.log" >&2 2>/dev/null || true
    exit 1
}

# Ports far from 3306, whatever the machine runs there.
# shellcheck disable=SC2034 # read by prepare_private_server
private_server_first_port=$((20000 + RANDOM % 30000))

# The README's stop command, then the wait for the server to be gone.
readme_stop() {
    local pid
    pid=$(cat "$work/mysql/pid")
    kill "$pid"
    for _ in $(seq 1 600); do
        kill -0 "$pid" 2>/dev/null || return 0
        sleep 0.1
    done
    fail "the server did not stop"
}

# --share takes an IPv4 network as address/prefix and nothing else.
while read -r given expected; do
    got=$(share_network "$given" 2>/dev/null) || got=refused
    [ "$got" = "$expected" ] || fail "network '$given': $got instead of $expected"
done <<'CASES'
192.168.1.0/24 192.168.1.0/24
192.168.1.77/24 192.168.1.0/24
192.168.5.9/20 192.168.0.0/20
10.20.30.40/32 10.20.30.40/32
010.1.2.3/8 10.0.0.0/8
192.168.1.0 refused
192.168.1.0/7 refused
192.168.1.0/33 refused
256.1.1.0/24 refused
0.0.0.0/8 refused
127.0.0.0/8 refused
192.168.1.0/24,10.0.0.0/8 refused
192.168.1.0/24'; refused
::1/128 refused
off refused
CASES
[ "$(share_host 192.168.0.0/20)" = 192.168.0.0/255.255.240.0 ] || fail "host part $(share_host 192.168.0.0/20)"
echo "networks: checked"

# The first run sets up the server and the settings file naming it.
prepare_private_server "$work" || fail "first run"
names_private_server "$work" || fail "the first run's settings file does not name its server: $(cat "$work/config.cfg")"
server_running "$work/mysql" || fail "the first run left no server running"
port=$(cat "$work/mysql/port")
cp "$work/config.cfg" "$dir/own.cfg"

# A settings file naming another server, after the README's stop command: a
# plain run and a run with --share leave it and the private server alone.
readme_stop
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
CASES
cp "$dir/own.cfg" "$work/config.cfg"
echo "another server: settings file and private server left alone"

# The network: this computer's end of a veth pair at 10.251.X.1, the other
# end at 10.251.X.2 in a namespace of the test's own.
if [ "$(id -u)" -ne 0 ] || ! command -v ip >/dev/null; then
    echo "SKIPPED: the network part needs root and iproute2 (ip) for a network namespace"
    exit "$skip"
fi
for _ in 1 2 3 4 5; do
    x=$((RANDOM % 250 + 2))
    [ -n "$(addresses_in "10.251.$x.0/24")" ] || break
done
net="10.251.$x.0/24"
[ -z "$(addresses_in "$net")" ] || fail "no free 10.251.X.0/24 network here"
ns="norvel-share-$$"
if ! ip netns add "$ns" 2>"$dir/err"; then
    ns=
    echo "SKIPPED: no network namespace can be made here: $(cat "$dir/err")"
    exit "$skip"
fi
veth="nvs$$"
ip link add "$veth" type veth peer name "nvp$$"
ip link set "nvp$$" netns "$ns"
ip addr add "10.251.$x.1/24" dev "$veth"
ip link set "$veth" up
ip netns exec "$ns" ip addr add "10.251.$x.2/24" dev "nvp$$"
ip netns exec "$ns" ip link set "nvp$$" up
ip netns exec "$ns" ip link set lo up

# Runs the statements $1 from the namespace as the other workstation's
# settings file says, the password in a file of the owner's only.
from_workstation() {
    local cfg=$work/workstation.cfg password
    [ -f "$cfg" ] || cfg=$dir/own.cfg
    password=$(config_value "$work/config.cfg" USER_PWD)
    (
        umask 077
        printf '[client]\nuser=%s\npassword="%s"\n' "$(config_value "$cfg" USER_LOG)" "${password//\\/\\\\}" \
            > "$dir/client.cnf"
    )
    ip netns exec "$ns" mariadb --defaults-file="$dir/client.cnf" --connect-timeout=20 \
        -h "10.251.$x.1" -P "$(cat "$work/mysql/port")" -N -e "$1"
}

refused() {
    if from_workstation "SELECT 1" >/dev/null 2>"$dir/err"; then
        fail "$1: the workstation connected"
    fi
    grep -q "Can't connect" "$dir/err" || fail "$1: $(cat "$dir/err")"
}

prepare_private_server "$work" || fail "plain run"
refused "not shared"
echo "not shared: the network's workstation is refused"

out=$(prepare_private_server "$work" "$net") || fail "--share $net"
[ "$(stat -c %a "$work/workstation.cfg")" = 600 ] || fail "workstation settings mode $(stat -c %a "$work/workstation.cfg")"
password=$(config_value "$work/config.cfg" USER_PWD)
! grep -qF "$password" <<< "$out" || fail "the password was printed: $out"
grep -qF "$work/workstation.cfg" <<< "$out" || fail "the workstation settings file not named: $out"
[ "$(config_value "$work/workstation.cfg" SERVER_ADDR)" = "10.251.$x.1" ] || fail "workstation settings: $(cat "$work/workstation.cfg")"
[ "$(config_value "$work/workstation.cfg" SERVER_PORT)" = "$(cat "$work/mysql/port")" ] || fail "workstation settings port"
[ "$(config_value "$work/workstation.cfg" USER_PWD)" = "$password" ] || fail "workstation settings password"
cmp "$work/config.cfg" "$dir/own.cfg" || fail "sharing changed run/config.cfg"

account="norvel@10.251.$x.0/255.255.255.0"
grantee="''norvel''@''10.251.$x.0/255.255.255.0''"
root() { root_sql "$work/mysql" -e "$1"; }
check_shared() {
    local who
    who=$(from_workstation "SELECT CURRENT_USER()") || fail "$1: the workstation was refused"
    [ "$who" = "$account" ] || fail "$1: logged in as $who"
    [ "$(from_workstation "CREATE DATABASE IF NOT EXISTS norvel; CREATE TABLE IF NOT EXISTS norvel.prova (n INT) ENGINE=InnoDB;
        LOCK TABLES norvel.prova WRITE; INSERT INTO norvel.prova VALUES (1); UNLOCK TABLES; SELECT COUNT(*) >= 1 FROM norvel.prova")" = 1 ] ||
        fail "$1: the program's database cannot be used"
    ! from_workstation "CREATE DATABASE altro" 2>/dev/null || fail "$1: the account made another database"
    [ "$(root "SELECT COUNT(*) FROM mysql.user WHERE Host='%'")" = 0 ] || fail "$1: an account open to any host"
    [ "$(root "SELECT COUNT(*) FROM information_schema.USER_PRIVILEGES WHERE PRIVILEGE_TYPE<>'USAGE' AND GRANTEE='$grantee'")" = 0 ] ||
        fail "$1: global rights: $(root "SHOW GRANTS FOR 'norvel'@'10.251.$x.0/255.255.255.0'")"
    [ "$(root "SELECT GROUP_CONCAT(DISTINCT TABLE_SCHEMA), GROUP_CONCAT(PRIVILEGE_TYPE ORDER BY PRIVILEGE_TYPE) FROM information_schema.SCHEMA_PRIVILEGES WHERE GRANTEE='$grantee'")" = \
        "$(printf 'norvel\tALTER,CREATE,DELETE,DROP,INDEX,INSERT,LOCK TABLES,SELECT,UPDATE')" ] ||
        fail "$1: rights: $(root "SHOW GRANTS FOR 'norvel'@'10.251.$x.0/255.255.255.0'")"
}
check_shared "--share"
echo "shared: the workstation uses the program's database as $account"

readme_stop
prepare_private_server "$work" >/dev/null || fail "plain run after the stop"
check_shared "stopped and run again"
cmp "$work/config.cfg" "$dir/own.cfg" || fail "the plain run changed run/config.cfg"
echo "stopped and run again: still shared"

prepare_private_server "$work" off || fail "--share off"
refused "sharing given up"
[ "$(root "SELECT COUNT(*) FROM mysql.user WHERE User='norvel' AND Host<>'127.0.0.1'")" = 0 ] || fail "network account left"
[ ! -e "$work/workstation.cfg" ] || fail "workstation settings left"
prepare_private_server "$work" || fail "plain run after --share off"
refused "plain run after --share off"
echo "sharing given up: the workstation is refused"
echo "PASS"
