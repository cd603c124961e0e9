# shellcheck shell=bash
# shellcheck disable=SC2034,SC2154 # shared with tools/privateserver.sh and tools/restore.sh
# What a restore of a backup (tools/restore.sh) makes on a server, written
# down before it is made, and how it is undone: by the restore itself at
# its end, however it ends, or, after a restore that was cut (a power cut,
# kill -9), by the next run of the tools. Sourced by tools/privateserver.sh.
# A restore records in its state file, one line each, before it makes them:
#   database NAME      the program's database it brings the backup into
#   program NAME       the program's account (the user name of its rows)
#   locked HOST        a row of that account it locks (it was not locked)
#   staging NAME       the database the backup is loaded into
#   loader NAME HOST   the account made for that load alone
#   before NAME        the database that takes the tables of before
#   swap begun|done|undone   the one RENAME TABLE, and what it did
#   server HOST PORT   a shop's own server (none: the private one)
# The state file of the private server is run/mysql/restore.state; that of
# a shop's own server run/restore.state.

# The bounds of a restore's own waits, in seconds: a lock on a table that the
# swap or a drop waits for; the end of the loader's sessions, and of a swap
# whose answer was lost, until the server no longer runs it.
restore_lock_bound=5
restore_settle_bound=60
# The rights the loader holds on the staging database, and nothing else: what
# a dump of mysqldump or mariadb-dump needs to load (DROP TABLE IF EXISTS,
# CREATE TABLE, LOCK TABLES ... WRITE, which takes SELECT too, ALTER TABLE ...
# DISABLE KEYS, INSERT).
loader_rights="CREATE, DROP, ALTER, INSERT, SELECT, LOCK TABLES"

# The program's creation script, from the checkout: its tables are the
# only ones a backup brought back may hold (program_schema).
program_script=share/query/resetDB.sql

# The program's tables as its creation script $1 makes them, each with the
# columns the program reads and writes by position (the visible ones, in
# order): "TABLE<TAB>COLUMN,COLUMN,...", one a line. A database of an
# earlier version, which the program converts as it starts, has the same:
# the start adds only keys, the invisible column of the writes' tokens and
# the tables of their records, and converts the text to utf8mb4.
program_schema() {
    LC_ALL=C awk '
        toupper($1) == "CREATE" && toupper($2) == "TABLE" {
            table = $(NF - 1)
            gsub(/`/, "", table)
            columns = ""
            next
        }
        table == "" { next }
        /^\)/ {
            print table "\t" columns
            table = ""
            next
        }
        toupper($1) ~ /^(PRIMARY|UNIQUE|KEY|INDEX|CONSTRAINT|FOREIGN|FULLTEXT|SPATIAL|CHECK)$/ { next }
        toupper($0) ~ /[ \t]INVISIBLE[ \t,]|[ \t]INVISIBLE$/ { next }
        {
            column = $1
            gsub(/`/, "", column)
            columns = columns (columns == "" ? "" : ",") column
        }' "$1"
}

# The statement whose rows are the columns that the program would see (the
# visible ones) of each table of the database $1: "TABLE<TAB>COLUMN", each
# table's in their order.
staged_columns_query() {
    echo "SELECT TABLE_NAME, COLUMN_NAME FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = '$1'" \
        "AND EXTRA NOT LIKE '%INVISIBLE%' ORDER BY TABLE_NAME, ORDINAL_POSITION"
}

# Reads the columns of a database's tables (staged_columns_query) and says,
# a line each, every table that is not one of the program's $1
# (program_schema): one the program does not have, or one without the
# columns the program reads and writes by position, or with others, or in
# another order. Fails when it says any.
foreign_tables() {
    LC_ALL=C awk -F '\t' '
        function listed(names, count,    text, i, shown) {
            shown = count > 6 ? 5 : count
            for (i = 1; i <= shown; i++) text = text (i > 1 ? ", " : "") names[i]
            return text (count > shown ? " and " count - shown " more" : "")
        }
        # The names of the list $1 that the list $2 lacks, into the array out; how many.
        function lacking(list, other, out,    a, b, n, m, i, j, found, count) {
            n = split(list, a, ",")
            m = split(other, b, ",")
            for (i = 1; i <= n; i++) {
                found = 0
                for (j = 1; j <= m; j++) if (a[i] == b[j]) found = 1
                if (!found) out[++count] = a[i]
            }
            return count
        }
        FNR == NR { program[$1] = $2; next }
        !($1 in seen) { seen[$1] = ""; order[++tables] = $1 }
        { seen[$1] = seen[$1] (seen[$1] == "" ? "" : ",") $2 }
        END {
            for (t = 1; t <= tables; t++) {
                name = order[t]
                if (!(name in program)) {
                    print "    " name ": a table the program does not have"
                    bad = 1
                    continue
                }
                if (seen[name] == program[name]) continue
                bad = 1
                delete missing
                delete extra
                m = lacking(program[name], seen[name], missing)
                e = lacking(seen[name], program[name], extra)
                text = m ? "without the program\047s columns " listed(missing, m) : ""
                if (e) text = text (m ? "; " : "") "with columns the program does not have: " listed(extra, e)
                print "    " name ": " (text != "" ? text : "its columns in another order than the program\047s")
            }
            exit bad
        }' <(printf '%s\n' "$1") -
}

