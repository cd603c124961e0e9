#!/usr/bin/env bash
# The run command itself, tools/run.sh, and tools/server.sh, in a copy of
# the checkout whose path holds a space; what they would install and build
# stands in: tools/deps.sh and tools/build.sh record their calls, and a
# `cmake` on the PATH installs a program that records its arguments and
# working directory. The private server is the real one: the first run sets
# it up, and every other case starts from the working directory as a first
# run leaves it, made once for the run (tests/tools/cases.sh).
#  - the first run: the program's arguments reach it, and it starts in run/;
#    the run says how the server answers;
#  - tools/server.sh starts the server alone, stops it, also when it is
#    stopped already; with a settings file naming another server it starts
#    nothing, while the run with --share off closes the private server's
#    share and starts the program;
#  - the README's boot unit leaves a server whose start gave up running;
#  - beside another run holding the tools' lock, server.sh says which process
#    it waits for and gives up at its bound, the server untouched, or goes on
#    once that run ends; two at once start one server;
#  - a frozen server: server.sh, the run and the stop end at their bounds
#    with a message, never with 0, the program not started;
#  - --share takes the network as --share NETWORK or --share=NETWORK and
#    passes it on cut to its own address; a network that is no network of
#    computers, or in which this computer has no address, is refused before
#    anything is built, the server and its share left as they were;
#  - with the shared network's address lost the program still starts, the
#    server answering this computer alone for now, and server.sh says so by
#    its status until the address is back;
#  - a lease late at boot: server.sh ends with 3 saying so, and the till
#    (another computer) works as soon as the address comes, with no other
#    run; an address gone while the server starts does not start it again
#    (this computer's session kept), a new one that comes does, and one
#    that changes with every start is never claimed;
#  - --share off closes the share and forgets the addresses listened on.
# Each case runs in namespaces of its own (tests/tools/namespaces.sh); the
# cases on the network are skipped where they cannot be made.
#   tst_runcommand.sh SOURCE_DIR CASE
set -eEuo pipefail
source="$1"
# shellcheck source=tests/tools/namespaces.sh
source "${0%/*}/namespaces.sh"
run_isolated "$@"
# shellcheck source=tests/tools/cases.sh
source "${0%/*}/cases.sh"
# shellcheck source=tools/privateserver.sh
source "$source/tools/privateserver.sh"

# The shop's network, in which this computer is 10.251.7.1.
net=10.251.7.0/24

# Makes the case's folder, in memory, and in it the copy of the checkout
# ($tree, its working directory $work) with the stand-ins; the copy in the
# folder $1 of the case's folder when given ("shop checkout" by default).
begin_case() {
    dir=$(mktemp -d "$(data_base)/norvel-runcommand.XXXXXX")
    dir=$(realpath -e "$dir")
    tree="$dir/${1:-shop checkout}"
    work="$tree/run"
    holder=
    trap cleanup EXIT
    trap 'fail "line $LINENO: \"$BASH_COMMAND\" ended with $?"' ERR
    mkdir -p "$tree/tools" "$dir/bin"
    cp "$source/tools/run.sh" "$source/tools/privateserver.sh" "$source/tools/restorecommon.sh" \
        "$source/tools/server.sh" "$tree/tools/"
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
    # Without namespaces, the cases side by side share this computer's
    # ports: a new server's first port is the first of the case's own, and
    # what the case leaves working in its folder is ended with it.
    if [ -z "$isolated" ]; then
        take_ports || exit 1
        guard_folder "$dir" remove
        sed -i "s/^private_server_first_port=.*/private_server_first_port=$case_ports/" "$tree/tools/privateserver.sh"
    fi
}

# Begins a case on the working directory as the tools' first run leaves it:
# the server set up, stopped; the copy in the folder $1 when given.
begin_set_up_case() {
    begin_case "$@"
    copy_template first-run "$work"
}

