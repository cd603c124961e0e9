# shellcheck shell=bash
# What the tests of tools/restore.sh share: sourced by each, whose arguments
# are the checkout and the case (tests/tools/cases.sh). Each
# case runs in namespaces of its own (tests/tools/namespaces.sh), and is
# skipped where they cannot be made. Each works in a copy of the checkout's
# tools under a folder whose path holds a space, with a private server set
# up by the tools' own functions; the shop's data and its backup of "Copia
# di sicurezza", made by the program's own dump (copia_di_prova) with the
# program's account, are those made once for the run (template.sh). Every
# failure says why.
# shellcheck source=tests/tools/namespaces.sh
source "${BASH_SOURCE[0]%/*}/namespaces.sh"
run_isolated "$@"
skip_unless_isolated "the restore's cases, which need this computer's network to themselves (a listener on 127.0.0.77, port 3306; other computers on veth pairs)"
source="$1"
# shellcheck source=tests/tools/cases.sh
source "${BASH_SOURCE[0]%/*}/cases.sh"

# Makes the test's folder, in memory, the copy of the tools ($tree), its
# working directory ($work) and server ($server), and the backups' folder;
# the copy in the folder $1 of the test's folder when given.
begin_restore_test() {
    dir=$(mktemp -d "$(data_base)/norvel restore.XXXXXX")
    tree="$dir/${1:-shop checkout}"
    work="$tree/run"
    server="$work/mysql"
    backups="$dir/copie di sicurezza"
    mkdir -p "$tree/tools" "$tree/share/query" "$work" "$backups"
    cp "$source/tools/privateserver.sh" "$source/tools/restorecommon.sh" "$source/tools/restore.sh" \
        "$source/tools/server.sh" "$tree/tools/"
    cp "$source/share/query/resetDB.sql" "$tree/share/query/"
    # shellcheck source=tools/privateserver.sh
    source "$tree/tools/privateserver.sh"
    servers=("$server")
    trap cleanup EXIT
    trap 'fail "line $LINENO: \"$BASH_COMMAND\" ended with $?"' ERR
}

# Begins a case on the shop made once for the run: its working directory
# copied into the case's ($work) and its server started by the tools' own
# run, shared with the network $1 when given (this computer's address there
# set up first), its backup in the backups' folder as bak_<date>.sql
# ($bak), each table's checksum then in $backed; the copy of the tools in
# the folder $2 when given (begin_restore_test).
begin_shop_case() {
    begin_restore_test "${2:-}"
    copy_template shop "$work"
    bak="$backups/bak_$(date +%F).sql"
    cp "$(template_dir)/shop/bak.sql" "$bak"
    # shellcheck disable=SC2034 # read by the cases
    backed=$(cat "$(template_dir)/shop/checksums")
    prepare_private_server "$work" "${1:-}" > "$dir/out" || fail "the private server did not start"
}

cleanup() {
    local pid folder
    for folder in "${servers[@]}"; do
        if pid=$(server_pid "$folder"); then
            kill -CONT "$pid" 2>/dev/null || true
        fi
        stop_private_server "$folder" || true
    done
    rm -rf "$dir"
}

fail() {
    echo "FAIL: $*" >&2
    tail -n 20 "$dir/out" "$dir/err" >&2 2>/dev/null || true
    tail -n 20 "$server/error.log" >&2 2>/dev/null || true
    exit 1
}

# The client as the program's account of the run's settings file.
as_program() {
    program_in "$work" "$@"
}

# The administrator's client on the server of the folder $1, bounded.
admin_of() {
    root_sql "$@"
}

# The server's databases, one a line.
databases() {
    admin_of "$server" -e "$databases_sql"
}
databases_sql="SELECT SCHEMA_NAME FROM information_schema.SCHEMATA ORDER BY SCHEMA_NAME"

# Every account of the server and all it holds: its row (the lock said
# the same whether never set or set and taken away; not when its password
# was last set, which each start of the tools sets again for the network
# account, but the password itself) and its grants.
accounts() {
    local rows
    rows=$(admin_of "$server" -e "$accounts_sql") || return 1
    grants_of "$rows"
    printf '%s\n' "$rows"
    [ -z "$grants_sql" ] || admin_of "$server" -e "$grants_sql"
}
accounts_sql="SELECT User, Host, JSON_COMPACT(JSON_REMOVE(IF(JSON_EXTRACT(Priv, '$.account_locked') = true,
    Priv, JSON_REMOVE(Priv, '$.account_locked')), '$.password_last_changed'))
    FROM mysql.global_priv ORDER BY User, Host"

# Sets grants_sql to the statements that show the grants of each account
# whose row (accounts_sql's) is among the lines $1, but the anonymous ones.
grants_of() {
    local row tab=$'\t'
    grants_sql=
    while IFS= read -r row; do
        if [[ $row =~ ^([^$tab]+)$tab([^$tab]*)$tab ]]; then
            grants_sql+="SHOW GRANTS FOR '${BASH_REMATCH[1]}'@'${BASH_REMATCH[2]}';"
        fi
    done <<< "$1"
}

# The server's global variables, but those that move by themselves.
globals() {
    admin_of "$server" -e "$globals_sql"
}
globals_sql="SHOW GLOBAL VARIABLES WHERE Variable_name NOT IN ('gtid_binlog_pos', 'gtid_binlog_state', 'gtid_current_pos',
    'innodb_buffer_pool_load_at_startup')"

