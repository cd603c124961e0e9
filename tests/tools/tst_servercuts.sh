#!/usr/bin/env bash
# Runs of tools/run.sh cut short, as by a power cut, at any point: the next
# run serves the shop. Each case is a test of its own (tests/tools/cases.sh);
# those that cut an install install for real, the others start from the
# servers made once for the run (template.sh).
#  - a first run cut at moments of the server's install (its tool started,
#    the server's tables begun, its accounts' table made): the folder being
#    made is removed, saying so, and the server set up;
#  - an earlier version's data cut short in place (empty, half-made) and
#    named by no settings file are made again, saying so;
#  - an interrupt (Ctrl-C: SIGINT to the run's process group) or a SIGTERM
#    of the run during the install ends the install too, nothing left, the
#    tools' message alone said;
#  - a run killed with its process group, hung up or killed alone during
#    the install (a case for each moment, its three ways side by side): the
#    install ends too, and the next run, started at once or once the cut
#    run ended, serves; nothing of the install left running, on disk or in
#    $TMPDIR;
#  - a run killed alone before its install's keeper was tied to it: the
#    keeper starts nothing, and the next run serves;
#  - an earlier version's install left running is ended by the next run,
#    which says what to do while it cannot end it;
#  - a first run cut once the server's data were made; a lost settings file
#    is said, nothing made over it; data that may hold a shop's (a
#    database, the program's account) never removed, the way on said; the
#    log of a failed start kept after the next start;
#  - a first run cut once the server started, once the settings file was
#    written, once the account was made;
#  - a run cut at each point of a move of the server to another port, the
#    server left running or gone with it.
#   tst_servercuts.sh SOURCE_DIR CASE
# shellcheck disable=SC2119 # install_from_template is given a folder only by template.sh
set -eEuo pipefail
# shellcheck source=tests/tools/privatecases.sh
source "${0%/*}/privatecases.sh"
run_isolated "$@"

# What a run interrupted during its install says.
interrupted="The set-up of the private server was interrupted: nothing of it is kept; the next run sets it up."

# Begins a case (begin_test) whose waits sleep without starting a process
# (nap).
begin_cuts_case() {
    begin_test
    mkfifo "$dir/nap"
    exec {nap_fd}<>"$dir/nap"
}

# Sleeps $1 s without starting a process: a read, bounded by it, of a pipe
# that nothing writes.
nap() {
    read -rt "$1" -u "$nap_fd" _ || true
}

# The words of the command line of the process $1, into the array args,
# read by the shell itself; fails when the process is gone (or a zombie).
command_of() {
    { mapfile -d '' -t args < "/proc/$1/cmdline"; } 2>/dev/null && [ "${#args[@]}" -gt 0 ]
}

# Whether the array args (command_of) holds the word $1.
has_word() {
    local word
    for word in "${args[@]}"; do
        [ "$word" != "$1" ] || return 0
    done
    return 1
}

