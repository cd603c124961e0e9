#!/usr/bin/env bash
# The run command itself, tools/run.sh, and tools/server.sh, in a copy of
# the checkout whose path holds a space; what they would install and build
# stands in: tools/deps.sh and tools/build.sh record their calls, and a
# `cmake` on the PATH installs a program that records its arguments and
# working directory. The private server is the real one.
#  - the program's arguments reach it, --share taken out, and it starts in
#    run/; each run says how the server answers;
#  - --share takes the network as --share NETWORK or --share=NETWORK and
#    passes it on cut to its own address; a network that is no network of
#    computers, or in which this computer has no address, is refused before
#    anything is built, the server and its share left as they were;
#  - with the shared network's address lost the program still starts, the
#    server answering this computer alone;
#  - tools/server.sh starts the server alone and says by its status whether
#    it answers, and the other workstations too; it stops it, also when it
#    is stopped already.
# The test runs in namespaces of its own (tests/tools/namespaces.sh); the
# part on the network is skipped where they cannot be made.
#   tst_runcommand.sh SOURCE_DIR
set -eEuo pipefail
source="$1"
# shellcheck source=tests/tools/namespaces.sh
source "$(dirname "$0")/namespaces.sh"
run_isolated "$@"

dir=$(mktemp -d "$(data_base)/norvel-runcommand.XXXXXX")
tree="$dir/shop checkout"
work="$tree/run"
cleanup() {
    bash "$tree/tools/server.sh" --stop >/dev/null 2>&1 || true
    rm -rf "$dir"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    tail -n 20 "$dir/out" "$dir/err" >&2 2>/dev/null || true
    tail -n 20 "$work/mysql/error.log" >&2 2>/dev/null || true
    exit 1
}
trap 'fail "line $LINENO: \"$BASH_COMMAND\" ended with $?"' ERR

# The copy of the checkout: the scripts under test, and stand-ins.
mkdir -p "$tree/tools" "$dir/bin"
cp "$source/tools/run.sh" "$source/tools/privateserver.sh" "$source/tools/restorecommon.sh" "$source/tools/server.sh" \
    "$tree/tools/"
printf '#!/bin/sh\necho deps >> "%s/calls"\n' "$dir" > "$tree/tools/deps.sh"
printf '#!/bin/sh\necho "build $*" >> "%s/calls"\n' "$dir" > "$tree/tools/build.sh"
cat > "$dir/bin/cmake" <<EOF
#!/bin/sh
# cmake --install build --prefix DIR: the program, recording its arguments
# and its working directory.
[ "\$1" = --install ] && [ "\$2" = build ] && [ "\$3" = --prefix ] || exit 1
printf '#!/bin/sh\\npwd > "%s/program.dir"\\nprintf "%%s\\\\n" "\$@" > "%s/program.args"\\n' \\
    "$dir" "$dir" > "\$4/norvel"
chmod +x "\$4/norvel"
EOF
chmod +x "$dir/bin/cmake"

# Runs the command $1 of the copy (run or server) with the arguments that
# follow, from elsewhere; its status in $rc, what it printed in $dir/out
# and $dir/err, what it ran in $dir/calls and $dir/program.*.
command_run() {
    rm -f "$dir/calls" "$dir/program.dir" "$dir/program.args"
    rc=0
    (cd / && PATH="$dir/bin:$PATH" QT_QPA_PLATFORM=offscreen bash "$tree/tools/$1.sh" "${@:2}") \
        >"$dir/out" 2>"$dir/err" || rc=$?
}

# The program was started in run/ with the arguments that follow, one a line.
program_started() {
    [ -f "$dir/program.args" ] || fail "$1: the program was not started"
    [ "$(cat "$dir/program.dir")" = "$work" ] || fail "$1: started in $(cat "$dir/program.dir")"
    [ "$(cat "$dir/program.args")" = "$(printf '%s\n' "${@:2}")" ] || fail "$1: given $(cat "$dir/program.args")"
}

server_pid_now() {
    bash -c 'source "$0"; server_pid "$1"' "$tree/tools/privateserver.sh" "$work/mysql" || true
}

command_run run first 'two words'
[ "$rc" -eq 0 ] || fail "first run: status $rc"
[ "$(cat "$dir/calls")" = "$(printf 'deps\nbuild norvel')" ] || fail "first run: ran $(cat "$dir/calls")"
program_started "first run" first 'two words'
port=$(cat "$work/mysql/port")
grep -qFx "The private server answers this computer alone: 127.0.0.1, port $port." "$dir/out" ||
    fail "first run: said $(cat "$dir/out")"