# The start of the names of a restore's staging database and of its
# database of before, which the administrator's grants on a shop's own
# server name (restore_admin_grants): the first 20 characters of the
# program's database $1. The server allows 64 characters in a database's
# name, and as many in a grant's, where each "_" counts twice (written
# "\_"): the loader's grant on its staging database, <20>\_restoring\_ and
# a tag of 10, comes to 63 at most, the administrator's on their names to
# 54, and the database of before, <20>_before_<date>_<time>_<tag>, to 54.
restore_base() {
    printf '%s' "${1:0:20}"
}

# The folder of the private server a restore works on (none on a shop's
# own server), and the options of the administrator's client of a restore
# on a shop's own server (use_own_admin; none on the private server).
restore_dir=
restore_admin_options=

# The administrator's client of a restore on the private server of the
# folder $1: the system user who set it up, through its socket (root_sql).
use_private_admin() {
    local admin_client
    restore_dir=$1
    restore_state=$1/restore.state
    set_admin_client "$1"
    restore_admin=("${admin_client[@]}")
    restore_admin_options=
    restore_said=$(printf 'cd %q && mariadb --socket=sock -u %q' "$1" "$tools_user")
    restore_next="bash tools/server.sh (or tools/run.sh, or tools/restore.sh)"
}

# The administrator's client of a restore on a shop's own server, $2 port
# $3, with the options $1 (the administrator's account $4 and password, as
# an option file holds them); the state file $5. The options stay in this
# run's memory: each call reads them from a pipe, never from a file that a
# run cut short would leave behind.
use_own_admin() {
    restore_dir=
    restore_host=$2
    restore_port=$3
    restore_state=$5
    restore_admin=()
    restore_admin_options=$1
    restore_said=$(printf 'mariadb -h %q -P %q -u %q -p' "$2" "$3" "$4")
    restore_next=$(printf 'bash tools/restore.sh --server %q --port %q --admin %q --finish' "$2" "$3" "$4")
}

# The server of the restore as messages name it.
restore_named() {
    if [ -n "$restore_dir" ]; then
        server_named "$restore_dir"
    else
        echo "The server $restore_host (port $restore_port)"
    fi
}

# Runs the restore's administrator's client with the arguments that follow,
# waiting at most server_sql_bound seconds, its connection included, and
# saying so when the server did not answer.
admin_sql() {
    local rc=0
    if [ -n "$restore_admin_options" ]; then
        timeout -k 2 "$server_sql_bound" mariadb --defaults-file=<(printf '%s\n' "$restore_admin_options") -N "$@" ||
            rc=$?
    else
        timeout -k 2 "$server_sql_bound" "${restore_admin[@]}" -N "$@" || rc=$?
    fi
    if [ "$rc" -eq 124 ] || [ "$rc" -eq 137 ]; then
        echo "$(restore_named) did not answer within $server_sql_bound s." >&2
    fi
    return "$rc"
}

# The command with which the administrator runs the statement $1.
admin_command() {
    printf '%s -e "%s"' "$restore_said" "$1"
}