# The processes that descend from the process $1, one a line, from one
# reading of /proc by the shell itself: each process's parent is in its
# stat line, after its name (which may hold spaces and brackets) and state.
descendants() {
    local stat line pid i=0 found=("$1")
    local -A children=()
    for stat in /proc/[0-9]*/stat; do
        { read -r line < "$stat"; } 2>/dev/null || continue
        pid=${stat#/proc/}
        line=${line##*) }
        line=${line#* }
        children[${line%% *}]+=" ${pid%/stat}"
    done
    while [ "$i" -lt "${#found[@]}" ]; do
        for pid in ${children[${found[$i]}]:-}; do
            echo "$pid"
            found+=("$pid")
        done
        i=$((i + 1))
    done
}

# Cuts the power of the process $1 and of every process descending from it:
# all are stopped, over again until none is left to start another, and
# then killed.
power_cut() {
    local pids='' all=$1
    until [ "$all" = "$pids" ]; do
        pids=$all
        # shellcheck disable=SC2086 # one process a word
        kill -STOP $pids 2>/dev/null || true
        all="$1 $(descendants "$1")"
    done
    # shellcheck disable=SC2086
    kill -KILL $pids 2>/dev/null || true
}

# Whether the install's tool runs for the working directory $1: a process
# whose command line names it, working in a folder where the data are
# being made there (not another case's install, nor another run's).
install_tool_runs() {
    local pid args aside
    for pid in /proc/[0-9]*; do
        pid=${pid#/proc/}
        if command_of "$pid" && [[ ${args[*]} == *mariadb-install-db* ]]; then
            for aside in "$1"/mysql/data.new.*; do
                [ ! "/proc/$pid/cwd" -ef "$aside" ] || return 0
            done
        fi
    done
    return 1
}

# Whether the set-up of the working directory $1 reached the moment $2 of
# its install: "tool", the install's tool started; else the path $2 made in
# the folder where the data are being made.
reached() {
    if [ "$2" = tool ]; then
        install_tool_runs "$1"
    else
        compgen -G "$1/mysql/data.new.*/$2" >/dev/null
    fi
}

# Waits for the process $1, the set-up of the working directory $2, to reach
# the moment $3 of the install (see reached), up to a generous bound.
await_moment() {
    local bound=$((SECONDS + 300))
    until reached "$2" "$3"; do
        kill -0 "$1" 2>/dev/null || fail "install at $3: the run ended first: $(cat "$dir/out" "$dir/err")"
        [ "$SECONDS" -lt "$bound" ] || fail "install at $3: not reached within 300 s"
        nap 0.05
    done
}

# Waits for the process $1 to end, up to a generous bound; its status in rc.
await_end() {
    local bound=$((SECONDS + 300))
    while kill -0 "$1" 2>/dev/null; do
        [ "$SECONDS" -lt "$bound" ] || fail "$2: the run did not end within 300 s"
        nap 0.05
    done
    rc=0
    wait "$1" || rc=$?
}

# What a run says of the folder $1, left by a set-up cut short, as it
# removes it.
removed() {
    echo "A set-up of the private server cut short left $1, which never served: it is removed."
}

# What a run said in the file $1 (its standard error) but the notes of a
# wait that lasts (note_wait), which a busy machine can bring about.
said_in() {
    grep -vE ': waited [0-9]+ s, at most [0-9]+ s in all\.$' "$1" || true
}

# The entries of $TMPDIR (/tmp when unset), one a line.
tmp_entries() {
    ls -A "${TMPDIR:-/tmp}"
}

# What a run on the working directory $2 left in $TMPDIR since its entries
# were $1 (tmp_entries): a link into that folder, and, where the test has a
# scratch folder of its own that nothing else uses, any new entry. Fails
# when there is any.
tmp_left() {
    local tmp=${TMPDIR:-/tmp} left
    left=$(
        find "$tmp" -mindepth 1 -maxdepth 2 -type l -lname "$2/*" 2>/dev/null
        [ -z "$isolated" ] || tmp_entries | sort | comm -13 <(sort <<< "$1") - | sed "s|^|$tmp/|"
    )
    echo "$left"
    [ -z "$left" ]
}

# The bootstrap server of an install of the working directory $1 (working
# in a folder being made there), one a line; read by the shell itself.
bootstrap_of() {
    local pid args aside
    for pid in /proc/[0-9]*; do
        pid=${pid#/proc/}
        if ! command_of "$pid" || [ "${args[0]##*/}" != mariadbd ] || ! has_word --bootstrap; then
            continue
        fi
        for aside in "$1"/mysql/data.new.*; do
            [ ! "/proc/$pid/cwd" -ef "$aside" ] || echo "$pid"
        done
    done
}

# The processes working in the working directory $1 (any folder under it),
# but its server, with their command lines, one a line: the folders they
# work in read by one process for all (which ends with 1 where another
# user's are not to be read).
working_in() {
    local pid cwd args
    while IFS=$'\t' read -r pid cwd; do
        case $cwd in "$1"/*) ;; *) continue ;; esac
        pid=${pid#/proc/}
        command_of "$pid" || continue
        [ "${args[0]##*/}" = mariadbd ] && [ "/proc/$pid/cwd" -ef "$1/mysql/data" ] || echo "$pid ${args[*]}"
    done < <(find /proc/[0-9]*/cwd -maxdepth 0 -printf '%h\t%l\n' 2>/dev/null || true)
}

# The private server's part of tools/run.sh on the working directory $1
# (the tools' lock held, as the run command holds it), its first port $2,
# as started from a terminal: in a session of its own, the signals a
# terminal sends acting as by default. Run in the background: it takes the
# place of its shell, so that its process is the run's.
as_run() {
    mkdir -p "$1"
    # shellcheck disable=SC2016 # expanded by the run's shell
    exec env --default-signal=HUP,INT,TERM setsid bash -c 'set -euo pipefail; source "$0"; private_server_first_port=$1
        set_deadline "$server_run_bound"; hold_server_lock "$2"; prepare_private_server "$2"' \
        "$tools/privateserver.sh" "$2" "$1"
}

# A stand-in for the set-up tool's bootstrap server, which the tool takes
# from MYSQLD_BOOTSTRAP: the real one, fed its statements a line each 0.2 ms
# (as on a slow disk) and then held waiting for more, so that an install cut
# in its first seconds was running and one left running never ends; with
# FEED=held, held waiting from the start (an install stuck, writing nothing).
slow_bootstrap() {
    cat > "$dir/slow bootstrap" <<'EOF'
#!/usr/bin/env bash
PATH=$PATH:/usr/local/sbin:/usr/sbin:/sbin
exec mariadbd "$@" < <(exec perl -e '$| = 1;
    if ($ENV{FEED} ne "held") { while (<STDIN>) { print; select(undef, undef, undef, 0.0002) } }
    while (1) { print "\n"; select(undef, undef, undef, 0.1) }')
EOF
    chmod +x "$dir/slow bootstrap"
}

# A first run on the folder $3, its first port $4, cut $2 s after the
# bootstrap server of its install appeared, the way $1 (KILL-group,
# HUP-group, KILL-run), and the next run started $5: "at-once", or "after"
# the install ended with its run, which is waited for (see killed_ways).
killed_install() {
    local how=$1 at=$2 folder=$3 port=$4 when=$5 run cut tmp_before aside left
    local what="$1 $2 s into the install, the next run $5"
    rm -rf "$folder"
    tmp_before=$(tmp_entries)
    MYSQLD_BOOTSTRAP="$dir/slow bootstrap" as_run "$folder" "$port" >"$folder.out" 2>"$folder.err" &
    run=$!
    await_bootstrap "$run" "$folder" "$what"
    sleep "$at"
    [ -n "$(bootstrap_of "$folder")" ] || fail "$what: the install had ended before the cut"
    aside=$(compgen -G "$folder/mysql/data.new.*")
    case $how in
    KILL-group) kill -KILL -- "-$run" ;;
    HUP-group) kill -HUP -- "-$run" ;;
    KILL-run) kill -KILL "$run" ;;
    esac
    if [ "$when" = after ]; then
        await_end "$run" "$what, the cut run"
        cut=$rc
        await_gone "$folder" "$what"
    fi
    next_run_serves "$folder" "$port" "$what" "$tmp_before"
    if [ "$when" = at-once ]; then
        await_end "$run" "$what, the cut run"
        cut=$rc
    fi
    if [ "$how" = HUP-group ]; then
        [ "$cut" -eq 129 ] || fail "$what: the cut run's status $cut"
        [ "$(cat "$folder.err")" = "$interrupted" ] || fail "$what: the cut run said $(cat "$folder.err")"
        left=$(said_in "$folder.said" | grep -v "^Another run of the tools" || true)
        [ -z "$left" ] || fail "$what: the next run said $left"
    else
        [ "$cut" -eq 137 ] || fail "$what: the cut run's status $cut"
        [ "$(said_in "$folder.said")" = "$(removed "$aside")" ] || fail "$what: the next run said $(cat "$folder.said")"
    fi
    stop_private_server "$folder/mysql" || fail "$what: the server did not stop"
}

# The next run on the working directory $1, its first port $2, started as
# tools/run.sh once a run was cut short, $3 says how: it serves, and
# nothing of the cut run is left running in the folder (but the server),
# on disk or in $TMPDIR, whose entries were $4 before (tmp_entries). What it
# printed is in $1.next, what it said on its standard error in $1.said.
next_run_serves() {
    local next left
    as_run "$1" "$2" >"$1.next" 2>"$1.said" &
    next=$!
    await_end "$next" "$3"
    [ "$rc" -eq 0 ] || fail "$3: the next run ended with $rc: $(cat "$1.said")"
    serves "$1" "$3" "$(cat "$1.next")"
    left=$(working_in "$1")
    [ -z "$left" ] || fail "$3: left running $left"
    ! compgen -G "$1/mysql/data.new.*" >/dev/null || fail "$3: left $(ls "$1/mysql")"
    left=$(tmp_left "$4" "$1") || fail "$3: left in $TMPDIR: $left"
}

# Waits for the bootstrap server of an install of the working directory $2
# to appear, the process $1 going on, up to a generous bound; $3 says when.
await_bootstrap() {
    local bound=$((SECONDS + 300))
    until [ -n "$(bootstrap_of "$2")" ]; do
        kill -0 "$1" 2>/dev/null || fail "$3: the run ended first: $(cat "$2.out" "$2.err" 2>/dev/null)"
        [ "$SECONDS" -lt "$bound" ] || fail "$3: no bootstrap server within 300 s"
        nap 0.05
    done
}

# Waits for nothing to work in the working directory $1 but its server
# (working_in), up to a generous bound; $2 says when.
await_gone() {
    local bound=$((SECONDS + 60))
    until [ -z "$(working_in "$1")" ]; do
        [ "$SECONDS" -lt "$bound" ] || fail "$2: the install still runs after its run ended: $(working_in "$1")"
        nap 0.05
    done
}

# An earlier version's set-up, which made the data in place, cut short once
# its install made the server's accounts' table: the folder $1/mysql/data
# half-made.
cut_in_place() {
    local data=$1/mysql/data link tool
    mkdir -p "$1/mysql" && mkdir -m 700 "$data"
    link=$(mktemp -d)
    ln -s "$data" "$link/data"
    mariadb-install-db --no-defaults --datadir="$link/data" --user="$(id -un)" \
        --auth-root-authentication-method=socket --skip-test-db >/dev/null 2>&1 &
    tool=$!
    until [ -e "$data/mysql/global_priv.MAD" ]; do
        kill -0 "$tool" 2>/dev/null || fail "in place: the install ended first"
        nap 0.05
    done
    power_cut "$tool"
    wait "$tool" 2>/dev/null || true
    rm -rf "$link"
}

# A first run cut at the moment $1 of the server's install (see reached):
# the next run removes the folder being made, saying so, and sets the
# server up (from the install made once for the run: its install is not
# what is checked).
cut_during_install() {
    local fresh moment=$1 run aside
    begin_cuts_case
    fresh="$dir/cut run"
    (prepare_private_server "$fresh") >"$dir/out" 2>"$dir/err" &
    run=$!
    await_moment "$run" "$fresh" "$moment"
    power_cut "$run"
    wait "$run" 2>/dev/null || true
    [ ! -e "$fresh/mysql/data" ] || fail "install cut at $moment: data/ there before the install ended"
    aside=$(compgen -G "$fresh/mysql/data.new.*") || fail "install cut at $moment: no folder being made"
    install_from_template
    served_after "$fresh" "install cut at $moment"
    grep -qF "$(removed "$aside")" "$dir/said" || fail "install cut at $moment: said $(cat "$dir/said")"
    ! compgen -G "$fresh/mysql/data.new.*" >/dev/null || fail "install cut at $moment: the folder being made left"
    stop_private_server "$fresh/mysql" || fail "install cut at $moment: the server did not stop"
}

# A first run cut once its install's tool started.
case_install_cut_at_tool() {
    cut_during_install tool
}

# A first run cut once the install began the server's tables.
case_install_cut_at_tables() {
    cut_during_install mysql
}

# A first run cut once the install made the server's accounts' table.
case_install_cut_at_accounts() {
    cut_during_install mysql/global_priv.MAD
}

# Data that an earlier version's set-up, cut short, left in place, $1
# ("empty" or "half-made"), with no settings file: made again, saying so
# (from the install made once for the run).
made_again_in_place() {
    local fresh left=$1
    begin_cuts_case
    fresh="$dir/cut run"
    install_from_template
    case $left in
    empty) mkdir -p "$fresh/mysql/data" ;;
    half-made) cut_in_place "$fresh" ;;
    esac
    served_after "$fresh" "data $left"
    grep -qF "$fresh/mysql/data holds no database and no account of the program, and no run/config.cfg names it: a set-up of the private server that did not end left it. It is made again." \
        "$dir/said" || fail "data $left: said $(cat "$dir/said")"
    stop_private_server "$fresh/mysql" || fail "data $left: the server did not stop"
}