grep -qx "$port" <(sed -n '/SERVER_PORT/{n;p}' "$work/config.cfg") || fail "first run: settings $(cat "$work/config.cfg")"
echo "first run: the server set up, the program started in run/ with its arguments"

for _ in 1 2; do
    command_run server --stop
    [ "$rc" -eq 0 ] || fail "server.sh --stop: status $rc"
    [ -z "$(server_pid_now)" ] || fail "server.sh --stop: the server runs"
    grep -qF "is not running" "$dir/out" || fail "server.sh --stop: said $(cat "$dir/out")"
done
command_run server
[ "$rc" -eq 0 ] || fail "server.sh: status $rc"
[ -n "$(server_pid_now)" ] || fail "server.sh: no server"
[ ! -e "$dir/calls" ] || fail "server.sh: ran $(cat "$dir/calls")"
[ ! -e "$dir/program.args" ] || fail "server.sh: started the program"
cp "$work/config.cfg" "$dir/own.cfg"
printf '[SERVER_ADDR]\ndb.example.lan\n[SERVER_PORT]\n3306\n' > "$work/config.cfg"
command_run server
[ "$rc" -eq 1 ] || fail "server.sh with another server named: status $rc"
grep -q "does not name the private server" "$dir/err" || fail "server.sh with another server named: said $(cat "$dir/err")"
command_run run --share off
[ "$rc" -eq 0 ] || fail "--share off with another server named: status $rc"
grep -qF "not shared any more" "$dir/out" || fail "--share off with another server named: said $(cat "$dir/out")"
program_started "--share off with another server named"
cp "$dir/own.cfg" "$work/config.cfg"
echo "server.sh: starts and stops the server alone; refuses another server"

# The bounds of the copy's waits, in seconds: a start, a stop, a whole run.
bounds() {
    sed -i -e "s/^server_start_bound=.*/server_start_bound=$1/" -e "s/^server_stop_bound=.*/server_stop_bound=$2/" \
        -e "s/^server_run_bound=.*/server_run_bound=$3/" "$tree/tools/privateserver.sh"
}

# The systemd unit of the README gives the server's start and stop the time
# their bounds allow them.
unit_seconds() {
    sed -n "s/^$1=\([0-9]*\)\$/\1/p" "$source/README.md"
}
(
    source "$source/tools/privateserver.sh"
    [ "$(unit_seconds TimeoutStartSec)" -gt "$server_run_bound" ] || fail "the unit's start timeout is too short"
    [ "$(unit_seconds TimeoutStopSec)" -gt $((server_stop_bound + 30)) ] || fail "the unit's stop timeout is too short"
)

# Two runs at once: the second waits for the first, saying so, or gives up
# at its bound, the server untouched.
flock "$work/server.lock" sh -c 'echo "process $$ (the other run)" > "$0"; : > "$1"; exec sleep 600' \
    "$work/server.lock" "$dir/held" &
until [ -e "$dir/held" ]; do sleep 0.05; done
holder=$(cut -d' ' -f2 "$work/server.lock")
bounds 600 120 15
pid=$(server_pid_now)
command_run server
[ "$rc" -eq 1 ] || fail "server.sh beside another run: status $rc"
grep -qF "Another run of the tools (process $holder (the other run)) is starting, stopping or changing" "$dir/err" ||
    fail "server.sh beside another run: said $(cat "$dir/err")"
grep -qF "Waiting for the other run of the tools (process $holder (the other run)) to end: waited 1" "$dir/err" ||
    fail "server.sh beside another run: the wait not said: $(cat "$dir/err")"
grep -qF "still works on the private server after 1" "$dir/err" || fail "server.sh beside another run: said $(cat "$dir/err")"
[ "$(server_pid_now)" = "$pid" ] || fail "server.sh beside another run: the server was touched"
bounds 600 120 900
(cd / && bash "$tree/tools/server.sh" >"$dir/out" 2>"$dir/err") &
waiter=$!
until grep -qF "Another run of the tools" "$dir/err"; do
    kill -0 "$waiter" 2>/dev/null || fail "server.sh did not wait for the other run: $(cat "$dir/out" "$dir/err")"
    sleep 0.05