# Begins a case on the shop's network, skipped where namespaces cannot be
# made: this computer at 10.251.7.1, and the shop's till, a computer of its
# own (a network namespace, $till) at 10.251.7.2, on a veth pair (nvs here).
begin_network_case() {
    skip_unless_isolated "the cases on the network"
    begin_set_up_case
    till=$(other_computer) || fail "no namespace for the till"
    veth_to "$till" nvs nvp 10.251.7.2/24 || fail "no veth pair"
    ip addr add 10.251.7.1/24 dev nvs
}

# The same, the server shared with the shop's network by a run, running.
begin_shared_case() {
    begin_network_case
    command_run run --share "$net"
    [ "$rc" -eq 0 ] || fail "run --share $net: status $rc: $(cat "$dir/err")"
}

# The share with the shop's network as a run with --share leaves it in the
# server's folder, the server stopped since: the addresses that follow
# remembered as those it listened on there (none, as an earlier version of
# the tools left it).
remember_share_of_run() {
    echo "$net" > "$work/mysql/share"
    [ "$#" -eq 0 ] || printf '%s\n' "$@" > "$work/mysql/share-addresses"
}

# What a case started ends with its namespaces; where there are none, the
# other run's stand-in ends and the server is stopped (let go first, when
# held stopped), by the tools with their own bounds.
cleanup() {
    local pid
    [ -z "$isolated" ] || return 0
    [ -z "$holder" ] || kill "$holder" 2>/dev/null || true
    if pid=$(server_pid "$work/mysql"); then
        kill -CONT "$pid" 2>/dev/null || true
    fi
    cp "$source/tools/privateserver.sh" "$tree/tools/" 2>/dev/null || true
    bash "$tree/tools/server.sh" --stop >/dev/null 2>&1 || true
    rm -rf "$dir"
}

fail() {
    echo "FAIL: $*" >&2
    if [ -n "${dir:-}" ]; then
        tail -n 20 "$dir/out" "$dir/err" >&2 2>/dev/null || true
        tail -n 20 "$work/mysql/error.log" >&2 2>/dev/null || true
    fi
    exit 1
}

# Waits up to 120 s, every 0.1 s, for the command that follows to succeed;
# fails, saying what did not come ($1), when it does not.
await() {
    local end=$((SECONDS + 120))
    until "${@:2}"; do
        [ "$SECONDS" -lt "$end" ] || fail "$1 not within 120 s"
        sleep 0.1
    done
}

# Runs the command $1 of the copy (run or server) with the arguments that
# follow, from elsewhere; its status in $rc, what it printed in $dir/out
# and $dir/err, what it ran in $dir/calls and $dir/program.*.
command_run() {
    command_run_in "$tree" "$@"
}

# The same, the copy reached by the path $1.
command_run_in() {
    rm -f "$dir/calls" "$dir/program.dir" "$dir/program.args"
    rc=0
    (cd / && PATH="$dir/bin:$PATH" QT_QPA_PLATFORM=offscreen bash "$1/tools/$2.sh" "${@:3}") \
        >"$dir/out" 2>"$dir/err" || rc=$?
}

# The program was started in run/ with the arguments that follow, one a line.
program_started() {
    [ -f "$dir/program.args" ] || fail "$1: the program was not started"
    [ "$(cat "$dir/program.dir")" = "$work" ] || fail "$1: started in $(cat "$dir/program.dir")"
    [ "$(cat "$dir/program.args")" = "$(printf '%s\n' "${@:2}")" ] || fail "$1: given $(cat "$dir/program.args")"
}

server_pid_now() {
    server_pid "$work/mysql" || true
}

server_gone() {
    [ -z "$(server_pid_now)" ]
}

# The bounds of the copy's waits, in seconds: a start, a stop, a whole run.
bounds() {
    sed -i -e "s/^server_start_bound=.*/server_start_bound=$1/" -e "s/^server_stop_bound=.*/server_stop_bound=$2/" \
        -e "s/^server_run_bound=.*/server_run_bound=$3/" "$tree/tools/privateserver.sh"
}