# An earlier version's data folder left empty.
case_earlier_empty_in_place() {
    made_again_in_place empty
}

# An earlier version's data folder left half-made.
case_earlier_half_made_in_place() {
    made_again_in_place half-made
}

# A set-up whose server did not start (a stand-in that writes an error of
# its own into the log it is given, and ends): the next run names that
# error as why the set-up did not end, and makes the server again.
case_start_failed_in_set_up() {
    local fresh said
    begin_cuts_case
    fresh="$dir/cut run"
    install_from_template
    # shellcheck disable=SC2317 # started by start_private_server
    mariadbd() {
        local option
        for option in "$@"; do
            [[ $option != --log-error=* ]] || echo "[ERROR] A stand-in's own reason not to start" >> "${option#*=}"
        done
        return 1
    }
    ! prepare_private_server "$fresh" >/dev/null 2>"$dir/err" || fail "start failed: the set-up ended with 0"
    grep -qF "The private database server did not start; see $fresh/mysql/error.log" "$dir/err" ||
        fail "start failed: said $(cat "$dir/err")"
    unset -f mariadbd
    served_after "$fresh" "after a start that failed"
    said="$fresh/mysql/data holds no database and no account of the program, and no run/config.cfg names it: the"
    said+=" set-up of the private server ended when its server did not start ($fresh/mysql/error.log: [ERROR] A"
    said+=" stand-in's own reason not to start). It is made again."
    grep -qF "$said" "$dir/said" || fail "after a start that failed: said $(cat "$dir/said")"
    stop_private_server "$fresh/mysql" || fail "after a start that failed: the server did not stop"
}

