#!/usr/bin/env bash
# Brings a backup that "Copia di sicurezza" made (bak_<date>.sql, the dump of
# the program's database) back into the program's database: on the private
# server under run/mysql, as that server's administrator (the user who set
# it up, through its socket); on a shop's own server, as the administrator
# account given, whose password it asks for. Run it with the program closed
# on every workstation:
#   restore.sh BACKUP_FILE                        the private server
#   restore.sh --admin ACCOUNT [--server HOST] [--port PORT] [--database NAME]
#              [--account PROGRAM_ACCOUNT] BACKUP_FILE
#                                                 a shop's own server: what is
#                   not given is read from run/config.cfg (the program's
#                   account: USER_LOG); the password is asked on the terminal,
#                   or read as one line from standard input
#   restore.sh [the same options] --finish        only finishes a restore that
#                                                 was cut
# The file is checked before anything is touched: a whole dump of mysqldump
# or mariadb-dump that holds the program's table articoli; and a server that
# follows symbolic links, where a table of the file could put its files
# outside the server's data folder, is refused. The file is input, never a
# command: it is loaded by an account made for this run alone, which holds
# rights on a staging database of its own and nothing else, with the client
# in its sandbox and binary mode (nothing of the file runs but its SQL
# statements: no command on this computer, no connection elsewhere, no file
# read), and ending with the run however the run ends. Once loaded, each of
# its tables must be one of the program's, with the program's columns (those
# of its creation script), else nothing is swapped in. From
# before the first look at the sessions to the end of the swap, the program's
# accounts are locked: it is refused, nothing changed, while a session of the
# program is there, and no workstation can log in meanwhile. Only once the
# whole file is loaded does one RENAME TABLE, which the server does whole or
# not at all, swap its tables in: each table of the program's database that
# the backup holds moves to a database that keeps the data before the
# restore (named at the end, with how to drop it), each staged table takes
# its place, and the tables the backup does not hold stay. Whatever happens,
# what the run made (the loader, the staging database, the lock) is undone
# at its end; what a cut run left is undone by the next run of the tools
# (see tools/restorecommon.sh). The private server is started when it is not
# running, never stopped or restarted. Ends with 0 once the swap is done, 1
# with a message when refused or failed, 2 when called wrongly.
set -euo pipefail
usage() {
    echo "usage: bash tools/restore.sh [--admin ACCOUNT [--server HOST] [--port PORT] [--database NAME]" \
        "[--account PROGRAM_ACCOUNT]] BACKUP_FILE | --finish   (quote a path that holds spaces)" >&2
    exit 2
}
file=
finish_only=
declare -A given=()
while [ $# -gt 0 ]; do
    case $1 in
    --admin | --server | --port | --database | --account)
        [ $# -ge 2 ] || usage
        given[${1#--}]=$2
        shift
        ;;
    --finish) finish_only=yes ;;
    -*) usage ;;
    *)
        [ -z "$file" ] || usage
        file=$1
        ;;
    esac
    shift
done
if [ -z "$finish_only$file" ] || { [ -n "$finish_only" ] && [ -n "$file" ]; }; then
    usage
