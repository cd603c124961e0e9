# shellcheck shell=bash
# Functions of the private MariaDB server that tools/run.sh sets up under
# run/mysql; sourced, not run. The server listens on 127.0.0.1 and, once
# shared with a network (run.sh --share), on this computer's addresses in it.
# The folder of the tools, by its whole path (an install's keeper sources
# this file again from another working directory).
private_tools=${BASH_SOURCE[0]%/*}
[ "$private_tools" != "${BASH_SOURCE[0]}" ] || private_tools=.
case $private_tools in
/*) ;;
"") private_tools=/ ;;
*) private_tools=$PWD/$private_tools ;;
esac
# shellcheck source=tools/restorecommon.sh
source "$private_tools/restorecommon.sh"
# The system user this run works as, asked once: the servers' administrator
# and their processes' user. The shell knows it (the \u of a prompt, the
# name of its user); id is asked only where the system has no name for it.
tools_user='\u'
tools_user=${tools_user@P}
[ "$tools_user" != "I have no name!" ] || tools_user=$(id -un)

# The first port tried for a new private server.
private_server_first_port=3306
# The longest working directory, in bytes, in which a private server works:
# MariaDB names each file of its data by its whole path, in at most 511
# bytes, and a table's file of the longest names it allows (a database and
# a table of 64 characters each) takes 145 more bytes after the working
# directory's path (/mysql/data/, the names, the file's ending), so that a
# working directory of 367 bytes fails there; the bound leaves room for
# the server's own longer names. The program's folder, where run/ is made,
# may thus be 340 bytes long.
private_work_bound=344
# The rights of the program's accounts on its database, and all they hold:
# the program creates its database and tables (CREATE), converts and repairs
# those of an earlier version (ALTER, which also adds and drops their keys),
# reads and writes rows, and locks its tables while it writes an invoice or
# a load (LOCK TABLES); the backup's dump tool reads (SELECT). It sees and
# ends only its own account's sessions, and its named locks take no right.
# Written in the order the server lists them.
program_rights="SELECT, INSERT, UPDATE, DELETE, CREATE, ALTER, LOCK TABLES"
# The bounds of every wait on the server, in seconds: a statement of the
# tools (its connection included), the start until the server answers (after
# a power cut it first recovers its data), its stop, and the whole of what a
# run does with the server (set_deadline), a wait for another run included;
# and the end of what an install ran, once signalled.
server_sql_bound=10
server_start_bound=600
server_stop_bound=120
server_run_bound=900
install_end_bound=30
# When the waits of this run end at the latest (SECONDS); none until
# set_deadline.
tools_deadline=

# Makes every wait of this run end within $1 seconds from now.
set_deadline() {
    tools_deadline=$((SECONDS + $1))
}

# Begins a wait that may last $1 seconds: wait_began is now, wait_until
# when it ends (then, or at this run's deadline, and a second at least), and
# its first note is due in 10 s (note_wait).
begin_wait() {
    wait_began=$SECONDS
    wait_until=$((wait_began + $1))
    if [ -n "$tools_deadline" ] && [ "$tools_deadline" -lt "$wait_until" ]; then
        wait_until=$((tools_deadline > wait_began ? tools_deadline : wait_began + 1))
    fi
    next_note=$((wait_began + 10))
}

# Whether the wait begun last is over.
wait_over() {
    [ "$SECONDS" -ge "$wait_until" ]
}

# Whether the wait begun last is to say what it waits for (note_wait): once
# it has lasted 10 s, and then every minute.
note_due() {
    [ "$SECONDS" -ge "$next_note" ]
}

# Says, when it is due (note_due), what the wait begun last waits for ($1).
# Each wait calls it before it looks whether it is over, so that a wait of
# 10 s or more has said what it waits for before it gives up, however long
# its last look took.
note_wait() {
    note_due || return 0
    echo "$1: waited $((SECONDS - wait_began)) s, at most $((wait_until - wait_began)) s in all." >&2
    next_note=$((SECONDS + 60))
}

# Holds the tools' lock of the working directory $1 on descriptor 9, so
# that two runs (tools/run.sh, tools/server.sh, tools/restore.sh) never
# start, stop or change the private server at once: the second waits for
# the first, saying which process it waits for, up to this run's deadline.
# The lock goes with the process that holds it, however it ends; what would
# outlive the run (the server, the program) is started without it (9>&-).
hold_server_lock() {
    local lock=$1/server.lock
    exec 9>>"$lock" || return 1
    flock -n 9 || await_server_lock "$lock" || return 1
    printf 'process %s (%s)\n' "$$" "${0##*/}" > "$lock"
    # The folders of restores cut short: no run of the tools but this one
    # holds the lock, so none is still in use.
    local cut=("$1"/restore.tmp.*)
    [ ! -e "${cut[0]}" ] || rm -rf "${cut[@]}"
}

# Waits for the other run that holds the tools' lock $1 (opened on
# descriptor 9) to end, saying which it is, up to this run's deadline;
# fails, saying so and letting go of the file, at the bound.
await_server_lock() {
    local holder
    holder=$(head -n 1 "$1" 2>/dev/null) || holder=
    holder=${holder:-a process}
    echo "Another run of the tools ($holder) is starting, stopping or changing the private server: this one" \
        "waits for it to end." >&2
    begin_wait "$server_run_bound"
    until flock -w 1 9; do
        note_wait "Waiting for the other run of the tools ($holder) to end"
        if wait_over; then
            echo "The other run of the tools ($holder) still works on the private server after" \
                "$((SECONDS - wait_began)) s: nothing done here. Run this again once it has ended." >&2
            exec 9>&-
            return 1
        fi
    done
}

# Whether the working directory $1 is short enough for a private server
# (private_work_bound, counted in bytes); says so when it is not.
private_work_fits() {
    local LC_ALL=C
    [ "${#1}" -gt "$private_work_bound" ] || return 0
    echo "The working directory $1 is ${#1} bytes long: a private database server works only in one of at most" \
        "$private_work_bound bytes (MariaDB names each file of its data by its whole path, in at most 511 bytes)." \
        "Move the program's folder to a path of at most $((private_work_bound - 4)) bytes, or name a shop's own" \
        "server in run/config.cfg." >&2
    return 1
}

# The first port from $1 on which nothing answers on 127.0.0.1.
first_free_port() {
    local port=$1
    # shellcheck disable=SC2016 # expanded by that shell
    while timeout 5 bash -c 'exec 3<>"/dev/tcp/127.0.0.1/$0"' "$port" 2>/dev/null; do port=$((port + 1)); done
    echo "$port"
}