# The signal $1 sent during the install to the run's process group ($2
# "group") or to the run alone ("run"): the install ends with it, nothing
# of it is left running, on disk or in $TMPDIR, the run says only the
# tools' own message, and the next run sets the server up (from the install
# made once for the run).
interrupted_install() {
    local fresh signal=$1 to=$2 run tmp_before left
    begin_cuts_case
    fresh="$dir/cut run"
    install_from_template
    tmp_before=$(tmp_entries)
    # shellcheck disable=SC2016 # expanded by the run's shell
    env --default-signal=INT setsid bash -c 'source "$0"; private_server_first_port=$1; prepare_private_server "$2"' \
        "$tools/privateserver.sh" "$private_server_first_port" "$fresh" >"$dir/out" 2>"$dir/err" &
    run=$!
    await_moment "$run" "$fresh" mysql
    if [ "$to" = group ]; then kill -s "$signal" -- "-$run"; else kill -s "$signal" "$run"; fi
    await_end "$run" "SIG$signal to the $to"
    [ "$rc" -eq $((128 + $(kill -l "$signal"))) ] || fail "SIG$signal to the $to: status $rc: $(cat "$dir/err")"
    [ "$(cat "$dir/err")" = "$interrupted" ] || fail "SIG$signal to the $to: said $(cat "$dir/err")"
    left=$(working_in "$fresh")
    [ -z "$left" ] || fail "SIG$signal to the $to: left $left"
    [ "$(ls -A "$fresh/mysql")" = install.log ] || fail "SIG$signal to the $to: left $(ls -A "$fresh/mysql")"
    left=$(tmp_left "$tmp_before" "$fresh") || fail "SIG$signal to the $to: left in $TMPDIR: $left"
    served_after "$fresh" "SIG$signal to the $to"
    stop_private_server "$fresh/mysql" || fail "SIG$signal to the $to: the server did not stop"
}