# What a refused or failed restore leaves as it was: the program's
# database ($before), the server's databases, accounts and settings
# ($databases_before, $accounts_before, $globals_before); $1 says when.
remember() {
    server_state
    before=$state_checksums
    databases_before=$state_databases
    accounts_before=$state_accounts
    globals_before=$state_globals
}
unchanged() {
    server_state
    [ "$state_checksums" = "$before" ] || fail "$1: the program's database changed: $state_checksums"
    [ "$state_databases" = "$databases_before" ] || fail "$1: the databases are now $state_databases"
    [ "$state_accounts" = "$accounts_before" ] ||
        fail "$1: the accounts changed: $(diff <(echo "$accounts_before") <(echo "$state_accounts") || true)"
    [ "$state_globals" = "$globals_before" ] ||
        fail "$1: the server's settings changed: $(diff <(echo "$globals_before") <(echo "$state_globals") || true)"
}

# Reads what remember keeps, as checksums, databases, accounts and globals
# say it, in two calls (the grants need the accounts' names first), into
# state_checksums, state_databases, state_accounts and state_globals.
server_state() {
    local rows all part
    rows=$(admin_of "$server" -e "$accounts_sql") || fail "the accounts could not be read"
    grants_of "$rows"
    checksums_sql norvel
    all=$(admin_of "$server" -e "$checksums_statements SELECT '@@databases'; $databases_sql; SELECT '@@grants';
        $grants_sql SELECT '@@globals'; $globals_sql") || fail "the server's state could not be read"
    all=$'\n'$all
    part=${all%%$'\n@@databases\n'*}
    state_checksums=$(without_database norvel "${part#$'\n'}")
    all=${all#*$'\n@@databases\n'}
    state_databases=${all%%$'\n@@grants\n'*}
    all=$'\n'${all#*$'\n@@grants\n'}
    part=${all%%$'\n@@globals\n'*}
    part=${part#$'\n'}
    state_accounts=$rows${part:+$'\n'$part}
    state_globals=${all#*$'\n@@globals\n'}
}

# Runs the command that follows in the folder $1, bounded; its status in
# $rc, what it said in $dir/out and $dir/err.
run_in() {
    rc=0
    (cd "$1" && exec timeout -k 5 600 "${@:2}") > "$dir/out" 2> "$dir/err" < /dev/null || rc=$?
}

# Runs the copy's tools/restore.sh on the file $1 from elsewhere.
restore() {
    run_in / bash "$tree/tools/restore.sh" "$@"
}

# Starts the copy's tools/restore.sh with the arguments given, from
# elsewhere, in the background, in a process group of its own (which a
# power cut ends whole), without the test's own pipes, its standard input
# the file $restore_input (none by default): its process in $restoring.
start_restore() {
    (cd / && exec setsid timeout -k 5 300 bash "$tree/tools/restore.sh" "$@") > "$dir/out" 2> "$dir/err" \
        < "${restore_input:-/dev/null}" 7>&- 8>&- &
    restoring=$!
}

# Waits for the run started by start_restore to end, within a generous
# bound; its status in $rc.
await_restore() {
    rc=0
    wait "$restoring" || rc=$?
    case $rc in 124 | 137) fail "$1: the run did not end within 300 s" ;; esac
}

# The line of the table $1 among the checksums $2.
checksum_of() {
    awk -v table="$1" '$1 == table' <<< "$2"
}

# The data before, kept in the database that the run said.
kept_database() {
    sed -n 's/.*the data before are kept in the database \([A-Za-z0-9_]*\) .*/\1/p' "$dir/out"
}

# Waits up to a minute for the SQL condition $1 to hold on the server ($2
# says what for; $3 the server's folder, the run's by default).
await_sql() {
    local end=$((SECONDS + 60))
    until [ "$(admin_of "${3:-$server}" -e "SELECT ($1)")" = 1 ]; do
        [ "$SECONDS" -lt "$end" ] || fail "no $2 within 60 s"
        sleep 0.1
    done
}

# Changes rows of the program's database since the backup, through the
# client $1 (as_program, or another): each shows in its table's checksum.
change_rows() {
    "$1" norvel -e "UPDATE articoli SET prezzo = prezzo + 1; DELETE FROM cap; INSERT INTO scadenze (descrizione, somma)
        VALUES ('dopo la copia', 1)"
}

# Starts the running server of the folder $1 again on its port as a shop's
# own server comes, and as an earlier version of the tools started the
# private one: following symbolic links (the tools' own start, without
# --skip-symbolic-links).
start_following_links() {
    local port start
    port=$(root_sql "$1" -e "SELECT @@port") || fail "the server of $1 does not answer"
    start=$(declare -f start_private_server)
    grep -qF -- " --skip-symbolic-links" <<< "$start" || fail "the tools start their server otherwise: $start"
    eval "${start/start_private_server/start_following_links_server}"
    eval "$(declare -f start_following_links_server | sed 's/ --skip-symbolic-links//')"
    stop_private_server "$1" || fail "the server of $1 did not stop"
    [ "$(start_following_links_server "$1" "$port")" = "$port" ] || fail "the server of $1 changed its port"
    [ "$(root_sql "$1" -e "SELECT @@have_symlink")" = YES ] || fail "the server of $1 follows no symbolic links"
}

# A backup that takes long to load: after its first table, a second's wait
# at a time, each followed by enough of a comment for the client to read
# the file on past it; $2 waits, into the file $1.
slow_backup() {
    head -c 300000 /dev/zero | tr '\0' x > "$dir/padding"
    awk -v padding="$dir/padding" -v waits="$2" 'BEGIN { getline pad < padding } { print }
        /^UNLOCK TABLES;/ && !slowed { for (i = 0; i < waits; i++) print "DO SLEEP(1);\n-- " pad; slowed = 1 }' \
        "$bak" > "$1"
}