case_first_run() {
    begin_case
    command_run run first 'two words'
    [ "$rc" -eq 0 ] || fail "first run: status $rc"
    [ "$(cat "$dir/calls")" = "$(printf 'deps\nbuild norvel')" ] || fail "first run: ran $(cat "$dir/calls")"
    program_started "first run" first 'two words'
    port=$(cat "$work/mysql/port")
    grep -qFx "The private server answers this computer alone: 127.0.0.1, port $port." "$dir/out" ||
        fail "first run: said $(cat "$dir/out")"
    grep -qx "$port" <(sed -n '/SERVER_PORT/{n;p}' "$work/config.cfg") ||
        fail "first run: settings $(cat "$work/config.cfg")"
}

case_server_start_stop() {
    begin_set_up_case
    command_run server
    [ "$rc" -eq 0 ] || fail "server.sh: status $rc"
    [ -n "$(server_pid_now)" ] || fail "server.sh: no server"
    [ ! -e "$dir/calls" ] || fail "server.sh: ran $(cat "$dir/calls")"
    [ ! -e "$dir/program.args" ] || fail "server.sh: started the program"
    for said in "is stopped." "was not running."; do
        command_run server --stop
        [ "$rc" -eq 0 ] || fail "server.sh --stop: status $rc"
        [ -z "$(server_pid_now)" ] || fail "server.sh --stop: the server runs"
        grep -qxF "The private server under run/mysql $said" "$dir/out" ||
            fail "server.sh --stop: said $(cat "$dir/out")"
    done
}

# The private server running, the settings file names another server.
case_another_server() {
    begin_set_up_case
    command_run server
    [ "$rc" -eq 0 ] || fail "server.sh: status $rc"
    printf '[SERVER_ADDR]\ndb.example.lan\n[SERVER_PORT]\n3306\n' > "$work/config.cfg"
    command_run server
    [ "$rc" -eq 1 ] || fail "server.sh with another server named: status $rc"
    grep -q "does not name the private server" "$dir/err" ||
        fail "server.sh with another server named: said $(cat "$dir/err")"
    command_run run --share off
    [ "$rc" -eq 0 ] || fail "--share off with another server named: status $rc"
    grep -qF "not shared any more" "$dir/out" || fail "--share off with another server named: said $(cat "$dir/out")"
    program_started "--share off with another server named"
}

# The systemd unit of the README: the block from its [Unit] line. It gives
# the server's start and stop the time their bounds allow them, and a start
# that gave up (the server still recovering its data, or the unit's timeout
# reached) leaves the server running: systemd then stops the script alone
# (KillMode=process), not the rest of the unit's processes, while the
# unit's stop still stops the server through the script.
unit_text() {
    sed -n '/^\[Unit\]$/,/^```$/p' "$source/README.md"
}
unit_service() {
    unit_text | sed -n '/^\[Service\]$/,/^\[/p'
}
unit_seconds() {
    unit_service | sed -n "s/^$1=\([0-9]*\)\$/\1/p"
}
case_unit_text() {
    [ "$(unit_seconds TimeoutStartSec)" -gt "$server_run_bound" ] || fail "the unit's start timeout is too short"
    [ "$(unit_seconds TimeoutStopSec)" -gt $((server_stop_bound + 30)) ] || fail "the unit's stop timeout is too short"
    unit_service | grep -qx "KillMode=process" ||
        fail "the unit stops the server with a start that gave up: no KillMode=process in $(unit_service)"
    unit_service | grep -qx "ExecStop=.*tools/server.sh --stop" || fail "the unit's stop: $(unit_service)"
}

# Another run of the tools: a process holding the tools' lock of the
# working directory ($holder) until the case ends it.
hold_lock() {
    # shellcheck disable=SC2016 # expanded by the holder's shell
    flock "$work/server.lock" sh -c 'echo "process $$ (the other run)" > "$0"; : > "$1"; exec sleep infinity' \
        "$work/server.lock" "$dir/held" &
    await "the other run's lock" test -e "$dir/held"
    holder=$(cut -d' ' -f2 "$work/server.lock")
}