# An interrupt from the terminal (Ctrl-C: SIGINT to the run's process group).
case_install_interrupted() {
    interrupted_install INT group
}

# A SIGTERM of the run alone.
case_install_stopped() {
    interrupted_install TERM run
}

# A first run killed with its process group (kill -9 -- -PGID), hung up
# (SIGHUP to its process group, as when its terminal closes) and killed
# alone (kill -9 of its own process) $2 s after the bootstrap server of its
# install appeared, side by side, each in a folder of its own: the install
# ends with the run, and the next run, started as tools/run.sh (under the
# tools' lock) $1 ("at-once", or "after" nothing of the install runs any
# more, which the end of the run alone must bring about), sets the server
# up and serves; nothing of the install is left running, in the run's
# folder or in $TMPDIR.
killed_ways() {
    local cases=() case how port folder rc
    begin_cuts_case
    slow_bootstrap
    while read -r how port folder; do
        killed_install "$how" "$2" "$dir/$folder" $((private_server_first_port + port)) "$1" &
        cases+=("$!")
    done <<'WAYS'
KILL-group 100 killed group
HUP-group 200 hung up
KILL-run 300 killed alone
WAYS
    for case in "${cases[@]}"; do
        rc=0
        wait "$case" || rc=$?
        [ "$rc" -eq 0 ] || fail "a first run cut $2 s into its install, the next run $1: a case failed (above)"
    done
}