# Sets the variable named $1 to the text $2 as the inside of a quoted SQL
# string (no subshell: the restore names accounts many times).
sql_text_to() {
    local sql_escaped=${2//\\/\\\\}
    printf -v "$1" '%s' "${sql_escaped//\'/\\\'}"
}

# Sets the variable named $1 to the account of the user $2 and host $3, as
# SQL names it.
sql_account_to() {
    local user host
    sql_text_to user "$2"
    sql_text_to host "$3"
    printf -v "$1" "'%s'@'%s'" "$user" "$host"
}

# Sets the variable named $1 to the text $2 as the quoted value of an
# option file.
option_value_to() {
    local text=${2//\\/\\\\}
    text=${text//\"/\\\"}
    text=${text//$'\t'/\\t}
    printf -v "$1" '"%s"' "${text//$'\r'/\\r}"
}

# Sets the variable named $1 to $2 random bytes, as hexadecimal digits: of
# the system's generator of secrets (SRANDOM), asked by the shell itself.
# Fails, saying so, in a shell that has none (bash before 5.1).
random_text_to() {
    local hex='' number
    while [ "${#hex}" -lt $((2 * $2)) ]; do
        number=$SRANDOM
        if ! [[ $number =~ ^[0-9]+$ ]]; then
            echo "This shell draws no random numbers (SRANDOM): the tools need bash 5.1 or later." >&2
            return 1
        fi
        printf -v hex '%s%08x' "$hex" "$number"
    done
    printf -v "$1" '%s' "${hex:0:2*$2}"
}

# Records the line $1 in the restore's state file, after those before
# (restore_lines), the file replaced whole.
record_state() {
    restore_lines=${restore_lines:+$restore_lines$'\n'}$1
    write_file "$restore_state" "$restore_lines"
}

# Takes out of the state the line $1, or every line of the key $1 when it is
# a key alone: what is undone, or was never made.
forget_state() {
    local line first kept=''
    while IFS= read -r line; do
        read -r first _ <<< "$line"
        [ "$line" = "$1" ] || [ "$first" = "$1" ] || kept+=$line$'\n'
    done <<< "$restore_lines"
    without_line_ends restore_lines "$kept"
    write_file "$restore_state" "$restore_lines"
}

# Sets the variable named $1 to the text $2 without the line ends it ends
# with, as a command's output is taken.
without_line_ends() {
    local trimmed=$2
    while [[ $trimmed == *$'\n' ]]; do trimmed=${trimmed%$'\n'}; done
    printf -v "$1" '%s' "$trimmed"
}

# The value of the state's line $1 when its first word is $2: what follows
# that word and a space (the whole line when no space follows it). Fails on
# a line of another key.
state_line_value() {
    local first
    read -r first _ <<< "$1"
    [ "$first" = "$2" ] || return 1
    if [[ $1 =~ ^[^\ ]+\ (.*)$ ]]; then
        value=${BASH_REMATCH[1]}
    else
        value=$1
    fi
}

# Sets the variable named $1 to the values of the key $2 in the state, one a
# line (no subshell: a restore reads its state many times).
state_values_to() {
    local state_line value found=''
    while IFS= read -r state_line; do
        if state_line_value "$state_line" "$2"; then found+=$value$'\n'; fi
    done <<< "$restore_lines"
    without_line_ends "$1" "$found"
}

# Sets the variable named $1 to the last value of the key $2 in the state
# (empty when it has none).
state_value_to() {
    local state_line value found=''
    while IFS= read -r state_line; do
        if state_line_value "$state_line" "$2"; then found=$value; fi
    done <<< "$restore_lines"
    printf -v "$1" '%s' "$found"
}

# The values of the key $1 in the state, one a line.
state_values() {
    local values
    state_values_to values "$1"
    [ -z "$values" ] || printf '%s\n' "$values"
}

# The last value of the key $1 in the state.
state_value() {
    local last
    state_value_to last "$1"
    [ -z "$last" ] || printf '%s\n' "$last"
}

# Whether the state holds names that can go into statements: databases and
# users of plain names, hosts without quotes or spaces. Says so when not.
state_plain() {
    local name databases stagings befores
    state_values_to databases database
    state_values_to stagings staging
    state_values_to befores before
    for name in $databases $stagings $befores; do
        [[ $name =~ ^[A-Za-z0-9_]{1,64}$ ]] || break
        name=
    done
    if [ -n "${name:-}" ] || grep -qvE '^[A-Za-z0-9_ .:%/@-]*$' <<< "$restore_lines"; then
        echo "$restore_state holds what is not a plain name: it is left as it is; undo what it names by hand." >&2
        return 1
    fi
}

# Ends the loader $1@$2: the account dropped, so that no session starts
# again, then its sessions ended, waiting for them to go.
end_loader() {
    local account user count
    sql_account_to account "$1" "$2"
    sql_text_to user "$1"
    admin_sql <<< "DROP USER IF EXISTS $account;"$'\n'"KILL CONNECTION USER $account;" || return 1
    begin_wait "$restore_settle_bound"
    while true; do
        count=$(admin_sql -e "SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE USER = '$user'") || return 1
        [ "$count" != 0 ] || return 0
        note_wait "Waiting for the sessions of the account $1, which loaded the backup, to end"
        if wait_over; then
            echo "The sessions of the account $1, which loaded the backup, did not end within" \
                "$((SECONDS - wait_began)) s." >&2
            return 1
        fi
        sleep 0.2
    done
}

# Finds out, from what it left, what the swap whose answer was lost did to
# the staging database $1: once the server no longer runs it, the staging
# database holds the backup's tables while it was not done, none once done
# (it is done whole or not at all). Records it in the state and in
# restore_outcome; fails with 3 when the server did not tell within
# restore_settle_bound seconds.
settle_swap() {
    local staging=$1 answer running left
    begin_wait "$restore_settle_bound"
    while true; do
        if answer=$(admin_sql -e "SELECT (SELECT COUNT(*) FROM information_schema.PROCESSLIST
                WHERE ID <> CONNECTION_ID() AND INFO LIKE 'RENAME TABLE %' AND LOCATE('\`$staging\`.', INFO) > 0),
                (SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = '$staging')"); then
            read -r running left <<< "$answer"
            [ "$running" != 0 ] || break
        fi
        note_wait "Waiting for the server to end the swap of the tables"
        if wait_over; then
            restore_outcome=unknown
            return 3
        fi
        sleep 0.5
    done
    if [ "$left" = 0 ]; then restore_outcome="done"; else restore_outcome=undone; fi
    record_state "swap $restore_outcome"
}

# Unlocks the rows of the program's account that the restore locked.
unlock_program_accounts() {
    local program host hosts account accounts=()
    state_value_to program program
    state_values_to hosts locked
    while read -r host; do
        [ -n "$host" ] || continue
        sql_account_to account "$program" "$host"
        accounts+=("$account")
    done <<< "$hosts"
    [ ${#accounts[@]} -gt 0 ] || return 0
    local IFS=,
    admin_sql -e "ALTER USER IF EXISTS ${accounts[*]} ACCOUNT UNLOCK"
}

# Drops the database $1 when it is there, waiting for no lock long.
drop_database() {
    admin_sql -e "SET SESSION lock_wait_timeout = $restore_lock_bound; DROP DATABASE IF EXISTS \`$1\`"
}

# Drops the database $1 when it is there and holds nothing.
drop_if_empty() {
    local count
    count=$(admin_sql -e "SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = '$1'") || return 1
    [ "$count" = 0 ] || return 0
    drop_database "$1"
}

# Undoes what the restore's state records, as far as it can: the loader
# ended; a swap whose outcome is not recorded found out (settle_swap); the
# program's accounts unlocked; the staging database dropped; the database
# of before dropped while empty, unless the swap was done. The state file
# goes once all is undone; else it stays, for the next run, and this fails:
# with 3, nothing dropped or unlocked, while the swap's outcome is not known.
# restore_outcome says what the swap did: done, undone, or empty when it was
# not begun.
finish_restore() {
    local loader staging before swap failed=0
    state_plain || return 1
    state_value_to loader loader
    state_value_to staging staging
    state_value_to before before
    state_value_to swap swap
    restore_outcome=
    if [ -n "$loader" ]; then
        # shellcheck disable=SC2086 # the loader's name and host
        end_loader $loader || return 1
        forget_state "loader $loader"
    fi
    case $swap in
    begun) settle_swap "$staging" || return $? ;;
    *) restore_outcome=$swap ;;
    esac
    if unlock_program_accounts; then forget_state locked; else failed=1; fi
    if [ -n "$staging" ]; then
        if drop_database "$staging"; then forget_state "staging $staging"; else failed=1; fi
    fi
    if [ -n "$before" ] && [ "$restore_outcome" != "done" ]; then
        if drop_if_empty "$before"; then forget_state "before $before"; else failed=1; fi
    fi
    [ "$failed" -eq 0 ] || return 1
    rm -f "$restore_state"
    restore_lines=
}

# Says what the state of a restore holds, for one that cannot all be undone
# now: what is still there until the next run of the tools undoes it.
tell_left() {
    local left
    left=$(state_values staging)
    left=${left:+the staging database $left, }
    if [ -n "$(state_value loader)" ]; then left+="the account $(state_value loader | cut -d' ' -f1), "; fi
    if [ -n "$(state_values locked)" ]; then left+="the lock of the program's account $(state_value program), "; fi
    echo "What the restore made and could not undo now (${left%, }) is undone by the next run of the tools:" \
        "$restore_next" >&2
}

# Finishes the restore that a run of tools/restore.sh, cut, left in the state
# file (loaded into restore_lines), saying what it finds; fails, saying so,
# when that cannot be done now.
finish_cut() {
    local rc=0 db before
    state_value_to db database
    state_value_to before before
    finish_restore || rc=$?
    case $rc in
    0) ;;
    3)
        echo "A restore of the database $db that did not end began to swap its tables in, and" \
            "$(restore_named) did not tell within $restore_settle_bound s whether it did: nothing is dropped" \
            "and the program's account stays locked. Run $restore_next again once it answers." >&2
        return 1
        ;;
    *)
        tell_left
        return 1
        ;;
    esac
    if [ "$restore_outcome" != "done" ]; then
        echo "A restore of the database $db that did not end had not swapped its tables in: the database is as it" \
            "was before it, what it made is dropped, and the program's account can log in again."
    elif [ -z "$before" ]; then
        echo "A restore of the database $db that did not end had swapped its tables in: the database holds the" \
            "backup it loaded (it held none of its tables before), and the program's account can log in again."
    else
        echo "A restore of the database $db that did not end had swapped its tables in: the database holds the" \
            "backup it loaded, and the program's account can log in again. The data before are kept in the" \
            "database $before; once they are no longer needed, drop it with:"
        echo "    $(admin_command "DROP DATABASE $before")"
    fi
}

# Finishes the restore that a cut run of tools/restore.sh left on the
# private server of the folder $1, running, saying so; nothing when none.
finish_cut_restore() {
    [ -f "$1/restore.state" ] || return 0
    use_private_admin "$1"
    restore_lines=$(cat "$restore_state") || return 1
    finish_cut
}

# Says, for the working directory $1, whose settings file names a shop's own
# server, when a restore of a server did not end: only its administrator
# can finish it.
tell_cut_own_restore() {
    local state
    state=$(awk '$1 == "server" { print $2, $3; exit }' "$1/restore.state" 2>/dev/null) || state=
    [ -n "$state" ] || return 0
    echo "A restore of the server ${state% *} (port ${state#* }) did not end: until it is finished, the program's" \
        "account may be locked there. Finish it with bash tools/restore.sh --server ${state% *} --port ${state#* }" \
        "--admin ACCOUNT --finish" >&2
}

# The statements that give the account $1 ('user'@'host') of a shop's own
# server what tools/restore.sh needs of an administrator to restore the
# program's database $2 there, and nothing more: on the server as a whole,
# to see every session (PROCESS), to lock the program's accounts and make
# and drop the loader (CREATE USER) and end the loader's sessions
# (CONNECTION ADMIN); to read which of the program's accounts are locked;
# on the program's database, to make it on a new server and to move its
# tables out and in (CREATE, DROP, ALTER, INSERT); on the staging databases,
# to make, fill through the loader, move out of and drop them, and to give
# the loader its rights there (hence WITH GRANT OPTION); on the databases of
# before, to make them, move tables into them and drop them. A database
# name's "_" would match any character in a grant: it is written "\_", in
# the program's database's name as far as its grant allows (grant_name).
# shellcheck disable=SC2016 # the backquotes of the names
restore_admin_grants() {
    local db base
    db=$(grant_name "$2")
    base=$(restore_base "$2")
    base=${base//_/\\_}
    printf 'GRANT PROCESS, CREATE USER, CONNECTION ADMIN ON *.* TO %s;\n' "$1"
    printf 'GRANT SELECT ON mysql.global_priv TO %s;\n' "$1"
    printf 'GRANT CREATE, DROP, ALTER, INSERT ON `%s`.* TO %s;\n' "$db" "$1"
    printf 'GRANT %s ON `%s\\_restoring\\_%%`.* TO %s WITH GRANT OPTION;\n' "$loader_rights" "$base" "$1"
    printf 'GRANT CREATE, DROP, INSERT ON `%s\\_before\\_%%`.* TO %s;\n' "$base" "$1"
}