done
kill "$holder"
rc=0
wait "$waiter" || rc=$?
[ "$rc" -eq 0 ] || fail "server.sh after the other run: status $rc"
bash "$tree/tools/server.sh" --stop >/dev/null
for run in 1 2; do
    (cd / && bash "$tree/tools/server.sh" >"$dir/out$run" 2>"$dir/err$run"; echo $? > "$dir/rc$run") &
done
wait
for run in 1 2; do
    [ "$(cat "$dir/rc$run")" = 0 ] || fail "two at once: run $run status $(cat "$dir/rc$run"): $(cat "$dir/err$run")"
done
[ "$(grep -c "ready for connections" "$work/mysql/error.log")" = 1 ] ||
    fail "two at once: the server's log $(grep "ready for\|ERROR" "$work/mysql/error.log")"
echo "two runs at once: the second waits for the first, or gives up at its bound saying so"

# A server that runs but does not answer (held stopped): server.sh and the
# run end at their bounds, saying what they waited for, and never with 0;
# the program is not started.
bounds 15 5 60
pid=$(server_pid_now)
kill -STOP "$pid"
for command in server run; do
    began=$SECONDS
    command_run "$command"
    [ "$rc" -eq 1 ] || fail "frozen server, $command.sh: status $rc"
    grep -qF "(process $pid; its log: $work/mysql/error.log) does not answer yet" "$dir/err" ||
        fail "frozen server, $command.sh: the wait not said: $(cat "$dir/err")"
    grep -qF "(process $pid; its log: $work/mysql/error.log) did not answer within 15 s." "$dir/err" ||
        fail "frozen server, $command.sh: said $(cat "$dir/err")"
    [ ! -e "$dir/program.args" ] || fail "frozen server, $command.sh: the program was started"
    [ $((SECONDS - began)) -lt 120 ] || fail "frozen server, $command.sh: it took $((SECONDS - began)) s"
done
command_run server --stop
[ "$rc" -eq 1 ] || fail "frozen server, server.sh --stop: status $rc"
grep -qF "(process $pid) did not stop within 5 s" "$dir/err" || fail "frozen server, --stop: said $(cat "$dir/err")"
kill -CONT "$pid"
until [ -z "$(server_pid_now)" ]; do sleep 0.1; done
cp "$source/tools/privateserver.sh" "$tree/tools/"
command_run server
[ "$rc" -eq 0 ] || fail "server.sh after the frozen server: status $rc"
echo "a frozen server: server.sh and the run end at their bounds with a message, never with 0"

if [ -z "$isolated" ]; then
    echo "SKIPPED: the network part: $why"
    exit 77
fi

# This computer's address in the shop's network.
net=10.251.7.0/24
ip link add nvs type veth peer name nvp
ip link set nvs up
ip addr add 10.251.7.1/24 dev nvs

while read -r given; do
    # shellcheck disable=SC2086 # --share and its value
    command_run run $given --later
    [ "$rc" -eq 0 ] || fail "$given: status $rc: $(cat "$dir/err")"
    [ "$(cat "$work/mysql/share")" = "$net" ] || fail "$given: shared with $(cat "$work/mysql/share")"
    grep -qF "shared with $net: other workstations reach it at 10.251.7.1, port" "$dir/out" ||
        fail "$given: said $(cat "$dir/out")"
    grep -qx 10.251.7.1 "$work/workstation.cfg" || fail "$given: workstation settings $(cat "$work/workstation.cfg")"
    program_started "$given" --later
done <<'GIVEN'
--share=10.251.7.77/24
--share 010.251.7.5/24
GIVEN
echo "--share: the network passed on cut to its own address, the program started without it"

pid=$(server_pid_now)
cp "$work/workstation.cfg" "$dir/workstation.cfg"
while IFS='|' read -r said given; do
    # shellcheck disable=SC2086 # --share and its value
    command_run run $given
    [ "$rc" -eq 2 ] || fail "$given: status $rc"
    grep -qF -- "$said" "$dir/err" || fail "$given: said $(cat "$dir/err")"
    ! grep -q build "$dir/calls" 2>/dev/null || fail "$given: built"
    [ ! -e "$dir/program.args" ] || fail "$given: the program was started"
    [ "$(server_pid_now)" = "$pid" ] || fail "$given: the server was stopped or restarted"
    [ "$(cat "$work/mysql/share")" = "$net" ] || fail "$given: remembered $(cat "$work/mysql/share")"
    cmp "$work/workstation.cfg" "$dir/workstation.cfg" || fail "$given: the workstations' file changed"