# A first run killed or hung up 0.2 s into its install.
case_killed_install_0_2() {
    killed_ways at-once 0.2
}

# A first run killed or hung up 0.5 s into its install.
case_killed_install_0_5() {
    killed_ways at-once 0.5
}

# A first run killed or hung up 1 s into its install.
case_killed_install_1_0() {
    killed_ways at-once 1.0
}

# A first run killed or hung up 0.5 s into its install, the next run
# started once nothing of the install runs any more.
case_killed_install_after() {
    killed_ways after 0.5
}

# A first run killed alone (kill -9 of its own process) in the moment
# between the start of its install's keeper and the keeper being tied to it
# (its parent's death to signal it from then on, which setpriv sets as it
# starts the keeper's shell): the keeper, whose run was gone before it was
# tied to it, starts nothing and ends, so that nothing of the install is
# left running (the bootstrap server held, so that an install left running
# never ends); the next run, started as tools/run.sh, sets the server up
# and serves. A stand-in for setpriv, first on the cut run's PATH, holds the
# keeper there until the run is killed, and then becomes the real one.
case_killed_before_tied() {
    local folder what="killed before its install's keeper was tied to it" held go run keeper tmp_before aside bound
    begin_cuts_case
    folder="$dir/killed alone"
    slow_bootstrap
    mkdir "$dir/untied"
    mkfifo "$dir/untied/held" "$dir/untied/go"
    cat > "$dir/untied/setpriv" <<EOF
#!/usr/bin/env bash
echo "\$\$" > "$dir/untied/held"
read -r _ < "$dir/untied/go"
exec $(command -v setpriv) "\$@"
EOF
    chmod +x "$dir/untied/setpriv"
    exec {held}<>"$dir/untied/held"
    tmp_before=$(tmp_entries)
    PATH="$dir/untied:$PATH" MYSQLD_BOOTSTRAP="$dir/slow bootstrap" as_run "$folder" "$private_server_first_port" \
        >"$folder.out" 2>"$folder.err" &
    run=$!
    bound=$((SECONDS + 300))
    until read -rt 0.2 -u "$held" keeper; do
        kill -0 "$run" 2>/dev/null || fail "$what: the run ended first: $(cat "$folder.out" "$folder.err")"
        [ "$SECONDS" -lt "$bound" ] || fail "$what: its install's keeper not started within 300 s"
    done
    # Ended with the case should it fail while the keeper is held.
    standins+=("$keeper")
    aside=$(compgen -G "$folder/mysql/data.new.*") || fail "$what: no folder being made"
    kill -KILL "$run"
    await_end "$run" "$what, the cut run"
    [ "$rc" -eq 137 ] || fail "$what: the cut run's status $rc"
    exec {go}<>"$dir/untied/go"
    echo go >&"$go"
    await_gone "$folder" "$what"
    standins=()
    next_run_serves "$folder" "$private_server_first_port" "$what" "$tmp_before"
    [ "$(said_in "$folder.said")" = "$(removed "$aside")" ] || fail "$what: the next run said $(cat "$folder.said")"
    stop_private_server "$folder/mysql" || fail "$what: the server did not stop"
}

