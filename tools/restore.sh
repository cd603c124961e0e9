#!/usr/bin/env bash
# Brings a backup that "Copia di sicurezza" made (bak_<date>.sql, the dump of
# the program's database) back into the database that run/config.cfg names
# on the private server under run/mysql, as that server's administrator.
# Run it as the user who set the server up (the owner of run/mysql), with
# the program closed on every workstation:
#   restore.sh BACKUP_FILE
# The file is checked before anything is touched: a whole dump of mysqldump
# or mariadb-dump that holds the program's table articoli. It is refused,
# nothing done, while a workstation is connected. It is loaded into a
# staging database of its own; only once the whole file is in does one
# RENAME TABLE, which the server does whole or not at all, swap its tables
# in: each table of the program's database that the backup holds moves to a
# database that keeps the data before the restore (named at the end, with
# how to drop it), each staged table takes its place, and the tables the
# backup does not hold stay. A load that fails, or that reads nothing of the
# file for restore_stall_bound seconds (a server that froze), is stopped,
# and leaves the program's database as it was, the staging database
# dropped. Ends with 0 once restored, 1 with a message when refused or
# failed, 2 when called wrongly.
set -euo pipefail
if [ $# -ne 1 ]; then
    echo "usage: bash tools/restore.sh BACKUP_FILE" >&2
    exit 2
fi
case $1 in
/*) file=$1 ;;
*) file=$PWD/$1 ;;
esac
cd "$(dirname "$0")/.."
source tools/privateserver.sh
work="$(pwd)/run"
server=$work/mysql

# How long a load may read nothing more of the file before it is stopped,
# in seconds: the client reads the file a part at a time, as the server
# takes its statements, so a load that reads nothing for so long waits for
# a server that no longer answers.
restore_stall_bound=60
# The load's client while it runs, and the staging database while it is
# there: what the end of the run stops and drops.
loader=
staging=

# Says what follows and ends the run with status 1.
refuse() {
    echo "$*" >&2
    exit 1
}

# The command with which the administrator runs the statement $1.
admin_command() {
    printf 'mariadb --socket=%q -u %q -e "%s"' "$server/sock" "$(id -un)" "$1"
}

# Whether the file $1 is a whole backup of the program's database, saying
# why not: readable; written by mysqldump or mariadb-dump, whose header is
# its first line (its second after the line with which a newer tool puts
# the client in its sandbox mode); ending with the line the tool writes
# last, so not cut short; holding the program's table; and of one database,
# loaded where it is sent, without the USE and CREATE DATABASE of a dump of
# several databases, which would write into the program's database itself.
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

# Whether the program is in use: sessions of its accounts (norvel, from this
# computer or from the network) in the server's process list, said with how
# many and, for each, its number and where from. 2 when the server was not
# asked.
in_use() {
    local answer count sessions
    answer=$(root_sql "$server" -e "SELECT COUNT(*), COALESCE(GROUP_CONCAT(CONCAT(ID, ' from ',
        SUBSTRING_INDEX(HOST, ':', 1)) ORDER BY ID SEPARATOR ', '), '')
        FROM information_schema.PROCESSLIST WHERE USER = 'norvel'") || return 2
    IFS=$'\t' read -r count sessions <<< "$answer"
    [ "$count" != 0 ] || return 1
    echo "The program is in use: $count session(s) of its account norvel on the private server ($sessions)." \
        "Close the program on every workstation first, then run this again. A session still listed once the" \
        "program is closed everywhere was left by a workstation that went off: end it by its number, e.g." \
        "$(admin_command "KILL ${sessions%% *}")" >&2
}

# Refuses, saying why, while the program is in use or the server does not
# tell; what is done already is undone as the run ends.
refuse_while_in_use() {
    local used=0
    in_use || used=$?
    case $used in
    0) refuse "Nothing restored: the database $db is as it was." ;;
    1) ;;
    *) refuse "The private server did not list its sessions: nothing restored, the database $db is as it was." ;;
    esac
}

# Where the load's client is in its standard input, the file, in bytes.
read_position() {
    awk '$1 == "pos:" { print $2 }' "/proc/$1/fdinfo/0" 2>/dev/null
}

# Loads the file $1 into the staging database with the client as the
# server's administrator, its standard input the file. The client reads the
# file as the server takes its statements: how far it has read is said
# after 10 s and then every minute, and a client that has read nothing more
# for restore_stall_bound seconds is stopped. Fails, saying so, when the
# client fails or is stopped.
load_backup() {
    local file=$1 size began=$SECONDS moved=$SECONDS last='' position next_note rc=0 admin_client
    size=$(stat -c %s "$file")
    next_note=$((SECONDS + 10))
    set_admin_client "$server"
    "${admin_client[@]}" --connect-timeout=5 --sandbox --database="$staging" <"$file" 9>&- &
    loader=$!
    while kill -0 "$loader" 2>/dev/null; do
        position=$(read_position "$loader") || position=
        if [ -n "$position" ] && [ "$position" != "$last" ]; then
            last=$position
            moved=$SECONDS
        fi
        if [ $((SECONDS - moved)) -ge "$restore_stall_bound" ]; then
            echo "$(server_named "$server") answered nothing for $restore_stall_bound s: the load, which read" \
                "nothing more of $file meanwhile, is stopped." >&2
            return 1
        fi
        if [ "$SECONDS" -ge "$next_note" ]; then
            echo "Loading the backup: $((${last:-0} * 100 / size))% of $file read after $((SECONDS - began)) s." >&2
            next_note=$((SECONDS + 60))
        fi
        sleep 0.2
    done
    wait "$loader" || rc=$?
    loader=
    if [ "$rc" -ne 0 ]; then
        echo "The backup could not be loaded (the client's error is above, status $rc)." >&2
        return 1
    fi
}

# The base tables of the database $1, one a line.
tables_of() {
    root_sql "$server" -e "SELECT TABLE_NAME FROM information_schema.TABLES
        WHERE TABLE_SCHEMA = '$1' AND TABLE_TYPE = 'BASE TABLE' ORDER BY TABLE_NAME"
}

# The tables of the staging database, one a line; fails, saying why, when it
# holds none, anything else than tables (which a swap of tables would
# lose), or a table whose name is not a plain name (it goes into the swap's
# statement).
staged_tables() {
    local answer name type
    answer=$(root_sql "$server" -e "SELECT TABLE_NAME, TABLE_TYPE FROM information_schema.TABLES
        WHERE TABLE_SCHEMA = '$staging' ORDER BY TABLE_NAME") || return 1
    if [ -z "$answer" ]; then
        echo "The backup loaded no table." >&2
        return 1
    fi
    while IFS=$'\t' read -r name type; do
        if [ "$type" != "BASE TABLE" ] || ! [[ $name =~ ^[A-Za-z0-9_]{1,64}$ ]]; then
            echo "The backup holds $name ($type), which is not a table of the program." >&2
            return 1
        fi
        echo "$name"
    done <<< "$answer"
}

# Whether the database $1 exists on the server; 2 when the server did not tell.
database_exists() {
    local answer
    answer=$(root_sql "$server" -e "SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = '$1'") ||
        return 2
    [ "$answer" = 1 ]
}

# The one statement that moves each table of the staging database (the
# lines of $1) into the program's database, and the program's table of that
# name, among those of $2, into the database $3 first.
swap_statement() {
    local table moves=()
    while read -r table; do
        if grep -qxF -- "$table" <<< "$2"; then
            moves+=("\`$db\`.\`$table\` TO \`$3\`.\`$table\`")
        fi
        moves+=("\`$staging\`.\`$table\` TO \`$db\`.\`$table\`")
    done <<< "$1"
    local IFS=,
    echo "RENAME TABLE ${moves[*]}"
}

# Drops the database $1 when it holds nothing, waiting for no lock long.
drop_if_empty() {
    local count
    count=$(root_sql "$server" -e "SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = '$1'") ||
        return 1
    [ "$count" = 0 ] && root_sql "$server" -e "SET SESSION lock_wait_timeout = 5; DROP DATABASE \`$1\`"
}

# The base tables of the program's database, one a line; the database is
# made first when it is not there (a new computer).
program_tables() {
    local exists=0
    database_exists "$db" || exists=$?
    case $exists in
    0) tables_of "$db" ;;
    1) root_sql "$server" -e "CREATE DATABASE \`$db\` CHARACTER SET utf8mb4" ;;
    *) return 1 ;;
    esac
}

# Swaps the loaded tables in, in one statement: each table of the program's
# database that the backup holds into the database $1, made for them, and
# each staged table into the program's database. Prints how many tables were kept; fails, saying
# why, with the program's database as it was, or with 3 when the server did
# not answer the swap, which it may then have done or not (said too).
swap_in() {
    local kept=$1 staged current held rc=0
    staged=$(staged_tables) || return 1
    current=$(program_tables) || return 1
    held=$(grep -xF -- "$staged" <<< "$current") || held=
    [ -z "$held" ] || root_sql "$server" -e "CREATE DATABASE \`$kept\` CHARACTER SET utf8mb4" || return 1
    root_sql "$server" -e "SET SESSION lock_wait_timeout = 5; $(swap_statement "$staged" "$held" "$kept")" || rc=$?
    case $rc in
    0) grep -c . <<< "$held" || true ;;
    124 | 137)
        echo "Whether the backup's tables took their place in the database $db is not known." >&2
        [ -z "$held" ] || echo "Once the server answers: when the database $kept holds tables, they are the data" \
            "before and the backup is in place; when it is empty, nothing was restored, and it can be dropped with" \
            "$(admin_command "DROP DATABASE $kept")" >&2
        return 3
        ;;
    *)
        echo "The tables could not be swapped in (a workstation may hold them)." >&2
        [ -z "$held" ] || drop_if_empty "$kept" || true
        return 1
        ;;
    esac
}

# Runs at the end of the run, however it ends: a load still running is
# stopped, and a staging database still there is dropped, or named with how
# to drop it when the server does not answer (the run then fails).
clean_up() {
    if [ -n "$loader" ]; then
        kill -KILL "$loader" 2>/dev/null || true
        wait "$loader" 2>/dev/null || true
    fi
    [ -n "$staging" ] || return 0
    if ! root_sql "$server" -e "SET SESSION lock_wait_timeout = 5; DROP DATABASE IF EXISTS \`$staging\`"; then
        echo "The staging database $staging could not be dropped; once the server answers, drop it with" \
            "$(admin_command "DROP DATABASE $staging")" >&2
        exit 1
    fi
}

if ! check_backup "$file"; then
    refuse "Nothing restored."
fi
if [ ! -d "$work" ]; then
    refuse "There is no run/ folder: the first bash tools/run.sh sets the private server up. Nothing restored."
fi
# The server's administrator is the user who set it up, and a server started
# by another user would write its files as that user.
if [ -d "$server" ] && [ ! -O "$server" ]; then
    refuse "The private server under run/mysql was set up by the user $(stat -c %U "$server"): run this as that" \
        "user. Nothing restored."
fi
set_deadline "$server_run_bound"
hold_server_lock "$work" || exit 1
if [ ! -f "$work/config.cfg" ] || ! names_private_server "$work"; then
    refuse "run/config.cfg does not name the private server under run/mysql: restore a shop's own server with" \
        "its administrator's account (see the README, \"Backup\"). Nothing restored."
fi
db=$(config_database "$work/config.cfg") || refuse "Nothing restored."
prepare_private_server "$work" || refuse "The private server does not answer: nothing restored."
refuse_while_in_use
trap clean_up EXIT
stamp=$(date +%Y%m%d_%H%M%S)
name=${db:0:36}_restoring_$stamp
root_sql "$server" -e "CREATE DATABASE \`$name\` CHARACTER SET utf8mb4" ||
    refuse "The staging database $name could not be made: nothing restored, the database $db is as it was."
staging=$name
echo "Loading $file into the staging database $staging..."
load_backup "$file" || refuse "Nothing restored: the database $db is as it was."
refuse_while_in_use
kept=${db:0:36}_before_$stamp
swapped=0
held=$(swap_in "$kept") || swapped=$?
case $swapped in
0) ;;
3) exit 1 ;;
*) refuse "Nothing restored: the database $db is as it was." ;;
esac
drop_if_empty "$staging" ||
    refuse "The database $db is restored from $file, but the staging database $staging, which should be empty now," \
        "could not be dropped: drop it with $(admin_command "DROP DATABASE $staging")"
staging=
if [ "$held" -eq 0 ]; then
    echo "The database $db is restored from $file; it held none of the backup's tables before: nothing was kept."
    exit 0
fi
echo "The database $db is restored from $file; the data before are kept in the database $kept" \
    "($held tables, which the program does not use). Once they are no longer needed, drop it with:"
echo "    $(admin_command "DROP DATABASE $kept")"