# The processes of the program $1 (its name, however its path was spelled;
# any program when empty) with a word of the command line that matches the
# extended expression $2, into the array found_pids; read by this shell
# itself, without a process of its own, as it is asked in every wait for a
# server. A process may end while it is looked at.
find_processes() {
    local file words word
    found_pids=()
    for file in /proc/[0-9]*/cmdline; do
        { mapfile -d '' -t words < "$file"; } 2>/dev/null || continue
        [ "${#words[@]}" -gt 0 ] || continue
        [ -z "$1" ] || [ "${words[0]##*/}" = "$1" ] || continue
        for word in "${words[@]}"; do
            if [[ $word =~ $2 ]]; then
                file=${file#/proc/}
                found_pids+=("${file%/cmdline}")
                break
            fi
        done
    done
    return 0
}

# The processes that find_processes finds, one a line.
processes_of() {
    find_processes "$@"
    [ "${#found_pids[@]}" -eq 0 ] || printf '%s\n' "${found_pids[@]}"
}

# The processes of the server of the folder $1, into the array
# server_pid_list: the mariadbd processes working in its data folder, as a
# server works in its own data folder however its path was spelled. Its pid
# file is no proof: left from before a power cut it can name another
# process since, and it can be gone while the server runs.
find_server_pids() {
    local pid
    find_processes mariadbd '(^|/)mariadbd$'
    server_pid_list=()
    for pid in "${found_pids[@]}"; do
        [ ! "/proc/$pid/cwd" -ef "$1/data" ] || server_pid_list+=("$pid")
    done
}

# The processes of the server of the folder $1 (find_server_pids), one a line.
server_pids() {
    find_server_pids "$1"
    [ "${#server_pid_list[@]}" -eq 0 ] || printf '%s\n' "${server_pid_list[@]}"
}

# The first process of the server of the folder $1; fails when it does not run.
server_pid() {
    find_server_pids "$1"
    [ "${#server_pid_list[@]}" -gt 0 ] || return 1
    echo "${server_pid_list[0]}"
}

# Whether the server of the folder $1 runs.
server_running() {
    find_server_pids "$1"
    [ "${#server_pid_list[@]}" -gt 0 ]
}

# The server of the folder $1 as the messages name it: its process and log.
server_named() {
    local pids
    pids=$(server_pids "$1")
    pids=${pids//$'\n'/, }
    echo "The private database server (process ${pids:-not running}; its log: $1/error.log)"
}

# The client on the server of the folder $1 as its administrator, into the
# array admin_client: the system user who set it up, through the socket
# (mariadb-install-db makes root and that user so, and only root is let in
# as root). The client runs from the server's folder and names the socket
# there, as the server names it from its data folder (start_private_server):
# a socket's path must fit in 107 bytes, the folder's need not, and the
# server is reached however its folder is reached now (moved while it runs,
# through a link, by its real path). The arguments that follow name files by
# their whole paths.
set_admin_client() {
    admin_client=(env -C "$1" mariadb --no-defaults --socket=sock -u"$tools_user")
}

# Runs the administrator's client (set_admin_client) with the arguments
# that follow; every call waits at most server_sql_bound seconds, its
# connection included, and says so when the server did not answer.
root_sql() {
    local rc=0 admin_client
    set_admin_client "$1"
    timeout -k 2 "$server_sql_bound" "${admin_client[@]}" -N "${@:2}" || rc=$?
    if [ "$rc" -eq 124 ] || [ "$rc" -eq 137 ]; then
        echo "$(server_named "$1") did not answer within $server_sql_bound s." >&2
    fi
    return "$rc"
}

# The port on which the server of the folder $1 answers on its socket, asked
# once within a few seconds, into answered_port; what the client said when
# it got no answer into client_said. Fails when it does not answer.
ask_port() {
    local admin_client rc=0
    set_admin_client "$1"
    answered_port=
    client_said=$(timeout -k 1 5 "${admin_client[@]}" --connect-timeout=3 -N -e "SELECT @@port" 2>&1) || rc=$?
    if [ "$rc" -eq 0 ] && [[ $client_said =~ ^[0-9]+$ ]]; then
        answered_port=$client_said
        client_said=
        return 0
    fi
    return 1
}

# Whether the client's refusal $1 is one that no wait ends: the server
# answers, but not to this user (run as another than the one who set it up),
# or the client cannot make its socket at all.
refusal_for_good() {
    [[ $1 =~ ERROR\ (1045|1698|2001)\  ]]
}

# Waits for the server process $2 of the folder $1 to answer on its socket,
# as the server of the port $3 when one is given, and prints that port.
# Fails when the process ends first (1), or is still silent at the bound
# of a start or of this run, or refuses the tools' client as no wait can
# mend (2, said).
await_answer() {
    local server=$1 pid=$2 answered_port client_said
    begin_wait "$server_start_bound"
    while kill -0 "$pid" 2>/dev/null; do
        # The server makes its socket once it takes connections: until then
        # the client has nothing to ask.
        if [ -S "$server/sock" ]; then
            if ask_port "$server" && [ "$answered_port" = "${3:-$answered_port}" ]; then
                echo "$answered_port"
                return 0
            fi
            if refusal_for_good "$client_said"; then
                echo "$(server_named "$server") runs but refuses the tools' client: ${client_said%%$'\n'*}" >&2
                return 2
            fi
        fi
        if note_due; then
            note_wait "$(server_named "$server") does not answer yet (after a power cut it first recovers its data)"
        fi
        if wait_over; then
            echo "$(server_named "$server") did not answer within $((wait_until - wait_began)) s." >&2
            return 2
        fi
        sleep 0.1
    done
    return 1
}

# Starts the server of the folder $1 on the first free port from $2 and
# prints the port it really listens on. A port can look free and still be
# taken before the server binds it (another program, another server starting
# at the same time): the server then stops at once, and the next free port
# is tried, on the addresses of now. Returns 1, with the error log named,
# on any other failure. Each start writes a new error.log; the one of the
# start before is kept as error.log.1, so that the log a failed start (or
# a tool) named is still there after the next start. The server reads and
# writes files for no one: its folder for them is empty, and no server's
# process but root's may write there; nor does it put a table's files
# outside its data folder (DATA DIRECTORY, which a backup brought back
# could name, is not followed).
start_private_server() {
    local server=$1 port=$2 bind pid answer tries
    # The server's program is where the system installs it, /usr/sbin on
    # Debian, which the PATH of a user who is not root does not list.
    local PATH=$PATH:/usr/local/sbin:/usr/sbin:/sbin
    if ! mkdir -p "$server/no-files" || ! chmod 500 "$server/no-files"; then
        return 1
    fi
    if [ -e "$server/error.log" ] && ! mv -f "$server/error.log" "$server/error.log.1"; then
        return 1
    fi
    for ((tries = 0; tries < 20; tries++)); do
        port=$(first_free_port "$port")
        bind=$(listen_addresses "$server")
        : > "$server/error.log"
        mariadbd --no-defaults --datadir="$server/data" --socket=../sock --port="$port" \
            --bind-address="$bind" --pid-file="$server/pid" --log-error="$server/error.log" --user="$tools_user" \
            --skip-name-resolve --secure-file-priv="$server/no-files" --skip-symbolic-links >/dev/null 2>&1 9>&- &
        pid=$!
        answer=0
        await_answer "$server" "$pid" "$port" || answer=$?
        [ "$answer" -ne 0 ] || return 0
        [ "$answer" -eq 1 ] || return 1
        wait "$pid" 2>/dev/null || true
        grep -q "Bind on TCP/IP port" "$server/error.log" || break
        port=$((port + 1))
    done
    echo "The private database server did not start; see $server/error.log" >&2
    return 1
}

# Stops the server of the folder $1 when it runs, waiting up to
# server_stop_bound seconds for it to end; fails, saying so, when it is
# still there. No other process is ever signalled.
stop_private_server() {
    local server=$1 pids
    pids=$(server_pids "$server")
    [ -n "$pids" ] || return 0
    begin_wait "$server_stop_bound"
    # shellcheck disable=SC2086 # one process a word
    kill -TERM $pids 2>/dev/null || true
    while server_running "$server"; do
        note_wait "Waiting for the private database server (process ${pids//$'\n'/, }) to stop"
        if wait_over; then
            echo "The private database server (process ${pids//$'\n'/, }) did not stop within" \
                "$((wait_until - wait_began)) s; see $server/error.log. It was asked to stop: it stops once it" \
                "goes on (a server held stopped, or on a failing disk, may never do so)." >&2
            return 1
        fi
        sleep 0.1
    done
}

# Sets up a new server in the folder $1, within the bound of a start: its
# data are made in a folder beside data/ (data.new.*) and renamed data only
# once the set-up tool ended well, so that data/ is always whole, and a run
# cut meanwhile leaves only that folder, which never served (the next run
# removes it, see clear_unfinished_setup). The install never outlives the
# run, however the run ends (run_install_tool), and writes nothing outside
# the server's folder.
install_private_server() {
    local server=$1 aside signalled='' rc=0
    if [ -e "$server/data" ]; then
        echo "$server/data is there already: no other server set up over it." >&2
        return 1
    fi
    mkdir -p "$server" || return 1
    aside=$(mktemp -d "$server/data.new.XXXXXX") || return 1
    run_install_tool "$aside" "$server/install.log" || rc=$?
    if [ "$rc" -eq 0 ] && mv -T "$aside" "$server/data"; then
        return 0
    fi
    ! remove_aside "$aside" || say_install_failed "$server" "$rc"
    [ -z "$signalled" ] || kill -s "$signalled" "$BASHPID"
    return 1
}

# Says why the set-up of the server of the folder $1 failed, its tool's
# status $2, or the signal that stopped the run ("signalled").
say_install_failed() {
    if [ -n "$signalled" ]; then
        echo "The set-up of the private server was interrupted: nothing of it is kept; the next run sets it up." >&2
    elif [ "$2" -eq 124 ]; then
        echo "The set-up of the private database server did not end within $((wait_until - wait_began)) s; see" \
            "$1/install.log" >&2
    else
        echo "The private database server could not be set up; see $1/install.log" >&2
    fi
}

# Runs the setup tool on the folder $1, where the data are made, what it
# says into the file $2, within the bound of a start, and returns its
# status. The tool runs from inside that folder, named "." (it cannot name
# a folder whose path holds a space), its bootstrap server's temporary
# files there too (not in /tmp, where a cut install would leave them),
# under a keeper (keep_install) that ties it to this run: however this run
# ends, killed with its process group or alone, hung up or interrupted,
# the keeper ends the install's whole process group. An interrupt, a
# hang-up or a stop of this run (SIGINT, SIGHUP, SIGTERM) is named in the
# caller's "signalled" once the install has ended (the caller then ends by
# it, its own handling of those signals back in place).
run_install_tool() {
    local aside=$1 log=$2 run=$BASHPID keeper='' rc=0 traps
    traps=$(trap -p INT TERM HUP)
    trap 'signalled=INT; [ -z "$keeper" ] || kill -TERM "$keeper" 2>/dev/null' INT
    trap 'signalled=TERM; [ -z "$keeper" ] || kill -TERM "$keeper" 2>/dev/null' TERM
    trap 'signalled=HUP; [ -z "$keeper" ] || kill -TERM "$keeper" 2>/dev/null' HUP
    begin_wait "$server_start_bound"
    # shellcheck disable=SC2016 # expanded by the keeper's shell
    (cd "$aside" && exec setsid setpriv --pdeathsig TERM bash -c 'source "$0"; keep_install "$@"' \
        "$private_tools/privateserver.sh" "$run" $((wait_until - wait_began)) mariadb-install-db --no-defaults \
        --datadir=. --tmpdir=. --user="$tools_user" --auth-root-authentication-method=socket --skip-test-db) \
        >"$log" 2>&1 9>&- &
    keeper=$!
    [ -z "$signalled" ] || kill -TERM "$keeper" 2>/dev/null || true
    # A signal ends the wait early: wait again until the keeper has ended.
    while wait "$keeper" || rc=$?; [ -n "$signalled" ] && kill -0 "$keeper" 2>/dev/null; do
        rc=0
    done
    # Waited for: its number is no longer this run's child.
    keeper=
    trap - INT TERM HUP
    eval "$traps"
    return "$rc"
}

# Keeps the setup tool of an install, run as the command that follows its
# first two arguments within $2 seconds, tied to the run $1, of which it is
# a child: started by it in a session of its own (no signal of the run's
# terminal or process group reaches it) with SIGTERM as the signal of its
# parent's death. The tool runs in a process group of its own (timeout's);
# when the run ends, however it ends, or sends SIGTERM, and when the tool
# fails, that whole group is ended, so that nothing of the install runs on.
# Ends with the tool's status, 1 when ended by a signal, 125 when the run
# was gone before this process was tied to it (nothing is started then).
keep_install() {
    local rc=0
    trap 'end_install_tool "$!"; exit 1' TERM
    # Read when this shell started, once the parent's death was to signal it.
    [ "$PPID" = "$1" ] || exit 125
    timeout -k 5 "$2" "${@:3}" &
    wait "$!" || rc=$?
    # The tool was waited for: its number is no longer this process's child.
    trap '' TERM
    [ "$rc" -eq 0 ] || end_install_group "$!"
    exit "$rc"
}

# Ends the setup tool $1 that keep_install started (timeout, its child not
# yet waited for, so the number is its own), before it made its process
# group too, and then that group (end_install_group).
end_install_tool() {
    [ -n "$1" ] || return 0
    kill -KILL "$1" 2>/dev/null || true
    end_install_group "$1"
}

# Ends the processes of the setup tool's group $1 (timeout's, numbered as
# its first process), waiting up to install_end_bound seconds for them to
# go; fails, saying so, when one is still there. While one of them runs, no
# other process can be given that number, so the signal reaches the tool's
# alone.
end_install_group() {
    local end=$((SECONDS + install_end_bound))
    while ps -e -o pgid=,stat= | awk -v group="$1" '$1 == group && $2 !~ /^Z/ { found = 1 } END { exit !found }'; do
        kill -KILL -- "-$1" 2>/dev/null || true
        if [ "$SECONDS" -ge "$end" ]; then
            echo "The set-up tool's processes (process group $1) did not end within $install_end_bound s." >&2
            return 1
        fi
        sleep 0.05
    done
}

# The processes of a set-up of the private server that work in the folder
# $1, where it makes the server's data: the bootstrap server, and the setup
# tool with what runs it (its keeper, timeout), whose command line names
# the tool. Only a set-up works in such a folder, which the tools made for
# it. A process may end while it is looked at.
install_pids() {
    local pid
    for pid in $(processes_of mariadbd '(^|/)mariadbd$') $(processes_of '' '(^|/)mariadb-install-db$'); do
        [ ! "/proc/$pid/cwd" -ef "$1" ] || echo "$pid"
    done
}

# Removes the folder $1 in which a set-up of the private server made its
# data, once nothing of that set-up works there: what still does (the
# install of a run killed a moment ago, which its keeper is ending, or of
# an earlier version of the tools, which ran on) is ended, and waited for
# up to install_end_bound seconds. Fails, saying what to do, when some of
# it is still there or the folder cannot be removed.
remove_aside() {
    local aside=$1 pids end=$((SECONDS + install_end_bound))
    while pids=$(install_pids "$aside") && [ -n "$pids" ]; do
        # shellcheck disable=SC2086 # one process a word
        kill -KILL $pids 2>/dev/null || true
        if [ "$SECONDS" -ge "$end" ]; then
            echo "The set-up of the private server that made $aside, cut short, still runs (process" \
                "${pids//$'\n'/, }) after $install_end_bound s: nothing removed. Run this again once it has ended." >&2
            return 1
        fi
        sleep 0.05
    done
    rm -rf "$aside" && return 0
    echo "$aside, left by a set-up of the private server, could not be removed: remove it and run this again." >&2
    return 1
}

# Creates the program's account norvel@127.0.0.1 with the password $2 on the
# server of the folder $1, unless it has it already (its rights come with
# give_rights). The statements reach the client on its standard input
# (made by the shell itself, so no program is started with them): never on
# a command line, which every local user can read while it runs.
create_account() {
    local server=$1 password=$2 sql
    password=${password//\\/\\\\}
    password=${password//\'/\\\'}
    printf -v sql "CREATE USER IF NOT EXISTS 'norvel'@'127.0.0.1' IDENTIFIED BY '%s';" "$password"
    root_sql "$server" <<< "$sql"
}

# Writes the text $2 and a line end as the whole of the file $1, readable
# and writable by its owner alone: into a new file beside it (made by this
# shell, refused if the name is taken), then renamed, so that a run cut
# meanwhile leaves the file as it was or whole.
write_file() {
    local new=$1.$BASHPID.$SRANDOM written=1
    [ -n "${tools_umask:-}" ] || tools_umask=$(umask)
    umask 077
    set -o noclobber
    { printf '%s\n' "$2" > "$new"; } 2>/dev/null || written=
    set +o noclobber
    umask "$tools_umask"
    if [ -z "$written" ] || ! mv -f "$new" "$1"; then
        [ -z "$written" ] || rm -f "$new"
        echo "$1 could not be written." >&2
        return 1
    fi
}

# Writes the settings file $1 naming the server at the address $4, port $2,
# with the account's password $3 and the database $5, readable and writable
# by its owner alone from the moment it exists.
write_config() {
    write_file "$1" "$(printf '[SERVER_ADDR]\n%s\n[SERVER_PORT]\n%s\n[USER_LOG]\nnorvel\n[USER_PWD]\n%s\n[DB_NAME]\n%s' \
        "$4" "$2" "$3" "$5")"
}
# Writes $2 as the port of the settings file $1 wherever the program reads
# one (the value after SERVER_PORT or [SERVER_PORT], see config_value),
# keeping every other byte, each line's end, the file's mode and owner.
set_config_port() {
    local file=$1 new
    new=$(mktemp "$file.XXXXXX") || return 1
    if ! LC_ALL=C awk -v port="$2" '
        NR % 2 == 1 { key = $0; if (NR == 1) sub(/^\357\273\277/, "", key); sub(/\r$/, "", key) }
        NR % 2 == 0 && (key == "SERVER_PORT" || key == "[SERVER_PORT]") { $0 = port (/\r$/ ? "\r" : "") }
        { print }' "$file" > "$new"; then
        rm -f "$new"
        return 1
    fi
    # awk ends the last line; the file may not have.
    [ -z "$(tail -c 1 "$file")" ] || truncate -s -1 "$new"
    chown --reference="$file" "$new" 2>/dev/null || true
    if ! chmod --reference="$file" "$new" || ! mv -f "$new" "$file"; then
        rm -f "$new"
        return 1
    fi
}

# The value of the key $2 in the settings file $1 into config_read, read as
# the program reads it: lines in pairs, a name (KEY or [KEY]) and its value,
# the last one counting; a line's end of CR LF counts as LF, and the file's
# UTF-8 mark is passed over. Fails when the key is not there (1) or the file
# cannot be read (2). Read by this shell itself: the tools ask the settings
# at every step.
read_config_value() {
    local LC_ALL=C fd line='' name='' lines=0 found=1
    config_read=
    [ ! -d "$1" ] && { exec {fd}<"$1"; } 2>/dev/null || return 2
    while IFS= read -r line <&"$fd" || [ -n "$line" ]; do
        lines=$((lines + 1))
        [ "$lines" -gt 1 ] || line=${line#$'\357\273\277'}
        line=${line%$'\r'}
        if [ $((lines % 2)) -eq 1 ]; then
            name=$line
        elif [ "$name" = "$2" ] || [ "$name" = "[$2]" ]; then
            config_read=$line
            found=0
        fi
        line=
    done
    exec {fd}<&-
    if [ $((lines % 2)) -eq 1 ] && { [ "$name" = "$2" ] || [ "$name" = "[$2]" ]; }; then
        config_read=
        found=0
    fi
    return "$found"
}

# The value of the key $2 in the settings file $1 (read_config_value), on a
# line of its own. Fails when the key is not there.
config_value() {
    read_config_value "$1" "$2" || return
    printf '%s\n' "$config_read"
}

# The text of the file $1 into file_text, as a command substitution of its
# contents gives it (without the line ends at its end); fails, file_text
# empty, when it cannot be read. Read by this shell itself.
read_text() {
    local fd
    file_text=
    [ ! -d "$1" ] && { exec {fd}<"$1"; } 2>/dev/null || return 1
    IFS= read -r -d '' file_text <&"$fd" || true
    exec {fd}<&-
    file_text=${file_text%"${file_text##*[!$'\n']}"}
}

# Whether the text $1 has a line that is $2 as a whole.
has_line() {
    [[ $'\n'$1$'\n' == *$'\n'"$2"$'\n'* ]]
}

# Whether the settings file of the working directory $1 names its private
# server: 127.0.0.1 and a port that server was recorded with (record_port).
# Not "localhost", which the program's client library takes for the system's
# own server's socket, nor "::1", where the private server does not listen.
names_private_server() {
    local work=$1 addr port
    [ -f "$work/mysql/port" ] || return 1
    read_config_value "$work/config.cfg" SERVER_ADDR || return 1
    addr=$config_read
    read_config_value "$work/config.cfg" SERVER_PORT || return 1
    port=$config_read
    [ "$addr" = 127.0.0.1 ] && [ -n "$port" ] && read_text "$work/mysql/port" && has_line "$file_text" "$port"
}

# The port the server of the folder $1 was last recorded with: the first
# line of its port file. A file that does not begin with a port (garbled)
# is said, and the server is to start on the first free port from the next
# line that is one, or from private_server_first_port; the run then
# records the port it took (record_port).
recorded_port() {
    local line first=yes port=''
    read_text "$1/port" || true
    while IFS= read -r line; do
        if is_port "$line"; then
            port=$line
            break
        fi
        first=
    done <<< "$file_text"
    if [ -z "$first" ]; then
        port=${port:-$private_server_first_port}
        echo "$1/port does not begin with the server's port (it is damaged): the server starts on the first free" \
            "port from $port." >&2
    fi
    echo "$port"
}

# Records $2 as the port of the private server of the working directory $1,
# in mysql/port and in the settings file when there is one. While the file
# is given the new port, mysql/port names the one before too, so that a
# run cut at any point leaves the file naming the private server.
record_port() {
    local work=$1 port=$2 before
    read_config_value "$work/config.cfg" SERVER_PORT || true
    before=$config_read
    if [ -n "$before" ] && [ "$before" != "$port" ]; then
        write_file "$work/mysql/port" "$port"$'\n'"$before" || return 1
        set_config_port "$work/config.cfg" "$port" || return 1
    fi
    read_text "$work/mysql/port" || true
    [ "$file_text" = "$port" ] || write_file "$work/mysql/port" "$port"
}

# The helpers below that count with addresses, prefixes and ports take text
# read from files (run/mysql/share, share-addresses, port) and from other
# programs: each checks its text before it counts with it, and fails (1)
# when the text is not what it takes. Arithmetic on anything else would
# end the caller's whole command in the middle, with a syntax error, even
# under set -e.

# Whether $1 is a port, 1 to 65535, written as the server takes it.
is_port() {
    [[ $1 =~ ^[1-9][0-9]{0,4}$ ]] && [ "$1" -le 65535 ]
}

# The dotted form of the IPv4 address numbered $1 (0 to 2^32 - 1).
ip_text() {
    local text
    ip_text_to text "$1" || return 1
    echo "$text"
}

# Sets the variable named $1 to the dotted form of the IPv4 address
# numbered $2 (ip_text), without a subshell: the tools read their network
# at every step.
ip_text_to() {
    [[ $2 =~ ^[0-9]{1,10}$ ]] && [ $((10#$2)) -le 4294967295 ] || return 1
    local number=$((10#$2))
    printf -v "$1" '%s' "$((number >> 24 & 255)).$((number >> 16 & 255)).$((number >> 8 & 255)).$((number & 255))"
}

# Sets the variable named $1 to the number of the dotted IPv4 address $2.
ip_number_to() {
    is_ipv4 "$2" || return 1
    local IFS=.
    # shellcheck disable=SC2086 # the address's octets
    set -- "$1" $2
    printf -v "$1" '%s' $(((10#$2 << 24) | (10#$3 << 16) | (10#$4 << 8) | 10#$5))
}

# Sets the variable named $1 to the netmask of the prefix $2 (0 to 32), as
# a number.
prefix_mask_to() {
    [[ $2 =~ ^[0-9]{1,2}$ ]] && [ $((10#$2)) -le 32 ] || return 1
    printf -v "$1" '%s' $(((0xFFFFFFFF << (32 - 10#$2)) & 0xFFFFFFFF))
}

# Prints the network $1, an IPv4 network of computers as address/prefix
# (prefix 8 to 32), with its address cut to the network's own
# (192.168.1.7/24 gives 192.168.1.0/24). Anything else is refused, saying
# so: the network goes into the server's accounts and its command line.
share_network() {
    local network
    if ! network_to network "$1"; then
        echo "$network_refusal" >&2
        return 1
    fi
    echo "$network"
}

# Sets the variable named $1 to the network $2 as share_network prints it;
# fails, network_refusal saying why, for anything else. Without a subshell:
# the tools read their network at every step.
network_to() {
    local net=$2 octet number=0 prefix mask address
    network_refusal=
    if ! [[ $net =~ ^([0-9]{1,3})\.([0-9]{1,3})\.([0-9]{1,3})\.([0-9]{1,3})/([0-9]{1,2})$ ]]; then
        number=-1
    else
        prefix=$((10#${BASH_REMATCH[5]}))
        for octet in "${BASH_REMATCH[@]:1:4}"; do
            [ $((10#$octet)) -le 255 ] || number=-1
            [ "$number" -lt 0 ] || number=$((number << 8 | 10#$octet))
        done
        [ "$prefix" -ge 8 ] && [ "$prefix" -le 32 ] || number=-1
    fi
    if [ "$number" -lt 0 ]; then
        network_refusal="Not a network to share the private server with: '$net'. Give an IPv4 network as"
        network_refusal+=" address/prefix, the prefix from 8 to 32, e.g. 192.168.1.0/24 (or 'off' to stop sharing)."
        return 1
    fi
    case $((number >> 24)) in
    0 | 127 | 22[4-9] | 23[0-9] | 24[0-9] | 25[0-5])
        network_refusal="Not a network of computers: '$net' (0.x.x.x, 127.x.x.x, multicast and the reserved"
        network_refusal+=" addresses from 240 on hold none). Give this computer's network, e.g. 192.168.1.0/24."
        return 1
        ;;
    esac
    prefix_mask_to mask "$prefix"
    ip_text_to address $((number & mask))
    printf -v "$1" '%s' "$address/$prefix"
}

# Whether $1 is one network as share_network prints it, and nothing else:
# what the tools read back as the network shared with.
is_network() {
    local network
    network_to network "$1" && [ "$network" = "$1" ]
}

# Whether the dotted IPv4 address $1 is in the network $2 (address/prefix,
# as share_network prints it); fails too (2) when either is not written so.
in_network() {
    local mask address network
    [[ $2 == */* ]] || return 2
    prefix_mask_to mask "${2#*/}" || return 2
    ip_number_to address "$1" || return 2
    ip_number_to network "${2%/*}" || return 2
    [ $((network & mask)) -eq "$network" ] || return 2
    [ $((address & mask)) -eq "$network" ]
}

# This computer's IPv4 addresses inside the network $1 (as share_network
# prints it), one a line.
addresses_in() {
    local shown address
    shown=$(timeout 10 ip -4 -o addr show) || true
    while read -r _ _ _ address _; do
        address=${address%%/*}
        [ -z "$address" ] || ! in_network "$address" "$1" || echo "$address"
    done <<< "$shown"
}

# Whether this computer has an address in the network $1, which the private
# server is about to be shared with; says so when it has none.
network_here() {
    [ -z "$(addresses_in "$1")" ] || return 0
    echo "This computer has no address in $1: the private server is not shared with it, and is left as it" \
        "was. Give the network this computer is in, e.g. 192.168.1.0/24 for 192.168.1.10." >&2
    return 1
}

# The network the server of the folder $1 is shared with, into shared_net;
# fails when none. A share file that holds anything but one network as
# share_network prints it (emptied or cut short by a full disk or a power
# cut, edited by hand) shares nothing: share_damaged is then "yes", and the
# run says so (report_server).
shared_network() {
    shared_net=
    share_damaged=
    [ -e "$1/share" ] || [ -L "$1/share" ] || return 1
    if ! read_text "$1/share" || ! is_network "$file_text"; then
        share_damaged=yes
        return 1
    fi
    shared_net=$file_text
}

# The addresses the server of the folder $1 is to listen on: 127.0.0.1 and,
# while it is shared, this computer's addresses in the shared network, or,
# while this computer has none there (the cable out, a lease that comes late
# at boot), those it last listened on there (remembered_addresses): the
# server binds an address that this computer does not have yet, and answers
# on it as soon as it comes, with no other run.
listen_addresses() {
    local addresses=
    if shared_network "$1"; then
        addresses=$(addresses_in "$shared_net")
        [ -n "$addresses" ] || addresses=$(remembered_addresses "$1" "$shared_net")
    fi
    if [ -z "$addresses" ]; then
        echo 127.0.0.1
    else
        echo "127.0.0.1,${addresses//$'\n'/,}"
    fi
}

# Whether $1 is a dotted IPv4 address.
is_ipv4() {
    local octet
    [[ $1 =~ ^([0-9]{1,3})\.([0-9]{1,3})\.([0-9]{1,3})\.([0-9]{1,3})$ ]] || return 1
    for octet in "${BASH_REMATCH[@]:1}"; do
        [ $((10#$octet)) -le 255 ] || return 1
    done
}

# The addresses of this computer in the network $2 on which the server of
# the folder $1 last listened (remember_addresses), one a line; none when
# not known. They go into the server's command line: anything else in the
# file is passed over.
remembered_addresses() {
    local address
    [ -f "$1/share-addresses" ] || return 0
    while read -r address; do
        if is_ipv4 "$address" && in_network "$address" "$2"; then
            echo "$address"
        fi
    done < "$1/share-addresses"
}

# Remembers under the server's folder $1 this computer's addresses in the
# shared network on which the server listens now (reach_addresses, when
# any), for the starts while this computer has none there.
remember_addresses() {
    local addresses=${reach_addresses%$'\n'}
    [ -n "$addresses" ] || return 0
    read_text "$1/share-addresses" || true
    [ "$file_text" = "$addresses" ] || write_file "$1/share-addresses" "$addresses"
}

# What the running server of the folder $1 listens on, as it says itself:
# its port into bound_port, its addresses (as its bind_address lists them)
# into bound_addresses; while it is shared, this computer's addresses in
# that network into net_addresses, the addresses of that network the server
# listens on into shared_bound (this computer's or not: one it bound before
# this computer had it, or after this computer lost it), those of them that
# are this computer's into reach_addresses, and the first of these into
# reach_address (empty when none); one a line. What a run says and writes
# of the server comes from here, never from a look-up of this computer's
# addresses alone.
read_binding() {
    local answer net address
    answer=$(root_sql "$1" -e "SELECT @@port, @@bind_address") || return 1
    read -r bound_port bound_addresses <<< "$answer"
    net_addresses=
    shared_bound=
    reach_addresses=
    if shared_network "$1"; then
        net=$shared_net
        net_addresses=$(addresses_in "$net")
        for address in ${bound_addresses//,/ }; do
            if [ "$address" = 127.0.0.1 ] || ! is_ipv4 "$address" || ! in_network "$address" "$net"; then
                continue
            fi
            shared_bound+=$address$'\n'
            ! has_line "$net_addresses" "$address" || reach_addresses+=$address$'\n'
        done
    fi
    reach_address=${reach_addresses%%$'\n'*}
    [ -n "$bound_port" ] && [ -n "$bound_addresses" ]
}

# Whether the running server listens as it should, as read_binding read it:
# on 127.0.0.1 and on every address of this computer in the shared network,
# and besides on addresses of that network alone. One more of them (one this
# computer lost, or does not have yet) is no reason to start it again, which
# would end every session, this computer's own too.
listens_as_it_should() {
    local address
    for address in 127.0.0.1 ${net_addresses//$'\n'/ }; do
        [[ ,$bound_addresses, == *",$address,"* ]] || return 1
    done
    for address in ${bound_addresses//,/ }; do
        [ "$address" = 127.0.0.1 ] || has_line "$shared_bound" "$address" || return 1
    done
}

# The host part of the program's account for the network $1 (as
# share_network prints it): address/netmask, the form the server matches
# (it takes no prefix). Fails, printing nothing, for anything else.
share_host() {
    local host
    share_host_to host "$1" || return 1
    echo "$host"
}

# Sets the variable named $1 to the host part of the program's account for
# the network $2 (share_host), without a subshell.
share_host_to() {
    local mask netmask
    is_network "$2" && prefix_mask_to mask "${2#*/}" && ip_text_to netmask "$mask" || return 1
    printf -v "$1" '%s' "${2%/*}/$netmask"
}

# The database name $1 as a grant names that database alone, as far as it
# can: each "_", which in a grant matches any one character, written "\_".
# The server allows 64 characters in a grant's database name and counts each
# "\", so the "_" of a long name that would go beyond are left as they are:
# its grant also matches the names that differ from it in those places
# alone, the narrowest grant such a name allows.
grant_name() {
    local grant
    grant_name_to grant "$1"
    printf '%s' "$grant"
}

# The database name $2 as a grant names it (grant_name), into the variable $1.
grant_name_to() {
    local rest=$2 head='' room=$((64 - ${#2}))
    while [ "$room" -gt 0 ] && [[ $rest == *_* ]]; do
        head+="${rest%%_*}\\_"
        rest=${rest#*_}
        room=$((room - 1))
    done
    printf -v "$1" '%s' "$head$rest"
}

# Sets the variable named $1 to the statements that leave the account $2
# ('user'@'host') the program's rights on the database $3 and nothing else
# (grant_name).
program_grants_to() {
    local db
    grant_name_to db "$3"
    printf -v "$1" "REVOKE ALL PRIVILEGES, GRANT OPTION FROM %s;\nGRANT %s ON \`%s\`.* TO %s;" \
        "$2" "$program_rights" "$db" "$2"
}

# Whether the account $2 of the server of the folder $1 holds the program's
# rights on the database $3 and nothing else: the server's own lists, every
# right on the server as a whole, on a database, table or column, counted as
# one of them or as one too many. 2 when the server was not asked.
holds_program_rights() {
    local grantee=${2//\'/\'\'} db rights=${program_rights//, /,} answer commas
    grant_name_to db "$3"
    answer=$(root_sql "$1" -e "SELECT COALESCE(SUM(fits), -1), COALESCE(SUM(NOT fits), -1) FROM (
        SELECT 0 fits FROM information_schema.USER_PRIVILEGES
            WHERE GRANTEE='$grantee' AND (PRIVILEGE_TYPE<>'USAGE' OR IS_GRANTABLE='YES')
        UNION ALL SELECT TABLE_SCHEMA='$db' AND IS_GRANTABLE='NO' AND FIND_IN_SET(PRIVILEGE_TYPE, '$rights') > 0
            FROM information_schema.SCHEMA_PRIVILEGES WHERE GRANTEE='$grantee'
        UNION ALL SELECT 0 FROM information_schema.TABLE_PRIVILEGES WHERE GRANTEE='$grantee'
        UNION ALL SELECT 0 FROM information_schema.COLUMN_PRIVILEGES WHERE GRANTEE='$grantee') r") || return 2
    commas=${rights//[^,]/}
    [ "$answer" = "$((${#commas} + 1))"$'\t'0 ]
}

# Gives the account $2 ('user'@'host') of the server of the folder $1 the
# program's rights on the database $3, taking away any other, unless it
# holds just those already: a workstation connecting meanwhile never meets
# it without them.
give_rights() {
    local held=0 grants
    holds_program_rights "$1" "$2" "$3" || held=$?
    case $held in
    0) ;;
    1)
        program_grants_to grants "$2" "$3"
        root_sql "$1" <<< "$grants"
        ;;
    *) return 1 ;;
    esac
}

# Ends every account of the program on the server of the folder $1 but
# norvel@127.0.0.1 and the one for the host part $2 (none when empty): that
# of a network shared before, and any other, '%' among them (open to every
# host, as an earlier version made it from an empty share file). Each host
# is read whole, a line each, and quoted as SQL text.
drop_network_accounts() {
    local server=$1 keep=${2:-} host hosts quoted sql=''
    hosts=$(root_sql "$server" --raw -e "SELECT Host FROM mysql.user WHERE User='norvel' AND Host<>'127.0.0.1'") ||
        return 1
    while IFS= read -r host; do
        if [ -z "$host" ] || [ "$host" = "$keep" ]; then continue; fi
        sql_text_to quoted "$host"
        sql+="DROP USER IF EXISTS 'norvel'@'$quoted';"$'\n'
    done <<< "$hosts"
    [ -z "$sql" ] || root_sql "$server" <<< "$sql"
}

# Opens the program's account to the network $2 on the running server of the
# folder $1: norvel@'address/netmask', with the password of norvel@127.0.0.1
# (its hash, copied on the server; the password itself is not read) and the
# program's rights on the database $3 alone. Run at each start, so that it
# follows a new password or database.
open_network_account() {
    local server=$1 host answer plugin hash sql
    if ! share_host_to host "$2"; then
        echo "Not a network to open the program's account to: '$2'. No account is opened for it." >&2
        return 1
    fi
    answer=$(root_sql "$server" \
        -e "SELECT plugin, authentication_string FROM mysql.user WHERE User='norvel' AND Host='127.0.0.1'") ||
        return 1
    read -r plugin hash <<< "$answer"
    if ! [[ ${plugin:-} =~ ^[a-z0-9_]+$ && ${hash:-} =~ ^[A-Za-z0-9*+/=.\$_-]+$ ]]; then
        echo "The private server has no account norvel@127.0.0.1 with a password: it cannot be shared." >&2
        return 1
    fi
    drop_network_accounts "$server" "$host" || return 1
    printf -v sql "CREATE USER IF NOT EXISTS 'norvel'@'%s' IDENTIFIED VIA %s USING '%s';
ALTER USER 'norvel'@'%s' IDENTIFIED VIA %s USING '%s';" "$host" "$plugin" "$hash" "$host" "$plugin" "$hash"
    root_sql "$server" <<< "$sql" || return 1
    give_rights "$server" "'norvel'@'$host'" "$3"
}

# The database the settings file $1 names, when a plain name (the program's
# own default when none), into config_db: it goes into the accounts' rights.
config_database() {
    read_config_value "$1" DB_NAME || config_read=
    config_db=${config_read:-norvel}
    if ! [[ $config_db =~ ^[A-Za-z0-9_]{1,64}$ ]]; then
        echo "The database named in $1 is not a plain name (letters, digits, _): the private server's" \
            "accounts are given no right on it." >&2
        return 1
    fi
}

# Writes the settings file $2 of the other workstations from the working
# directory $1's own, naming this computer's address $3 in the shared
# network and the port the server listens on (read_binding).
write_workstation_config() {
    local work=$1 file=$2
    config_database "$work/config.cfg" || return 1
    read_config_value "$work/config.cfg" USER_PWD || true
    write_config "$file" "$bound_port" "$config_read" "$3" "$config_db"
}

# Sets up, starts and shares or closes the private server of the working
# directory $1 as the run command does before starting the program, and
# says what it did; $2 is the network to share it with from now on (as
# share_network prints it), "off" to share it no more, or empty to keep what
# the last run chose. Run under the tools' lock (hold_server_lock).
#  - Without a settings file: a new server under $1/mysql on the first free
#    port, its account norvel@127.0.0.1 with a generated password, and the
#    settings file naming it.
#  - With a settings file naming that server: the server started when it is
#    not running, or restarted when it does not listen on this computer's
#    addresses of now or listens outside the shared network
#    (listens_as_it_should), on its port or the next free one, which the
#    file then gets.
#  - With one naming any other server: nothing is started or written; "off"
#    still closes the private server's share.
# A restore of tools/restore.sh that was cut is finished once the server
# answers (finish_cut_restore), before its accounts are served.
# A new network without an address of this computer changes nothing. Once
# done, share_unreached is "yes" when the server is shared but listens on
# no address of this computer in that network, or when the file that keeps
# the share is damaged (shared_network): it answers this computer alone
# (for now, when it listens on an address that this computer is yet to
# have); the run says so.
prepare_private_server() {
    local work=$1 share=${2:-}
    share_unreached=
    if [ -f "$work/config.cfg" ] && ! names_private_server "$work"; then
        tell_cut_own_restore "$work"
        another_server "$work" "$share"
        return
    fi
    private_work_fits "$work" || return 1
    case $share in "" | off) ;; *) network_here "$share" || return 1 ;; esac
    if [ ! -f "$work/config.cfg" ]; then
        set_up_private_server "$work" "$share" || return 1
    else
        remember_share "$work/mysql" "$share"
    fi
    follow_addresses "$work" || return 1
    finish_cut_restore "$work/mysql" || return 1
    serve_accounts "$work" || return 1
    report_server "$work" "$share"
}

# Sets up a new private server in the working directory $1, shared with the
# network $2 (none when empty or "off"), and the settings file naming it,
# before its account: a set-up cut short at any point goes on from there
# at the next run, or is made again when nothing of it can have served
# (clear_unfinished_setup). A server whose data may hold a shop's (its
# settings file lost) is left alone.
set_up_private_server() {
    local work=$1 server=$1/mysql port accounts password found=yes
    clear_unfinished_setup "$server" || return 1
    if [ ! -e "$server/data" ]; then
        install_private_server "$server" || return 1
        found=
    fi
    remember_share "$server" "$2"
    if server_running "$server"; then
        port=$(await_answer "$server" "$(server_pid "$server")") || return 1
    elif ! port=$(start_private_server "$server" "$private_server_first_port"); then
        [ -z "$found" ] || echo "No run/config.cfg names the private server under $server, whose data may hold" \
            "a shop's (a database, or the program's account): nothing is removed. Its log says why it does not" \
            "start; once it starts, put back the copy of run/config.cfg, or move $server away to set up a new" \
            "private server." >&2
        return 1
    fi
    accounts=$(root_sql "$server" -e "SELECT 1 FROM mysql.user WHERE User='norvel' AND Host='127.0.0.1'") ||
        return 1
    if [ -n "$accounts" ]; then
        echo "run/config.cfg is gone, but the private server under $server has its account: put back the" \
            "copy of run/config.cfg, or stop that server (bash tools/server.sh --stop) and move $server" \
            "away to set up a new one." >&2
        return 1
    fi
    record_port "$work" "$port" || return 1
    password=$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9')
    write_config "$work/config.cfg" "$port" "$password" 127.0.0.1 norvel
}

# Removes what a first set-up of the server of the folder $1, cut short,
# left and the next cannot finish, saying so (it runs while no settings
# file names the server): the folders in which its data were being made
# (data.new.*), and a data folder that holds neither a database of its own
# nor an account of the program, which never served a shop (as an earlier
# version's set-up, cut short, left it: empty, or half-made so that the
# server does not start), stopping the server that runs on it. Then the
# set-up starts again from its beginning.
clear_unfinished_setup() {
    local server=$1 aside
    for aside in "$server"/data.new.*; do
        [ -e "$aside" ] || continue
        remove_aside "$aside" || return 1
        echo "A set-up of the private server cut short left $aside, which never served: it is removed." >&2
    done
    if [ ! -e "$server/data" ] || may_hold_shop_data "$server/data"; then
        return 0
    fi
    if start_error "$server"; then
        echo "$server/data holds no database and no account of the program, and no run/config.cfg names it: the" \
            "set-up of the private server ended when its server did not start ($server/error.log:" \
            "$start_said). It is made again." >&2
    else
        echo "$server/data holds no database and no account of the program, and no run/config.cfg names it: a" \
            "set-up of the private server that did not end left it. It is made again." >&2
    fi
    stop_private_server "$server" && rm -rf "$server/data"
}

# The first error that the last start of the server of the folder $1 wrote
# into its log, into start_said, cut short; fails when it wrote none.
start_error() {
    start_said=$(LC_ALL=C grep -a -m 1 '\[ERROR\]' "$1/error.log" 2>/dev/null | cut -c 1-300) || start_said=
    [ -n "$start_said" ]
}

# Whether the data folder $1 of a private server may hold a shop's data,
# read from its files (the server may not start from them): a database
# other than the server's own (mysql, performance_schema, sys; test counts
# when it holds anything), or an account of the program, norvel@127.0.0.1
# or norvel@ a network (host and user side by side in a row), in the
# server's tables or in the log of their changes (aria_log.*, where a
# change lies until the server writes it into its tables): the setup
# tool's own account for the system user is never one, whatever its name.
# Anything that cannot be read may hold them.
may_hold_shop_data() {
    local data=$1 entry files=() rc=0
    [ -r "$data" ] && [ -x "$data" ] || return 0
    for entry in "$data"/* "$data"/.[!.]*; do
        [ -d "$entry" ] || continue
        case ${entry##*/} in
        mysql | performance_schema | sys) ;;
        test) [ -z "$(ls -A "$entry")" ] || return 0 ;;
        *) return 0 ;;
        esac
    done
    for entry in "$data/mysql" "$data"/aria_log.*; do
        [ ! -e "$entry" ] || files+=("$entry")
    done
    [ "${#files[@]}" -gt 0 ] || return 1
    LC_ALL=C grep -rqaE '(127\.0\.0\.1|/[0-9]{1,3}(\.[0-9]{1,3}){3})norvel' "${files[@]}" || rc=$?
    [ "$rc" -ne 1 ]
}

# Makes the private server of the working directory $1 run and listen on
# the addresses it is to listen on now (listen_addresses): started when it
# is not running, restarted when it does not listen as it should
# (listens_as_it_should: the workstations connected lose their connection),
# also when an address of this computer comes while it starts, twice at
# most; then read_binding holds what it listens on, the settings file its
# port, and the server's folder the addresses of this computer it listens
# on in the shared network.
follow_addresses() {
    local work=$1 server=$1/mysql port bind restarts
    if server_running "$server"; then
        port=$(await_answer "$server" "$(server_pid "$server")") || return 1
    else
        # The port of the last run may have been taken meanwhile.
        port=$(start_private_server "$server" "$(recorded_port "$server")") || return 1
    fi
    for restarts in 0 1 2; do
        read_binding "$server" || return 1
        if listens_as_it_should || [ "$restarts" -eq 2 ]; then
            break
        fi
        bind=$(listen_addresses "$server")
        echo "The private server listened on $bound_addresses; it restarts to listen on $bind."
        stop_private_server "$server" || return 1
        port=$(start_private_server "$server" "$port") || return 1
    done
    remember_addresses "$server" || return 1
    record_port "$work" "$bound_port"
}

# The run with a settings file in the working directory $1 that names
# another server than the private one, and the share $2: the private server
# is left alone, but its share can always be closed.
another_server() {
    local work=$1 share=$2
    if [ -f "$work/mysql/port" ]; then
        echo "run/config.cfg names another server than the private one under run/mysql: that one is left alone." >&2
    fi
    case $share in
    "") ;;
    off) close_share "$work" ;;
    *)
        echo "Only the private server under run/mysql, named in run/config.cfg, can be shared: nothing shared." >&2
        return 1
        ;;
    esac
}

# Closes the share of the private server of the working directory $1 while
# its settings file names another server: a server still running shared
# loses its network accounts and stops, since nothing here uses it.
close_share() {
    local work=$1 server=$1/mysql
    remember_share "$server" off
    rm -f "$work/workstation.cfg"
    if server_running "$server"; then
        drop_network_accounts "$server" || return 1
        stop_private_server "$server" || return 1
    fi
    echo "The private server under run/mysql is not shared any more."
}

# Remembers under the server's folder $1 the network $2 it is shared with
# ("off": none; empty: as it was), the file written whole or not at all;
# the addresses it listened on in the network before are forgotten with it.
remember_share() {
    case $2 in
    "") ;;
    off) rm -f "$1/share" "$1/share-addresses" ;;
    *)
        read_text "$1/share" || true
        [ "$file_text" = "$2" ] || rm -f "$1/share-addresses"
        write_file "$1/share" "$2"
        ;;
    esac
}

# Makes the accounts of the running private server of the working directory
# $1 and the other workstations' settings file follow its settings file and
# the network remembered: the local account is there (made now when a run
# was cut before it), and it and, while shared, the network account hold
# the program's rights on its database alone; the workstations' file names
# the address of this computer in the network on which the server listens,
# and is not written while it listens on none.
serve_accounts() {
    local work=$1 server=$1/mysql db
    config_database "$work/config.cfg" || return 1
    db=$config_db
    read_config_value "$work/config.cfg" USER_PWD || true
    create_account "$server" "$config_read" || return 1
    give_rights "$server" "'norvel'@'127.0.0.1'" "$db" || return 1
    if [ -e "$work/workstation.cfg" ] || [ -L "$work/workstation.cfg" ]; then
        rm -f "$work/workstation.cfg"
    fi
    if ! shared_network "$server"; then
        drop_network_accounts "$server"
        return
    fi
    open_network_account "$server" "$shared_net" "$db" || return 1
    [ -z "$reach_address" ] || write_workstation_config "$work" "$work/workstation.cfg" "$reach_address"
}

# Says how the private server of the working directory $1 answers after a
# run given the share $2, as the server itself listens (read_binding).
report_server() {
    local server=$1/mysql net bound
    if shared_network "$server"; then
        net=$shared_net
    elif [ -n "$share_damaged" ]; then
        # shellcheck disable=SC2034 # read by tools/server.sh
        share_unreached=yes
        echo "$server/share, which keeps the network the private server is shared with, is damaged (it does not" \
            "hold one network such as 192.168.1.0/24): the server is shared with no network and answers this" \
            "computer alone (127.0.0.1, port $bound_port). To share it again, run bash tools/run.sh --share" \
            "NETWORK (e.g. 192.168.1.0/24), or bash tools/run.sh --share off to share it no more." >&2
        return
    else
        [ "$2" != off ] || echo "The private server is not shared any more."
        echo "The private server answers this computer alone: 127.0.0.1, port $bound_port."
        return
    fi
    if [ -n "$reach_address" ]; then
        echo "The private server is shared with $net: other workstations reach it at $reach_address, port" \
            "$bound_port."
        echo "Each one's config.cfg, in its folder, holds what $1/workstation.cfg holds (readable by its owner" \
            "only; copy it there):"
        sed '/^\[USER_PWD\]$/{n;s/.*/********/}' "$1/workstation.cfg"
        return
    fi
    # shellcheck disable=SC2034 # read by tools/server.sh
    share_unreached=yes
    bound=${shared_bound%$'\n'}
    if [ -z "$net_addresses" ] && [ -n "$bound" ]; then
        echo "This computer has no address in $net, the network the private server is shared with: for now it" \
            "answers this computer alone (127.0.0.1, port $bound_port). It answers the other workstations at" \
            "${bound//$'\n'/ or }, port $bound_port, as soon as this computer has that address again, with no" \
            "other run." >&2
        return
    fi
    if [ -z "$net_addresses" ]; then
        echo "This computer has no address in $net, the network the private server is shared with: it answers" \
            "this computer alone (127.0.0.1, port $bound_port). The other workstations cannot reach it until this" \
            "computer has an address there again and bash tools/run.sh (or tools/server.sh) has run." >&2
        return
    fi
    echo "This computer's addresses in $net, the network the private server is shared with, changed while the" \
        "server started: it answers this computer alone (127.0.0.1, port $bound_port). The other workstations" \
        "cannot reach it until bash tools/run.sh (or tools/server.sh) has run again." >&2
}