# Beside another run: server.sh waits for it, saying so, and gives up at
# its bound (shortened in the copy), the server untouched.
case_beside_run_bound() {
    begin_set_up_case
    hold_lock
    bounds 600 120 15
    pid=$(server_pid_now)
    command_run server
    [ "$rc" -eq 1 ] || fail "server.sh beside another run: status $rc"
    grep -qF "Another run of the tools (process $holder (the other run)) is starting, stopping or changing" \
        "$dir/err" || fail "server.sh beside another run: said $(cat "$dir/err")"
    grep -qF "Waiting for the other run of the tools (process $holder (the other run)) to end: waited 1" \
        "$dir/err" || fail "server.sh beside another run: the wait not said: $(cat "$dir/err")"
    grep -qF "still works on the private server after 1" "$dir/err" ||
        fail "server.sh beside another run: said $(cat "$dir/err")"
    [ "$(server_pid_now)" = "$pid" ] || fail "server.sh beside another run: the server was touched"
}

# Beside another run: server.sh waits for it, and goes on once it ends.
case_beside_run_waits() {
    begin_set_up_case
    hold_lock
    (cd / && bash "$tree/tools/server.sh" >"$dir/out" 2>"$dir/err") &
    waiter=$!
    local end=$((SECONDS + 120))
    until grep -qsF "Another run of the tools" "$dir/err"; do
        kill -0 "$waiter" 2>/dev/null || fail "server.sh did not wait for the other run: $(cat "$dir/out" "$dir/err")"
        [ "$SECONDS" -lt "$end" ] || fail "server.sh did not say within 120 s that it waits: $(cat "$dir/err")"
        sleep 0.05
    done
    kill "$holder"
    holder=
    rc=0
    wait "$waiter" || rc=$?
    [ "$rc" -eq 0 ] || fail "server.sh after the other run: status $rc"
}

# Two started at once: one server is started. A stand-in in front of the
# server counts its starts, and holds the first until the other run is seen
# waiting for it (the tools' lock) or starting a server of its own (at most
# 120 s): without the lock, both would start one.
case_two_at_once() {
    begin_set_up_case
    cat > "$dir/bin/mariadbd" <<EOF
#!/bin/sh
echo "\$\$" >> "$dir/starts"
waited=0
until grep -qs "Another run of the tools" "$dir/err1" "$dir/err2" || [ "\$(wc -l < "$dir/starts")" -ge 2 ] ||
    [ "\$waited" -ge 1200 ]; do
    sleep 0.1
    waited=\$((waited + 1))
done
exec "$(server_program)" "\$@"
EOF
    chmod +x "$dir/bin/mariadbd"
    for run in 1 2; do
        (
            status=0
            cd / && PATH="$dir/bin:$PATH" bash "$tree/tools/server.sh" >"$dir/out$run" 2>"$dir/err$run" || status=$?
            echo "$status" > "$dir/rc$run"
        ) &
    done
    wait
    [ "$(wc -l < "$dir/starts")" = 1 ] || fail "two at once: $(wc -l < "$dir/starts") servers started on one data folder"
    for run in 1 2; do
        [ "$(cat "$dir/rc$run")" = 0 ] || fail "two at once: run $run status $(cat "$dir/rc$run"): $(cat "$dir/err$run")"
    done
}

# A server that runs but does not answer: started, then held stopped, the
# copy's bounds shortened; its process in $pid.
freeze_server() {
    command_run server
    [ "$rc" -eq 0 ] || fail "server.sh before the server froze: status $rc"
    bounds 15 5 60
    pid=$(server_pid_now)
    kill -STOP "$pid"
}

# The command $1 of the copy (server or run) on the frozen server ends at
# its bounds, saying what it waited for, and never with 0; the program is
# not started.
frozen_command() {
    local began=$SECONDS
    command_run "$1"
    [ "$rc" -eq 1 ] || fail "frozen server, $1.sh: status $rc"
    grep -qF "(process $pid; its log: $work/mysql/error.log) does not answer yet" "$dir/err" ||
        fail "frozen server, $1.sh: the wait not said: $(cat "$dir/err")"
    grep -qF "(process $pid; its log: $work/mysql/error.log) did not answer within 15 s." "$dir/err" ||
        fail "frozen server, $1.sh: said $(cat "$dir/err")"
    [ ! -e "$dir/program.args" ] || fail "frozen server, $1.sh: the program was started"
    [ $((SECONDS - began)) -lt 120 ] || fail "frozen server, $1.sh: it took $((SECONDS - began)) s"
}