# An install of an earlier version of the tools, which ran on in a process
# group of its own once its run was killed (its bootstrap server working in
# the folder being made, named through a link in $TMPDIR), held waiting for
# its statements once started (so that it would run on for ever): the next
# run ends it, removes the folder, saying so, and serves (from the install
# made once for the run). While it cannot be ended (a kill that signals
# nothing, as for a process stuck in a failing disk), the run says so and
# what to do, removes nothing and ends with 1.
case_earlier_install_running() {
    local fresh aside link tool bootstrap wchan bound left
    begin_cuts_case
    fresh="$dir/cut run"
    slow_bootstrap
    install_from_template
    mkdir -p "$fresh/mysql"
    aside=$(mktemp -d "$fresh/mysql/data.new.XXXXXX")
    link=$(mktemp -d)
    ln -s "$aside" "$link/data"
    FEED=held MYSQLD_BOOTSTRAP="$dir/slow bootstrap" setsid timeout 600 mariadb-install-db --no-defaults \
        --datadir="$link/data" --user="$(id -un)" --auth-root-authentication-method=socket --skip-test-db \
        >/dev/null 2>&1 &
    tool=$!
    await_bootstrap "$tool" "$fresh" "an earlier version's install"
    bootstrap=$(bootstrap_of "$fresh")
    bound=$((SECONDS + 300))
    # Started: it reads its statements (from a pipe), its data's files made.
    while wchan=; { read -r wchan < "/proc/$bootstrap/wchan" || true; } 2>/dev/null; [[ $wchan != *pipe_read* ]]; do
        [ "$SECONDS" -lt "$bound" ] || fail "an earlier version's install: its bootstrap server not started within 300 s"
        nap 0.05
    done
    # shellcheck disable=SC2016 # expanded by the run's shell
    bash -c 'source "$0"; install_end_bound=1; kill() { :; }; prepare_private_server "$1"' "$tools/privateserver.sh" \
        "$fresh" >/dev/null 2>"$dir/err" && fail "an earlier version's install not ending: the run went on"
    [ "$(cat "$dir/err")" = "The set-up of the private server that made $aside, cut short, still runs (process $(
        bootstrap_of "$fresh")) after 1 s: nothing removed. Run this again once it has ended." ] ||
        fail "an earlier version's install not ending: said $(cat "$dir/err")"
    [ -d "$aside" ] || fail "an earlier version's install not ending: its folder removed"
    served_after "$fresh" "an earlier version's install left running"
    [ "$(said_in "$dir/said")" = "$(removed "$aside")" ] ||
        fail "an earlier version's install left running: said $(cat "$dir/said")"
    left=$(working_in "$fresh")
    [ -z "$left" ] || fail "an earlier version's install left running: still runs $left"
    ! compgen -G "$fresh/mysql/data.new.*" >/dev/null || fail "an earlier version's install: left $(ls "$fresh/mysql")"
    await_end "$tool" "an earlier version's install"
    rm -rf "$link"
    stop_private_server "$fresh/mysql" || fail "an earlier version's install: the server did not stop"
}

# A first run cut short once the server's data were made (copied from the
# install made once for the run): the next run makes them again, since they
# never served, and finishes the set-up.
case_cut_once_installed() {
    local cut out
    begin_cuts_case
    cut="$dir/cut short"
    install_from_template
    install_private_server "$cut/mysql" || fail "cut short: no data made"
    out=$(prepare_private_server "$cut" 2>"$dir/err") || fail "cut short: the next run failed"
    names_private_server "$cut" || fail "cut short: the settings file does not name the server: $(cat "$cut/config.cfg")"
    grep -qF "answers this computer alone" <<< "$out" || fail "cut short: said $out"
    grep -qF "It is made again." "$dir/err" || fail "cut short: said $(cat "$dir/err")"
}

# The settings file of a set-up server lost (the server as the first run
# left it, started): a run says so and makes no other account or settings
# file.
case_settings_lost() {
    local cut rc
    begin_cuts_case
    cut="$dir/cut short"
    copy_template first-run "$cut"
    prepare_private_server "$cut" >/dev/null || fail "settings file lost: the run before failed"
    mv "$cut/config.cfg" "$dir/cut.cfg"
    rc=0
    prepare_private_server "$cut" >/dev/null 2>"$dir/err" || rc=$?
    [ "$rc" -ne 0 ] || fail "settings file lost: the run went on"
    grep -qF "run/config.cfg is gone" "$dir/err" || fail "settings file lost: said $(cat "$dir/err")"
    [ ! -e "$cut/config.cfg" ] || fail "settings file lost: a new one written"
}