fi
case $file in
"" | /*) ;;
*) file=$PWD/$file ;;
esac
cd -P "$(dirname "$0")/.."
source tools/privateserver.sh
work=$PWD/run
server=$work/mysql

# How long a load may read nothing more of the file before it is stopped,
# in seconds: the client reads the file a part at a time, as the server
# takes its statements, so a load that reads nothing for so long waits for
# a server that no longer answers.
restore_stall_bound=60
# The file that keeps all that the load's client said when a load failed,
# of which only a few lines are shown: under run/, readable by its owner
# alone, made again by each load and removed by one that succeeds, and at
# most 16 MiB (the statement that failed, which the client prints whole,
# and its error).
load_errors=$work/restore-load.log
load_errors_bound=$((16 * 1024 * 1024))
# The run's own folder (the loader's option file, the load's pipes), the
# load's client, what feeds it the file and what keeps its messages while
# they run, and whether what
# the state records is left for the next run (a swap whose outcome is not
# known). The program's database, whether this run sent its swap, what the
# swap did (restore_outcome) and how many tables it kept, and whether the
# run said that the backup is in place.
tmp=
loader_pid=
feeder_pid=
keeper_pid=
leave_state=
restore_lines=
db=
swap_sent=
restore_outcome=
kept_tables=0
told=

# Says what follows and ends the run with status 1.
refuse() {
    echo "$*" >&2
    exit 1
}

# Whether the file $1 is a whole backup of the program's database, saying
# why not: readable; written by mysqldump or mariadb-dump, whose header is
# its first line (its second after the line with which a newer tool puts
# the client in its sandbox mode); ending with the line the tool writes
# last, so not cut short; holding the program's table; and of one database,
# loaded where it is sent, without the USE and CREATE DATABASE of a dump of
# several databases.
check_backup() {
    local file=$1
    if [ ! -f "$file" ] || [ ! -r "$file" ]; then
        echo "$file is not a file that can be read." >&2
        return 1
    fi
    if ! LC_ALL=C awk 'NR == 1 && /^\/\*M!999999\\- enable the sandbox mode \*\/ ?$/ { next }
        { header = /^-- (MariaDB|MySQL) dump /; exit } END { exit !header }' "$file"; then
        echo "$file is not a backup of the program: it does not begin as a dump of mysqldump or mariadb-dump." >&2
        return 1
    fi
    if [[ $(tail -n 1 "$file") != "-- Dump completed"* ]]; then
        echo "$file is cut short: it does not end with the line the dump tool writes last." >&2
        return 1
    fi
    # shellcheck disable=SC2016 # the backquotes of the name
    if ! LC_ALL=C grep -q -m 1 -F 'CREATE TABLE `articoli` (' "$file"; then
        echo "$file is not a backup of the program: it holds no table articoli." >&2
        return 1
    fi
    if LC_ALL=C grep -q -m 1 -i -E '^(USE|CREATE DATABASE) ' "$file"; then
        echo "$file is a dump of whole databases (it names them with USE or CREATE DATABASE), not the" \
            "backup of \"Copia di sicurezza\"." >&2
        return 1
    fi
}

# Whether this computer has what loads a backup shut in, saying what is
# missing: a mariadb client that knows --sandbox (MariaDB 10.5.25, 10.6.18,
# 10.11.8 and later) and --binary-mode, and setpriv (util-linux), which ties
# the load to this run (start_tied).
check_client() {
    local version
    if ! timeout 10 mariadb --no-defaults --sandbox --binary-mode --version > /dev/null 2>&1; then
        version=$(timeout 10 mariadb --no-defaults --version 2>&1 | head -n 1) || version=
        echo "The mariadb client here (${version:-none found}) does not know --sandbox and --binary-mode, with which" \
            "a backup is loaded without running any command of the file: it needs the client of MariaDB 10.5.25," \
            "10.6.18, 10.11.8 or later." >&2
        return 1
    fi
    if ! command -v setpriv > /dev/null; then
        echo "There is no setpriv here (util-linux): it ties the load of a backup to this run, so that nothing of" \
            "it runs on once the run ends." >&2
        return 1
    fi
}

# The private server, as run/config.cfg names it: the database, the
# program's account, its administrator; started when it is not running
# (then no session of the program can be there), never restarted.
private_target() {
    if [ ! -d "$work" ]; then
        refuse "There is no run/ folder: the first bash tools/run.sh sets the private server up. Nothing restored."
    fi
    # The server's administrator is the user who set it up, and a server
    # started by another user would write its files as that user.
    if [ -d "$server" ] && [ ! -O "$server" ]; then
        refuse "The private server under run/mysql was set up by the user $(stat -c %U "$server"): run this as that" \
            "user. Nothing restored."
    fi
    set_deadline "$server_run_bound"
    hold_server_lock "$work" || exit 1
    make_run_folder
    if [ ! -f "$work/config.cfg" ]; then
        refuse "There is no run/config.cfg: the first bash tools/run.sh sets the private server up; a shop's own" \
            "server is restored with its administrator's account, --admin ACCOUNT. Nothing restored."
    fi
    if ! names_private_server "$work"; then
        refuse "run/config.cfg names another server than the private one under run/mysql: restore it with its" \
            "administrator's account, --admin ACCOUNT (see the README, \"Bringing a backup back\"). Nothing restored."
    fi
    private_work_fits "$work" || refuse "Nothing restored."
    config_database "$work/config.cfg" || refuse "Nothing restored."
    db=$config_db
    program=norvel
    use_private_admin "$server"
    local port
    if server_running "$server"; then
        await_answer "$server" "$(server_pid "$server")" > /dev/null ||
            refuse "The private server does not answer: nothing restored."
    elif ! port=$(start_private_server "$server" "$(recorded_port "$server")") || ! record_port "$work" "$port"; then
        refuse "The private server did not start: nothing restored."
    fi
}

# The value of the option $1, else of the key $2 of run/config.cfg when it
# names a server that is not the private one, else $3; refused unless it
# matches the pattern $4.
own_setting() {
    local value=${given[$1]:-}
    if [ -z "$value" ] && [ -f "$work/config.cfg" ] && ! names_private_server "$work"; then
        read_config_value "$work/config.cfg" "$2" || true
        value=$config_read
    fi
    value=${value:-$3}
    [[ $value =~ $4 ]] || refuse "Not a plain value for --$1: '$value'. Nothing restored."
    echo "$value"
}

# Reads the administrator's password into admin_password: asked on the
# terminal without echo, or one line of standard input when it is not a
# terminal, within a bound.
read_admin_password() {
    admin_password=
    if [ -t 0 ]; then
        printf 'Password of %s on %s: ' "${given[admin]}" "$host" >&2
        IFS= read -r -s -t 600 admin_password || [ -n "$admin_password" ] ||
            refuse $'\n'"No password given within 10 minutes: nothing restored."
        echo >&2
    else
        IFS= read -r -t 60 admin_password || [ -n "$admin_password" ] ||
            refuse "No password read from standard input: nothing restored."
    fi
}

# The options of a client of the account $1 with the password $2 on the
# restore's server, as an option file holds them: on the private server,
# its socket as named from the server's folder, where the client runs
# (set_admin_client, start_load).
client_options() {
    local where user password
    if [ -n "$restore_dir" ]; then
        option_value_to where sock
        where="socket=$where"
    else
        option_value_to where "$host"
        where="host=$where"$'\n'"port=$port"
    fi
    option_value_to user "$1"
    option_value_to password "$2"
    printf '[client]\nuser=%s\npassword=%s\n%s\nconnect-timeout=5\n' "$user" "$password" "$where"
}

# Writes the option file $1 of the client of the account $2 with the
# password $3 on the restore's server, readable by its owner alone, in the
# run's own folder.
write_client_options() {
    (
        umask 077
        client_options "$2" "$3" > "$1"
    )
}

# Makes the run's own folder, readable by its user alone, under the working
# directory: the loader's option file and the load's pipe. Made once the
# run holds the tools' lock, so that the next holder of the lock removes
# what a run cut short left there (hold_server_lock).
make_run_folder() {
    tmp=$(mktemp -d "$work/restore.tmp.XXXXXX") || refuse "No folder of the run could be made in $work: nothing restored."
}

# A shop's own server, as the options or run/config.cfg name it, with its
# administrator's login.
own_target() {
    local state name='^[A-Za-z0-9_.@-]{1,80}$'
    host=$(own_setting server SERVER_ADDR "" '^[A-Za-z0-9._:-]{1,255}$')
    port=$(own_setting port SERVER_PORT 3306 '^[0-9]{1,5}$')
    db=$(own_setting database DB_NAME norvel '^[A-Za-z0-9_]{1,64}$')
    program=$(own_setting account USER_LOG norvel "$name")
    [[ ${given[admin]:-} =~ $name ]] || refuse "Give the administrator's account of $host with --admin ACCOUNT." \
        "Nothing restored."
    read_admin_password
    use_own_admin "$(client_options "${given[admin]}" "$admin_password")" "$host" "$port" "${given[admin]}" \
        "$work/restore.state"
    unset admin_password
    mkdir -p "$work"
    set_deadline "$server_run_bound"
    hold_server_lock "$work" || exit 1
    make_run_folder
    # A restore of another server that did not end keeps its state here
    # until it is finished there: refused before any login.
    state=$(head -n 50 "$restore_state" 2>/dev/null | awk '$1 == "server" { print $2, $3 }') || state=
    if [ -n "$state" ] && [ "$state" != "$host $port" ]; then
        refuse "A restore of the server ${state% *} (port ${state#* }) did not end: finish it first with" \
            "bash tools/restore.sh --server ${state% *} --port ${state#* } --admin ACCOUNT --finish. Nothing restored."
    fi
    admin_sql -e "SELECT 1" > /dev/null ||
        refuse "$(restore_named): no login as ${given[admin]} (the client's error is above). Nothing restored."
}

# Refuses, before anything is changed, a server that follows symbolic
# links: there a table of the backup could put its files outside the
# server's data folder (DATA DIRECTORY, INDEX DIRECTORY), during the load and
# after it, which no right of the loader stops. The private server is
# started without them since; one that an earlier version of the tools
# started runs on with them until it is restarted.
refuse_following_links() {
    local links
    links=$(admin_sql -e "SELECT @@have_symlink") ||
        refuse "$(restore_named) did not say whether it follows symbolic links: nothing restored."
    case $links in NO | DISABLED) return 0 ;; esac
    if [ -n "$restore_dir" ]; then
        refuse "The private server under run/mysql still runs as an earlier version of the tools started it," \
            "following symbolic links, so a backup could put files outside its data folder. Restart it first" \
            "(the program closed on every workstation): bash tools/server.sh --stop, then bash tools/server.sh." \
            "Nothing restored."
    fi
    refuse "$(restore_named) follows symbolic links (@@have_symlink is $links), so a backup could put a table's" \
        "files outside its data folder (DATA DIRECTORY, INDEX DIRECTORY). Turn that off first: symbolic-links=0" \
        "under [mysqld] in the server's configuration (or start it with --skip-symbolic-links), then restart the" \
        "server. Nothing restored."
}

# Whether the program is in use: sessions of its account (any row: from
# this computer or from the network) in the server's process list, said
# with how many and, for each, its number and where from. 2 when the server
# was not asked.
in_use() {
    local answer count sessions user
    sql_text_to user "$program"
    answer=$(admin_sql -e "SELECT COUNT(*), COALESCE(GROUP_CONCAT(CONCAT(ID, ' from ',
        SUBSTRING_INDEX(HOST, ':', 1)) ORDER BY ID SEPARATOR ', '), '')
        FROM information_schema.PROCESSLIST WHERE USER = '$user'") || return 2
    IFS=$'\t' read -r count sessions <<< "$answer"
    [ "$count" != 0 ] || return 1
    echo "The program is in use: $count session(s) of its account $program on ${where:-the server}" \
        "($sessions). Close the program on every workstation first, then run this again. A session still listed" \
        "once the program is closed everywhere was left by a workstation that went off: end it by its number," \
        "e.g. $(admin_command "KILL ${sessions%% *}")" >&2
}

# Refuses, saying why, while the program is in use or the server does not
# tell; what is done already is undone as the run ends.
refuse_while_in_use() {
    local used=0
    in_use || used=$?
    case $used in
    0) refuse "Nothing restored: the database $db is as it was." ;;
    1) ;;
    *) refuse "$(restore_named) did not list its sessions: nothing restored, the database $db is as it was." ;;
    esac
}

# Locks every row of the program's account that is not locked, each
# recorded first, so that no workstation logs in until the swap is done.
# Refused when the server has no such account, or a row whose host part
# is not plain.
lock_program_accounts() {
    local rows host user account accounts=()
    sql_text_to user "$program"
    rows=$(admin_sql -e "SELECT Host, IFNULL(JSON_EXTRACT(Priv, '$.account_locked'), 'false') = 'true'
        FROM mysql.global_priv WHERE User = '$user' ORDER BY Host") ||
        refuse "$(restore_named) did not list the program's accounts: nothing restored."
    [ -n "$rows" ] || refuse "$(restore_named) has no account $program (the program's): nothing restored."
    record_state "database $db"
    record_state "program $program"
    while IFS=$'\t' read -r host locked; do
        [[ $host =~ ^[A-Za-z0-9_.:%/-]+$ ]] ||
            refuse "The program's account $program has a row whose host is not plain, '$host': nothing restored."
        [ "$locked" != 1 ] || continue
        sql_account_to account "$program" "$host"
        accounts+=("$account")
        record_state "locked $host"
    done <<< "$rows"
    [ ${#accounts[@]} -gt 0 ] || return 0
    local IFS=,
    if ! admin_sql -e "ALTER USER ${accounts[*]} ACCOUNT LOCK"; then
        forget_unlocked
        refuse "The program's account could not be locked: nothing restored, the database $db is as it was."
    fi
}

# Takes out of the state the rows of the program's account that the server
# says are not locked, after a lock that failed: there is nothing to undo.
forget_unlocked() {
    local locked host line lines='' user
    sql_text_to user "$program"
    locked=$(admin_sql -e "SELECT Host FROM mysql.global_priv WHERE User = '$user'
        AND JSON_EXTRACT(Priv, '$.account_locked') = true") || return 0
    while IFS= read -r line; do
        host=${line#locked }
        [ "$host" = "$line" ] || has_line "$locked" "$host" || continue
        lines=${lines:+$lines$'\n'}$line
    done <<< "$restore_lines"
    restore_lines=$lines
    write_file "$restore_state" "$restore_lines"
}

# Makes the staging database and the loader, each recorded first: the
# account that loads the backup and nothing else, with the loader's rights
# on the staging database alone, one session at a time, its password
# random, given to its client in an option file of this run's folder.
make_staging() {
    local tag base password loader_host loader_account loader_sql
    random_text_to tag 5
    base=$(restore_base "$db")
    staging=${base}_restoring_$tag
    before=${base}_before_${stamp}_$tag
    record_state "staging $staging"
    if ! admin_sql -e "CREATE DATABASE \`$staging\` CHARACTER SET utf8mb4"; then
        forget_state "staging $staging"
        refuse "The staging database $staging could not be made: nothing restored, the database $db is as it was."
    fi
    if [ -n "$restore_dir" ]; then
        loader_host=localhost
    else
        loader_host=$(admin_sql -e "SELECT SUBSTRING_INDEX(USER(), '@', -1)") || loader_host=
        [[ $loader_host =~ ^[A-Za-z0-9_.:%-]+$ ]] ||
            refuse "The server sees this computer as '$loader_host', not a plain host: nothing restored."
    fi
    loader=norvel_load_$tag
    random_text_to password 16
    password=Nv.$password-Q
    write_client_options "$tmp/loader.cnf" "$loader" "$password"
    record_state "loader $loader $loader_host"
    sql_account_to loader_account "$loader" "$loader_host"
    printf -v loader_sql "CREATE USER %s IDENTIFIED BY '%s' WITH MAX_USER_CONNECTIONS 1;\nGRANT %s ON \`%s\`.* TO %s;" \
        "$loader_account" "$password" "$loader_rights" "${staging//_/\\_}" "$loader_account"
    admin_sql <<< "$loader_sql" ||
        refuse "The account that loads the backup could not be made: nothing restored, the database $db is as it was."
}

# Where the feeder $1 of the load is in the file, in bytes, into position
# (empty when that cannot be read).
read_position() {
    local key value
    position=
    while read -r key value; do
        [ "$key" != pos: ] || position=$value
    done 2>/dev/null < "/proc/$1/fdinfo/0"
}

# Stops the load's client, its feeder and the keeper of its messages when
# they run.
stop_load() {
    local pid
    for pid in $loader_pid $feeder_pid $keeper_pid; do
        kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    loader_pid=
    feeder_pid=
    keeper_pid=
}

# Starts in the background, as a child of this run that never outlives it,
# the command $6 and the arguments that follow, its standard input $1,
# output $2 and errors $3, its files at most $4 blocks (ulimit -f): its
# process in $!. Its parent-death signal (setpriv --pdeathsig KILL) ends it
# as soon as this run ends, however it ends (kill -9 too); one whose run
# ended before the signal was set, no longer its parent then, ends at once.
# Its files are opened once the signal is set (a pipe waits for its other
# end there), its errors first. To be called by the run's own process,
# never in a subshell: the signal comes when the parent ends, and only the
# parent.
start_tied() {
    # shellcheck disable=SC2016 # run by the child's shell
    setpriv --pdeathsig KILL -- bash -c '[ "$PPID" = "$1" ] && ulimit -f "$5" && exec "${@:6}" 2> "$4" < "$2" > "$3"' \
        tied "$$" "$@" &
}

# Starts the load of the file $1 into the staging database, as the loader,
# each process tied to this run (start_tied): its client in its sandbox and
# binary mode (no command of the file run, but the delimiter's and the
# character set's: no connection elsewhere, no command on this computer, no
# file read, no editor or pager), its standard input the file and then a
# last statement of this run's own, whose answer shows that the client went
# through to the file's end; its output, which a dump does not have,
# bounded; its messages kept in load_errors, bounded too. The client runs
# from the private server's folder (set_admin_client), else from the run's.
start_load() {
    mkfifo "$tmp/load" "$tmp/errors"
    printf "\ndelimiter ;\nSELECT '%s';\n" "$marker" > "$tmp/end.sql"
    rm -f "$load_errors"
    (umask 077 && : > "$load_errors")
    start_tied "$tmp/errors" "$load_errors" /dev/null unlimited head -c "$load_errors_bound"
    keeper_pid=$!
    start_tied "$tmp/load" "$tmp/loaded" "$tmp/errors" 1024 env -C "${restore_dir:-$tmp}" EDITOR=false VISUAL=false \
        PAGER=false TMPDIR="$tmp" mariadb --defaults-file="$tmp/loader.cnf" --sandbox --binary-mode --local-infile=0 \
        --skip-reconnect --batch --skip-column-names --database="$staging"
    loader_pid=$!
    start_tied "$1" "$tmp/load" /dev/null unlimited cat - "$tmp/end.sql"
    feeder_pid=$!
}

# Waits, 10 s at most, for the keeper of the client's messages, which ends
# once it has the last of them, as the client ends.
await_keeper() {
    local end=$((SECONDS + 10)) state
    while state=$(ps -o stat= -p "$keeper_pid") && [[ $state != Z* ]] && [ "$SECONDS" -lt "$end" ]; do
        sleep 0.05
    done
}

# Says, after a load that failed, the client's errors (its lines that begin
# with ERROR; else its first lines), each cut short, and where all it said
# is kept. Nothing when it said nothing.
tell_load_errors() {
    local lines
    [ -s "$load_errors" ] || return 0
    lines=$(LC_ALL=C grep -a -m 3 '^ERROR' "$load_errors" | cut -c 1-600) || lines=
    [ -n "$lines" ] || lines=$(head -n 3 "$load_errors" | cut -c 1-300)
    printf '%s\n' "$lines" >&2
    echo "All that the client said is kept in $load_errors (readable by you alone)." >&2
}

# Loads the file $1 into the staging database as the loader (start_load).
# The client reads the file as the server takes its statements: how far it
# has read is said after 10 s and then every minute, and a client that has
# read nothing more for restore_stall_bound seconds is stopped. Fails,
# saying so, when the client fails, is stopped, or did not reach the end.
load_backup() {
    local file=$1 size began=$SECONDS moved=$SECONDS last='' position next_note rc=0
    size=$(stat -c %s "$file")
    next_note=$((SECONDS + 10))
    random_text_to marker 8
    marker=norvel-load-end-$marker
    start_load "$file"
    while kill -0 "$loader_pid" 2>/dev/null; do
        # Once the feeder has passed the whole file on, the client has the
        # rest of it in the pipe's buffer.
        if kill -0 "$feeder_pid" 2>/dev/null; then
            read_position "$feeder_pid" || position=
        else
            position=$size
        fi
        if [ -n "$position" ] && [ "$position" != "$last" ]; then
            last=$position
            moved=$SECONDS
        fi
        if [ $((SECONDS - moved)) -ge "$restore_stall_bound" ]; then
            echo "$(restore_named) answered nothing for $restore_stall_bound s: the load, which read" \
                "nothing more of $file meanwhile, is stopped. What the client said until then is kept in" \
                "$load_errors (readable by you alone)." >&2
            return 1
        fi
        if [ "$SECONDS" -ge "$next_note" ]; then
            echo "Loading the backup: $((${last:-0} * 100 / (size > 0 ? size : 1)))% of $file read after" \
                "$((SECONDS - began)) s." >&2
            next_note=$((SECONDS + 60))
        fi
        sleep 0.2
    done
    wait "$loader_pid" || rc=$?
    await_keeper
    stop_load
    tell_load_errors
    if [ "$rc" -eq 153 ]; then
        echo "The load of $file printed more than a backup ever does (over 1 MiB): it is stopped." >&2
        return 1
    fi
    if [ "$rc" -ne 0 ]; then
        echo "The backup could not be loaded (the client's error is above, status $rc)." >&2
        return 1
    fi
    if [ "$(tail -n 1 "$tmp/loaded")" != "$marker" ]; then
        echo "The load of $file did not reach the end of the file: a command in it ended the client." >&2
        return 1
    fi
    rm -f "$load_errors"
}

# The base tables of the database $1, one a line.
tables_of() {
    admin_sql -e "SELECT TABLE_NAME FROM information_schema.TABLES
        WHERE TABLE_SCHEMA = '$1' AND TABLE_TYPE = 'BASE TABLE' ORDER BY TABLE_NAME"
}

# The tables of the staging database, one a line; fails, saying why, when it
# holds none, or anything else than tables of the server's own files
# (InnoDB, Aria, MyISAM, in its data folder, not partitioned) whose names are
# plain names (they go into the swap's statement), or a table that is not
# one of the program's (staged_schema).
staged_tables() {
    local answer name type engine options
    answer=$(admin_sql -e "SELECT TABLE_NAME, TABLE_TYPE, IFNULL(ENGINE, ''), IFNULL(CREATE_OPTIONS, '')
        FROM information_schema.TABLES WHERE TABLE_SCHEMA = '$staging' ORDER BY TABLE_NAME") || return 1
    if [ -z "$answer" ]; then
        echo "The backup loaded no table." >&2
        return 1
    fi
    while IFS=$'\t' read -r name type engine options; do
        if [ "$type" != "BASE TABLE" ] || ! [[ $name =~ ^[A-Za-z0-9_]{1,64}$ ]] ||
            ! [[ $engine =~ ^(InnoDB|Aria|MyISAM)$ ]] || [[ $options =~ DIRECTORY=|partitioned ]]; then
            echo "The backup holds $name ($type, $engine${options:+, $options}), which is not a table of the" \
                "program." >&2
            return 1
        fi
    done <<< "$answer"
    staged_schema || return 1
    cut -f 1 <<< "$answer"
}

# Whether each staged table is one of the program's, with the columns the
# program reads and writes by position, as the server's catalogue has them
# once the backup is loaded: else the file is another program's dump, or
# one made by hand, which the program could not work on. Says why not.
staged_schema() {
    local columns faults
    columns=$(admin_sql -e "$(staged_columns_query "$staging")") || return 1
    if ! faults=$(foreign_tables "$schema" <<< "$columns"); then
        echo "$file is not a backup of the program (nor of an earlier version of it): its tables are not the" \
            "program's ($program_script)." >&2
        printf '%s\n' "$faults" >&2
        return 1
    fi
}

# The base tables of the program's database, one a line; the database is
# made first when it is not there (a new computer).
program_tables() {
    local count
    count=$(admin_sql -e "SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = '$db'") || return 1
    if [ "$count" = 1 ]; then
        tables_of "$db"
    else
        admin_sql -e "CREATE DATABASE \`$db\` CHARACTER SET utf8mb4"
    fi
}

# The one statement that moves each table of the staging database (the
# lines of $1) into the program's database, and the program's table of that
# name, among those of $2, into the database of before first.
swap_statement() {
    local table moves=() present=$'\n'$2$'\n'
    while read -r table; do
        if [[ $present == *$'\n'"$table"$'\n'* ]]; then
            moves+=("\`$db\`.\`$table\` TO \`$before\`.\`$table\`")
        fi
        moves+=("\`$staging\`.\`$table\` TO \`$db\`.\`$table\`")
    done <<< "$1"
    local IFS=,
    echo "RENAME TABLE ${moves[*]}"
}

# Swaps the loaded tables in, in one statement: each table of the program's
# database that the backup holds into the database of before, made for
# them, and each staged table into the program's database. Sets kept_tables
# to how many tables were kept. A swap that fails, or whose answer is lost, is
# found out from what it left (settle_swap). Fails, saying why, with the
# program's database as it was; with 3 when the outcome is not known.
swap_in() {
    local staged current rc=0
    staged=$(staged_tables) || return 1
    current=$(program_tables) || return 1
    held=$(grep -xF -- "$staged" <<< "$current") || held=
    kept_tables=$(grep -c . <<< "$held") || kept_tables=0
    if [ -n "$held" ]; then
        record_state "before $before"
        if ! admin_sql -e "CREATE DATABASE \`$before\` CHARACTER SET utf8mb4"; then
            forget_state "before $before"
            return 1
        fi
    fi
    swap_sent=yes
    record_state "swap begun"
    admin_sql -e "SET SESSION lock_wait_timeout = $restore_lock_bound; $(swap_statement "$staged" "$held")" || rc=$?
    if [ "$rc" -eq 0 ]; then
        record_state "swap done"
        restore_outcome="done"
    else
        settle_swap "$staging" || return 3
    fi
    if [ "$restore_outcome" != "done" ]; then
        echo "The tables could not be swapped in (see above)." >&2
        return 1
    fi
}

# Says that the swap's outcome is not known, what is kept, and how to tell.
tell_unknown() {
    echo "Whether the backup's tables took their place in the database $db is not known. $(restore_named)" \
        "did not tell within $restore_settle_bound s. Nothing is dropped, and the program's account stays locked." \
        "The next run of the tools finds out, says it and finishes the restore: $restore_next. By hand: when the" \
        "staging database $staging holds no table, the backup is in place (the data before in $before);" \
        "when it holds them, nothing was restored:" >&2
    echo "    $(admin_command "SELECT TABLE_SCHEMA, COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA IN \
('$staging', '$before') GROUP BY TABLE_SCHEMA")" >&2
}

# Says that the backup is in place, and where the data before are kept.
tell_restored() {
    told=yes
    if [ "$kept_tables" -eq 0 ]; then
        echo "The database $db is restored from $file; it held none of the backup's tables before: nothing was kept."
        return
    fi
    echo "The database $db is restored from $file; the data before are kept in the database $before" \
        "($kept_tables tables, which the program does not use). Once they are no longer needed, drop it with:"
    echo "    $(admin_command "DROP DATABASE $before")"
}

# Runs at the end of the run, however it ends: a load still running is
# stopped, what the state records undone, unless it is left for the next
# run (what cannot be undone now is said), and the run's folder removed.
# A run stopped by a signal says how it ended; once the swap is done it
# ends with 0, having said so, whatever stopped it.
clean_up() {
    local status=$?
    trap '' INT TERM HUP
    stop_load
    if [ -n "$restore_lines" ] && [ -z "$leave_state" ] && ! finish_restore; then
        if [ "$restore_outcome" = unknown ]; then tell_unknown; else tell_left; fi
    fi
    [ -z "$tmp" ] || rm -rf "$tmp"
    if [ -n "$swap_sent" ] && [ "$restore_outcome" = "done" ]; then
        [ -n "$told" ] || tell_restored
        exit 0
    fi
    if [ "$status" -gt 128 ] && [ -z "$restore_lines" ] && [ -n "$db" ]; then
        echo "Stopped: nothing restored, the database $db is as it was." >&2
    fi
}

if [ -z "$finish_only" ] && ! check_backup "$file"; then
    refuse "Nothing restored."
fi
# The program's tables, which alone a backup may hold.
schema=$(program_schema "$program_script" 2>/dev/null) || schema=
if [ -z "$finish_only" ] && ! grep -q "^articoli"$'\t' <<< "$schema"; then
    refuse "The program's tables cannot be read from $program_script in $(pwd): nothing restored."
fi
[ -n "$finish_only" ] || check_client || refuse "Nothing restored."
trap clean_up EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP
if [ -n "${given[admin]:-}${given[server]:-}" ]; then
    own_target
    where="$host (port $port)"
else
    private_target
    where="the private server"
fi
if [ -f "$restore_state" ]; then
    restore_lines=$(cat "$restore_state")
    leave_state=yes
    finish_cut || refuse "Nothing restored."
    leave_state=
    restore_outcome=
elif [ -n "$finish_only" ]; then
    echo "No restore of $where was left unfinished: nothing to do."
fi
[ -z "$finish_only" ] || exit 0

refuse_following_links
[ -n "$restore_dir" ] || record_state "server $host $port"
lock_program_accounts
refuse_while_in_use
stamp=$(date +%Y%m%d_%H%M%S)
make_staging
echo "Loading $file into the staging database $staging..."
load_backup "$file" || refuse "Nothing restored: the database $db is as it was."
loader_line=
state_value_to loader_line loader
# shellcheck disable=SC2086 # the loader's name and host
end_loader $loader_line || refuse "Nothing restored: the database $db is as it was."
forget_state "loader $loader_line"
refuse_while_in_use
swapped=0
swap_in || swapped=$?
case $swapped in
0) ;;
3)
    leave_state=yes
    tell_unknown
    exit 1
    ;;
*) refuse "Nothing restored: the database $db is as it was." ;;
esac
# The backup is in place: what is left (the telling, the dropping of the
# staging database) is not cut short by a signal.
trap '' INT TERM HUP
tell_restored
finish_restore || tell_left