# server.sh and its stop on a frozen server; the server let go, the next
# server.sh starts it.
case_frozen_server() {
    begin_set_up_case
    freeze_server
    frozen_command server
    command_run server --stop
    [ "$rc" -eq 1 ] || fail "frozen server, server.sh --stop: status $rc"
    grep -qF "(process $pid) did not stop within 5 s" "$dir/err" || fail "frozen server, --stop: said $(cat "$dir/err")"
    kill -CONT "$pid"
    await "the end of the server let go" server_gone
    cp "$source/tools/privateserver.sh" "$tree/tools/"
    command_run server
    [ "$rc" -eq 0 ] || fail "server.sh after the frozen server: status $rc"
}

# The run on a frozen server.
case_frozen_run() {
    begin_set_up_case
    freeze_server
    frozen_command run
}

# The name, under a case's folder, of a folder whose path is $1 bytes long,
# as a shop may name its folders: spaces, an apostrophe, accented and
# non-Latin letters (made up to the length with x), in folders of at most
# 120 bytes each.
long_name() {
    local LC_ALL=C part="Calzature D'Angelo, più è già — сапоги Ξένη 靴 " name='' folder='' base
    base="$(data_base)/norvel-runcommand.XXXXXX/"
    while [ $((${#base} + ${#name})) -lt "$1" ]; do
        if [ $((${#folder} + 1)) -gt 120 ]; then
            name+=/
            folder=
        elif [ $((${#base} + ${#name} + ${#part})) -le "$1" ] && [ $((${#folder} + ${#part})) -le 120 ]; then
            name+=$part
            folder+=$part
        else
            name+=x
            folder+=x
        fi
    done
    echo "$name"
}

# A program's folder of about 250 bytes with every kind of letter, its
# server set up: the run starts it there and starts the program. The folder
# moved while its server runs, to a path that no socket's path could hold,
# then reached through a link, and the server started through a link and
# reached by the real path: each tool reaches the server at once, never
# waiting for it; the program's account logs in. (The set-up itself works
# in its own folder, named ".", whatever the path: case_first_run.)
case_long_folder() {
    begin_set_up_case "$(long_name 250)"
    [ "$(LC_ALL=C; echo "${#tree}")" -ge 200 ] || fail "the folder is short: $tree"
    command_run run
    [ "$rc" -eq 0 ] || fail "a run in a long folder: status $rc: $(cat "$dir/err")"
    program_started "a run in a long folder"
    grep -qF "The private server answers this computer alone: 127.0.0.1, port" "$dir/out" ||
        fail "a run in a long folder: said $(cat "$dir/out")"
    local pid moved name
    pid=$(server_pid_now)
    name=$(long_name 270)
    mkdir -p "$(dirname "$dir/$name")"
    mv "$tree" "$dir/$name"
    tree="$dir/$name"
    work="$tree/run"
    for moved in "$tree" "$dir/link"; do
        [ "$moved" = "$tree" ] || ln -s "$tree" "$moved"
        command_run_in "$moved" server
        [ "$rc" -eq 0 ] || fail "server.sh from $moved: status $rc: $(cat "$dir/err")"
        ! grep -q "does not answer yet" "$dir/err" || fail "server.sh from $moved waited: $(cat "$dir/err")"
        [ "$(server_pid_now)" = "$pid" ] || fail "server.sh from $moved started another server"
    done
    command_run_in "$dir/link" server --stop
    [ "$rc" -eq 0 ] && server_gone || fail "server.sh --stop through the link: status $rc: $(cat "$dir/err")"
    command_run_in "$dir/link" server
    [ "$rc" -eq 0 ] || fail "server.sh through the link: status $rc: $(cat "$dir/err")"
    pid=$(server_pid_now)
    command_run server
    [ "$rc" -eq 0 ] && [ "$(server_pid_now)" = "$pid" ] ||
        fail "server.sh by the real path, the server started through the link: status $rc: $(cat "$dir/err")"
    ! grep -q "does not answer yet" "$dir/err" || fail "server.sh by the real path waited: $(cat "$dir/err")"
    [ "$(program_in "$work" -e "SELECT CURRENT_USER()")" = "norvel@127.0.0.1" ] ||
        fail "the program's account does not log in in a long folder"
}

# A program's folder longer than a private server can work in: refused
# before anything is installed or built, naming the folder, its length and
# the bound; nothing is made in run/.
case_folder_too_long() {
    begin_case "$(long_name $((private_work_bound + 10)))"
    local bytes
    bytes=$(LC_ALL=C; echo "${#work}")
    [ "$bytes" -gt "$private_work_bound" ] || fail "the folder is not too long: $work"
    command_run run
    [ "$rc" -eq 1 ] || fail "run in a folder too long: status $rc"
    grep -qF "The working directory $work is $bytes bytes long: a private database server works only in one of" \
        "$dir/err" || fail "run in a folder too long: said $(cat "$dir/err")"
    grep -qF "at most $private_work_bound bytes" "$dir/err" || fail "run in a folder too long: said $(cat "$dir/err")"
    [ ! -e "$dir/calls" ] || fail "run in a folder too long: ran $(cat "$dir/calls")"
    [ ! -e "$work/mysql" ] && [ ! -e "$work/config.cfg" ] || fail "run in a folder too long: made $(ls -A "$work")"
    mkdir "$work"
    printf '[SERVER_ADDR]\ndb.example.lan\n[SERVER_PORT]\n3306\n' > "$work/config.cfg"
    command_run run
    [ "$rc" -eq 0 ] || fail "run naming a shop's own server in a folder too long: status $rc: $(cat "$dir/err")"
    program_started "run naming a shop's own server in a folder too long"
}

# --share: the network passed on cut to its own address, the program
# started without it; on the server so shared, networks refused before
# anything is built, nothing changed; then --share off closes the share,
# the addresses listened on forgotten, and starts the program.
case_share_option() {
    begin_network_case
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
    command_run run --share off
    [ "$rc" -eq 0 ] || fail "--share off: status $rc"
    grep -qF "not shared any more" "$dir/out" || fail "--share off: said $(cat "$dir/out")"
    [ ! -e "$work/mysql/share" ] || fail "--share off: still remembered"
    [ ! -e "$work/mysql/share-addresses" ] || fail "--share off: the addresses listened on still remembered"
    [ ! -e "$work/workstation.cfg" ] || fail "--share off: workstation settings left"
    program_started "--share off"
}

# What a run says while this computer has lost its address in the shared
# network, on which the server listened last.
lost_said() {
    local port
    port=$(cat "$work/mysql/port")
    echo "for now it answers this computer alone (127.0.0.1, port $port). It answers the other workstations at" \
        "10.251.7.1, port $port, as soon as this computer has that address again, with no other run."
}

# The address lost: the run still starts the program, the server answering
# this computer alone for now; tools/server.sh says so by its status, and
# follows the address once it is back.
case_address_lost() {
    begin_shared_case
    ip addr del 10.251.7.1/24 dev nvs
    lost=$(lost_said)
    command_run run
    [ "$rc" -eq 0 ] || fail "address lost: status $rc"
    grep -qF "$lost" "$dir/err" || fail "address lost: said $(cat "$dir/err")"
    ! grep -q "reach it at" "$dir/out" || fail "address lost: printed $(cat "$dir/out")"
    [ ! -e "$work/workstation.cfg" ] || fail "address lost: workstation settings $(cat "$work/workstation.cfg")"
    program_started "address lost"
    command_run server
    [ "$rc" -eq 3 ] || fail "server.sh, address lost: status $rc"
    grep -qF "$lost" "$dir/err" || fail "server.sh, address lost: said $(cat "$dir/err")"
    ip addr add 10.251.7.1/24 dev nvs
    command_run server
    [ "$rc" -eq 0 ] || fail "server.sh, address back: status $rc"
    grep -qx 10.251.7.1 "$work/workstation.cfg" || fail "address back: workstation settings missing"
}

# A value of the settings file that the server's computer wrote for the
# other workstations, as the case kept it.
setting() {
    sed -n "/^\[$1\]\$/{n;p}" "$dir/workstation.cfg"
}

# The till: the shop's other workstation, at 10.251.7.2, with the settings
# file that the server's computer wrote for it; a statement there.
on_till() {
    on_other "$till" timeout 60 mariadb --defaults-file="$dir/till.cnf" --connect-timeout=20 -N -e "$1"
}

# A lease that comes late at boot: tools/server.sh, run while this computer
# has no address in the shared network yet, ends with 3 saying so, and
# writes no workstation file; the till works as soon as the address comes,
# with no other run and the server not started again.
case_late_lease() {
    begin_shared_case
    cp "$work/workstation.cfg" "$dir/workstation.cfg"
    password=$(setting USER_PWD)
    (
        umask 077
        printf '[client]\nuser=norvel\npassword="%s"\nhost=%s\nport=%s\n' "${password//\\/\\\\}" \
            "$(setting SERVER_ADDR)" "$(setting SERVER_PORT)" > "$dir/till.cnf"
    )
    lost=$(lost_said)
    command_run server --stop
    ip addr del 10.251.7.1/24 dev nvs
    command_run server
    [ "$rc" -eq 3 ] || fail "late lease: status $rc: $(cat "$dir/err")"
    grep -qF "$lost" "$dir/err" || fail "late lease: said $(cat "$dir/err")"
    ! grep -q "reach it at" "$dir/out" || fail "late lease: printed $(cat "$dir/out")"
    [ ! -e "$work/workstation.cfg" ] || fail "late lease: workstation settings $(cat "$work/workstation.cfg")"
    ! on_till "SELECT 1" >/dev/null 2>&1 || fail "late lease: the till reached an address this computer does not have"
    pid=$(server_pid_now)
    ip addr add 10.251.7.1/24 dev nvs
    local end=$((SECONDS + 120)) who=
    until who=$(on_till "SELECT CURRENT_USER()" 2>"$dir/err") || [ "$SECONDS" -ge "$end" ]; do
        sleep 0.2
    done
    [ "$who" = "norvel@10.251.7.0/255.255.255.0" ] || fail "late lease: the till not served within 120 s: $(cat "$dir/err")"
    [ "$(on_till "CREATE DATABASE IF NOT EXISTS norvel; CREATE TABLE IF NOT EXISTS norvel.cassa (n INT) ENGINE=InnoDB;
        INSERT INTO norvel.cassa VALUES (1); SELECT COUNT(*) FROM norvel.cassa")" -ge 1 ] ||
        fail "late lease: the till cannot use the program's database"
    [ "$(server_pid_now)" = "$pid" ] || fail "late lease: the server was started again"
}

# An address that goes while the server starts, one that an earlier version
# did not remember: the server is not started again for it, which would end
# this computer's own session, begun as soon as the server answered. A
# stand-in in front of the client, when the run asks the server what it
# listens on, begins that session (a statement that outlasts the case),
# waits until the server has it, takes the address away, and lets the
# question go on; the copy's bound of a statement leaves it the time.
case_address_gone_starting() {
    begin_network_case
    remember_share_of_run
    password=$(config_value "$work/config.cfg" USER_PWD)
    (
        umask 077
        printf '[client]\nuser=norvel\npassword="%s"\nhost=127.0.0.1\nport=%s\n' "${password//\\/\\\\}" \
            "$(cat "$work/mysql/port")" > "$dir/local.cnf"
    )
    lost=$(lost_said)
    sed -i "s/^server_sql_bound=.*/server_sql_bound=120/" "$tree/tools/privateserver.sh"
    cat > "$dir/bin/mariadb" <<EOF
#!/bin/bash
if [[ \$* == *@@bind_address* ]] && [ ! -e "$dir/session" ]; then
    "$(command -v mariadb)" --defaults-file="$dir/local.cnf" -N -e "SELECT SLEEP(3600)" >/dev/null 2>&1 &
    echo "\$!" > "$dir/session"
    until "$(command -v mariadb)" --defaults-file="$dir/local.cnf" -N -e "SHOW PROCESSLIST" | grep -q "SLEEP(3600)" &&
        : > "$dir/session.seen" || [ "\$SECONDS" -ge 60 ]; do
        sleep 0.1
    done
    ip addr del 10.251.7.1/24 dev nvs
fi
exec "$(command -v mariadb)" "\$@"
EOF
    chmod +x "$dir/bin/mariadb"
    command_run server
    rm "$dir/bin/mariadb"
    [ -s "$dir/session" ] || fail "address gone while starting: the stand-in was not asked"
    [ -e "$dir/session.seen" ] || fail "address gone while starting: this computer's session not begun within 60 s"
    [ "$rc" -eq 3 ] || fail "address gone while starting: status $rc: $(cat "$dir/err")"
    ! grep -qF "restarts" "$dir/out" || fail "address gone while starting: the server was started again: $(cat "$dir/out")"
    grep -qF "$lost" "$dir/err" || fail "address gone while starting: said $(cat "$dir/err")"
    [ ! -e "$work/workstation.cfg" ] ||
        fail "address gone while starting: workstation settings $(cat "$work/workstation.cfg")"
    kill -0 "$(cat "$dir/session")" 2>/dev/null || fail "address gone while starting: this computer's session ended"
    mariadb --defaults-file="$dir/local.cnf" -N -e "SHOW PROCESSLIST" | grep -q "SLEEP(3600)" ||
        fail "address gone while starting: this computer's session is gone"
    kill "$(cat "$dir/session")"
    ip addr add 10.251.7.1/24 dev nvs
    command_run server
    [ "$rc" -eq 0 ] || fail "address gone while starting, then back: status $rc"
}

# A stand-in for mariadbd that runs the shell command $1 just before the
# server binds.
late() {
    printf '#!/bin/sh\n%s\nexec %s "$@"\n' "$1" "$(server_program)" > "$dir/bin/mariadbd"
    chmod +x "$dir/bin/mariadbd"
}

# An address that comes while the server starts: another lease than the
# address remembered. The server is started again to listen on it. One
# that changes with every start: after two starts again the server answers
# this computer alone, said so, and no address is claimed.
case_address_comes_starting() {
    begin_network_case
    remember_share_of_run 10.251.7.1
    ip addr del 10.251.7.1/24 dev nvs
    late 'ip addr add 10.251.7.5/24 dev nvs 2>/dev/null'
    command_run server
    [ "$rc" -eq 0 ] || fail "late address: status $rc: $(cat "$dir/err")"
    grep -qF "it restarts to listen on 127.0.0.1,10.251.7.5." "$dir/out" || fail "late address: said $(cat "$dir/out")"
    grep -qF "reach it at 10.251.7.5, port" "$dir/out" || fail "late address: said $(cat "$dir/out")"
    grep -qx 10.251.7.5 "$work/workstation.cfg" || fail "late address: workstation settings missing"
    port=$(sed -n '/SERVER_PORT/{n;p}' "$work/workstation.cfg")
    (exec 3<>"/dev/tcp/10.251.7.5/$port") 2>/dev/null || fail "late address: nothing listens on 10.251.7.5:$port"
    command_run server --stop
    echo 20 > "$dir/next"
    # shellcheck disable=SC2016 # expanded by the stand-in
    late 'n=$(cat "'"$dir"'/next"); ip -4 addr flush dev nvs; ip addr add 10.251.7.$n/24 dev nvs; echo $((n + 1)) > "'"$dir"'/next"'
    command_run server
    [ "$rc" -eq 3 ] || fail "address changing: status $rc: $(cat "$dir/err")"
    grep -qF "changed while the server started: it answers this computer alone" "$dir/err" ||
        fail "address changing: said $(cat "$dir/err")"
    ! grep -q "reach it at" "$dir/out" || fail "address changing: printed $(cat "$dir/out")"
    [ ! -e "$work/workstation.cfg" ] || fail "address changing: workstation settings $(cat "$work/workstation.cfg")"
    rm "$dir/bin/mariadbd"
    ip -4 addr flush dev nvs
    ip addr add 10.251.7.1/24 dev nvs
    command_run server
    [ "$rc" -eq 0 ] || fail "address settled: status $rc"
}

run_case "$@"