# Data that may hold a shop's, named by no settings file, are never
# removed, also when the server does not start from them, and the run says
# what to do: the program's account (a server as the first run left it,
# its settings file lost) on a server whose accounts of a database cannot
# be read (its table moved away); a database of its own beside no server's
# tables. The failed start's log is still there after the next start.
case_shop_data_kept() {
    local cut fresh what kept folder kept_sum rc
    begin_cuts_case
    fresh="$dir/cut run"
    cut="$dir/cut short"
    copy_template first-run "$cut"
    mv "$cut/config.cfg" "$dir/cut.cfg"
    mv "$cut/mysql/data/mysql/db.frm" "$dir/db.frm"
    mkdir -p "$fresh/mysql/data/negozio"
    printf 'default-character-set=utf8mb4\n' > "$fresh/mysql/data/negozio/db.opt"
    while read -r what kept folder; do
        (cd "$folder/mysql/data" && find . -type f | sort) > "$dir/files"
        kept_sum=$(md5sum < "$folder/mysql/data/$kept")
        rc=0
        prepare_private_server "$folder" >/dev/null 2>"$dir/err" || rc=$?
        [ "$rc" -ne 0 ] || fail "$what: the run went on"
        grep -qF "No run/config.cfg names the private server under $folder/mysql, whose data may hold a shop's (a database, or the program's account): nothing is removed." \
            "$dir/err" || fail "$what: said $(cat "$dir/err")"
        (cd "$folder/mysql/data" && find . -type f | sort) | comm -23 "$dir/files" - > "$dir/gone"
        [ ! -s "$dir/gone" ] || fail "$what: removed $(cat "$dir/gone")"
        [ "$(md5sum < "$folder/mysql/data/$kept")" = "$kept_sum" ] || fail "$what: $kept changed"
        [ ! -e "$folder/config.cfg" ] || fail "$what: a settings file written"
    done <<CASES
account mysql/global_priv.MAD $cut
database negozio/db.opt $fresh
CASES
    grep -qF "Table 'mysql.db' doesn't exist" "$cut/mysql/error.log" ||
        fail "account kept: the log $(cat "$cut/mysql/error.log")"
    mv "$dir/db.frm" "$cut/mysql/data/mysql/db.frm"
    mv "$dir/cut.cfg" "$cut/config.cfg"
    prepare_private_server "$cut" >/dev/null || fail "settings file put back: the run failed"
    grep -qF "Table 'mysql.db' doesn't exist" "$cut/mysql/error.log.1" || fail "the failed start's log not kept"
    grep -qF "ready for connections" "$cut/mysql/error.log" || fail "the start's log: $(cat "$cut/mysql/error.log")"
    stop_private_server "$cut/mysql" || fail "cut short: the server did not stop"
}

# A first run cut at each point of the table on its standard input after
# its server started (the function cut, at its how-manieth call, and the
# server then left running or gone with the run), its install copied from
# the one made once for the run: the next run serves.
first_run_cuts() {
    local fresh at nth left_so
    begin_cuts_case
    fresh="$dir/cut run"
    install_from_template
    while read -r at nth left_so; do
        stop_private_server "$fresh/mysql" || fail "first run cut: the server before did not stop"
        rm -rf "$fresh"
        cut_run "$fresh" "$at" "$nth" "$left_so"
        [ ! -f "$fresh/config.cfg" ] || [ "$at" = create_account ] || fail "first run cut at $at: a settings file"
        served_after "$fresh" "first run cut at $at $nth, the server $left_so"
    done
    stop_private_server "$fresh/mysql" || fail "first run cut: the server did not stop"
}

# A first run cut once its server started, the server left running.
case_first_run_cut_running() {
    first_run_cuts <<'CUTS'
record_port 1 running
write_config 1 running
create_account 1 running
CUTS
}

# A first run cut once its server started, the server gone with it.
case_first_run_cut_gone() {
    first_run_cuts <<'CUTS'
record_port 1 gone
create_account 1 gone
CUTS
}

# A run cut at each point of the table on its standard input (as for
# first_run_cuts) while it moves the server (as the first run left it) to
# another port: its port taken while it was stopped, the server starts on
# the next one, and the next run serves on the port it has.
port_move_cuts() {
    local at nth left_so
    begin_cuts_case
    copy_template first-run "$work"
    while read -r at nth left_so; do
        stop_private_server "$work/mysql" || fail "port moved: the server did not stop"
        standin=
        take_port "$(recorded_port "$work/mysql")" listen || fail "port moved: the port cannot be taken"
        cut_run "$work" "$at" "$nth" "$left_so"
        served_after "$work" "port moved, run cut at $at $nth, the server $left_so"
        release_port
    done
}

# A run cut while it moves the server to another port, the server left
# running.
case_port_move_cut_running() {
    port_move_cuts <<'CUTS'
record_port 1 running
write_file 1 running
set_config_port 1 running
write_file 2 running
CUTS
}

# A run cut while it moves the server to another port, the server gone with
# it.
case_port_move_cut_gone() {
    port_move_cuts <<'CUTS'
set_config_port 1 gone
write_file 2 gone
CUTS
}

run_case "$@"