done <<'REFUSED'
This computer has no address in 10.99.0.0/24|--share 10.99.0.0/24
Not a network of computers: '224.0.0.0/8'|--share 224.0.0.0/8
Not a network of computers: '255.255.255.255/32'|--share=255.255.255.255/32
Not a network of computers: '0.1.2.0/24'|--share 0.1.2.0/24
Not a network to share the private server with: '10.251.7.0/33'|--share 10.251.7.0/33
--share needs a network|--share
REFUSED
echo "--share refused before anything is built: nothing changed"

# The address lost: the run still starts the program, the server answering
# this computer alone; tools/server.sh says so by its status, and follows
# the address once it is back.
ip addr del 10.251.7.1/24 dev nvs
command_run run
[ "$rc" -eq 0 ] || fail "address lost: status $rc"
grep -qF "cannot reach it until" "$dir/err" || fail "address lost: said $(cat "$dir/err")"
! grep -q "reach it at" "$dir/out" || fail "address lost: printed $(cat "$dir/out")"
[ ! -e "$work/workstation.cfg" ] || fail "address lost: workstation settings $(cat "$work/workstation.cfg")"
program_started "address lost"
command_run server
[ "$rc" -eq 3 ] || fail "server.sh, address lost: status $rc"
ip addr add 10.251.7.1/24 dev nvs
command_run server
[ "$rc" -eq 0 ] || fail "server.sh, address back: status $rc"
grep -qx 10.251.7.1 "$work/workstation.cfg" || fail "address back: workstation settings missing"
echo "address lost: the program started, the server this computer's alone until the address is back"

# The address comes while the server starts (a late lease at boot): the
# server is started again to listen on it. One that comes and goes with
# every start: the server answers this computer alone, said so, and no
# address is claimed.
late() {
    printf '#!/bin/sh\n%s\nexec %s "$@"\n' "$1" "$(command -v mariadbd)" > "$dir/bin/mariadbd"
    chmod +x "$dir/bin/mariadbd"
}
command_run server --stop
ip addr del 10.251.7.1/24 dev nvs
late 'ip addr add 10.251.7.1/24 dev nvs 2>/dev/null'
command_run server
[ "$rc" -eq 0 ] || fail "late address: status $rc: $(cat "$dir/err")"
grep -qF "reach it at 10.251.7.1, port" "$dir/out" || fail "late address: said $(cat "$dir/out")"
grep -qx 10.251.7.1 "$work/workstation.cfg" || fail "late address: workstation settings missing"
port=$(sed -n '/SERVER_PORT/{n;p}' "$work/workstation.cfg")
(exec 3<>"/dev/tcp/10.251.7.1/$port") 2>/dev/null || fail "late address: nothing listens on 10.251.7.1:$port"
command_run server --stop
ip addr del 10.251.7.1/24 dev nvs
late 'if ip -4 addr show dev nvs | grep -q "10.251.7.1/"; then ip addr del 10.251.7.1/24 dev nvs; else ip addr add 10.251.7.1/24 dev nvs; fi'
command_run server
[ "$rc" -eq 3 ] || fail "address coming and going: status $rc: $(cat "$dir/err")"
grep -qF "changed while the server started: it answers this computer alone" "$dir/err" ||
    fail "address coming and going: said $(cat "$dir/err")"
! grep -q "reach it at" "$dir/out" || fail "address coming and going: printed $(cat "$dir/out")"
[ ! -e "$work/workstation.cfg" ] || fail "address coming and going: workstation settings $(cat "$work/workstation.cfg")"
rm "$dir/bin/mariadbd"
ip -4 addr show dev nvs | grep -q "10.251.7.1/" || ip addr add 10.251.7.1/24 dev nvs
command_run server
[ "$rc" -eq 0 ] || fail "address settled: status $rc"
echo "an address that comes while the server starts: listened on, or not claimed"

command_run run --share off
[ "$rc" -eq 0 ] || fail "--share off: status $rc"
grep -qF "not shared any more" "$dir/out" || fail "--share off: said $(cat "$dir/out")"
[ ! -e "$work/mysql/share" ] || fail "--share off: still remembered"
[ ! -e "$work/workstation.cfg" ] || fail "--share off: workstation settings left"
program_started "--share off"
echo "--share off: closed, the program started"
echo "PASS"
