#!/usr/bin/env bash
# tools/restore.sh on a shop's own server: another private server of the
# tools' functions stands for it, reached over TCP alone, by its
# administrator made with exactly the grants that the tools list
# (restore_admin_grants, which the README gives), whose password, which
# holds quotes, a backslash and spaces, is read from standard input;
# run/config.cfg names that server. Each case starts from the shop and its
# backup made once for the run, on that server (tests/tools/restorecases.sh),
# its rows changed since the backup:
#  - a session of the program's account refuses the restore, nothing changed,
#    the session left alone; a wrong password is refused, nothing changed;
#  - the restore brings every table's checksum back, the data before kept
#    where it says; the program's account logs in again once done;
#  - with any one of the grant statements left out, the restore is refused
#    or fails, and nothing of the server changed;
#  - database names of 40 and 64 characters are restored by an
#    administrator with the grants listed for them;
#  - a restore killed (kill -9, the whole run) while it loads, its loader
#    reaching the server over TCP as the server sees this computer, leaves
#    every table as it was, and no file holding the administrator's
#    password; the next start of the tools says that a restore of that
#    server did not end, a restore naming another server is refused
#    meanwhile, its state kept, and restore.sh --finish finishes it: the
#    program logs in, no account or database of the restore is left;
#  - the server as MariaDB comes, following symbolic links: a backup whose
#    tables would put their files outside its data folder is refused before
#    the load, nothing ever lands there, nothing changed; with symbolic
#    links off, the backup is restored.
# Each case runs in namespaces of its own (tests/tools/namespaces.sh), and
# is skipped where they cannot be made.
#   tst_restoreown.sh SOURCE_DIR CASE
# shellcheck disable=SC2119 # begin_shop_case is given a network only where the server is shared
set -eEuo pipefail
# shellcheck source=tests/tools/restorecases.sh
source "${0%/*}/restorecases.sh"

# The administrator of the shop's server.
password='Am"m\i n#1; x'\''y'
admin="'negozio_admin'@'127.0.0.1'"

# Begins a case on the shop's own server ($server, on $port): the shop made
# once for the run, in the case's first checkout ($shop), and a copy of that
# checkout's tools ($tree, $work) whose settings file names that server, for
# the restore; the server's administrator made with exactly the grants the
# tools list ($grants), which the README gives, and the shop's rows changed
# since the backup.
begin_own_case() {
    begin_shop_case
    shop=$work
    mkdir -p "$dir/restoring checkout/run"
    cp -a "$tree/tools" "$tree/share" "$dir/restoring checkout/"
    tree="$dir/restoring checkout"
    work="$tree/run"
    cp "$shop/config.cfg" "$work/config.cfg"
    port=$(config_value "$work/config.cfg" SERVER_PORT)
    grants=$(restore_admin_grants "$admin" norvel)
    admin_with "$grants"
    local readme
    readme=$(grep -E "^ +GRANT .* TO 'negozio_admin'@'HOST'" "$source/README.md" | sed -E 's/^ +//')
    [ "$readme" = "$(restore_admin_grants "'negozio_admin'@'HOST'" norvel)" ] ||
        fail "the README's grants of the administrator are not those the test gives: $readme"
    change_rows as_program
}

# Makes the administrator again, with the grants $1 alone.
admin_with() {
    local quoted
    sql_text_to quoted "$password"
    printf "DROP USER IF EXISTS %s;\nCREATE USER %s IDENTIFIED BY '%s';\n%s\n" "$admin" "$admin" "$quoted" "$1" |
        root_sql "$server"
}

# Runs the copy's restore.sh for the shop's server with the arguments
# given, the administrator's password ($password) on its standard input.
own_restore() {
    rc=0
    printf '%s\n' "$password" |
        (cd / && exec timeout -k 5 600 bash "$tree/tools/restore.sh" --admin negozio_admin "$@") \
            > "$dir/out" 2> "$dir/err" || rc=$?
}

# A workstation connected: refused, its session left alone; then a wrong
# password: refused. Nothing changed either time.
case_refused() {
    begin_own_case
    local workstation session end right=$password
    mkfifo "$dir/workstation"
    client_bound=0 as_program --unbuffered < "$dir/workstation" > "$dir/workstation.out" &
    workstation=$!
    exec 7> "$dir/workstation"
    await_sql "SELECT COUNT(*) = 1 FROM information_schema.PROCESSLIST WHERE USER = 'norvel'" "workstation's session"
    session=$(root_sql "$server" -e "SELECT ID FROM information_schema.PROCESSLIST WHERE USER = 'norvel'")
    remember
    own_restore "$bak"
    [ "$rc" -eq 1 ] || fail "workstation connected: status $rc"
    grep -qF "1 session(s) of its account norvel on 127.0.0.1 (port $port) ($session from 127.0.0.1)." "$dir/err" ||
        fail "workstation connected: said $(cat "$dir/err")"
    unchanged "workstation connected"
    echo "SELECT CONCAT('still ', CONNECTION_ID());" >&7
    end=$((SECONDS + 60))
    until grep -qx "still $session" "$dir/workstation.out"; do
        [ "$SECONDS" -lt "$end" ] || fail "workstation connected: its session did not answer within 60 s"
        sleep 0.1
    done
    exec 7>&-
    wait "$workstation" || true
    # A wrong password.
    password=wrong
    own_restore "$bak"
    password=$right
    [ "$rc" -eq 1 ] || fail "wrong password: status $rc"
    grep -qF "The server 127.0.0.1 (port $port): no login as negozio_admin" "$dir/err" ||
        fail "wrong password: said $(cat "$dir/err")"
    unchanged "wrong password"
}

# The restore, over TCP, by the administrator with the grants listed: every
# table as backed up, the data before kept where it says.
case_restore_over_tcp() {
    begin_own_case
    remember
    own_restore "$bak"
    [ "$rc" -eq 0 ] || fail "restore: status $rc"
    local kept
    kept=$(kept_database)
    [ -n "$kept" ] || fail "restore: said $(cat "$dir/out")"
    grep -qF "mariadb -h 127.0.0.1 -P $port -u negozio_admin -p -e \"DROP DATABASE $kept\"" "$dir/out" ||
        fail "restore: said $(cat "$dir/out")"
    [ "$(checksums norvel)" = "$backed" ] || fail "restore: the database holds $(checksums norvel)"
    [ "$(checksums "$kept")" = "$before" ] || fail "restore: the data before, in $kept, are $(checksums "$kept")"
    [ "$(as_program -e "SELECT CURRENT_USER()")" = "norvel@127.0.0.1" ] || fail "restore: the program does not log in"
    root_sql "$server" -e "DROP DATABASE $kept"
    [ "$(databases)" = "$databases_before" ] || fail "restore: the databases are $(databases)"
    [ "$(accounts)" = "$accounts_before" ] || fail "restore: the accounts changed"
}

# The grant statements of those the tools list whose lines are given, each
# left out in turn: the restore is refused or fails, nothing changed. The
# cases below leave out each of the five.
without_grants() {
    begin_own_case
    local line left
    [ "$(grep -c . <<< "$grants")" -eq 5 ] || fail "the tools list other grants than the five left out: $grants"
    for line in "$@"; do
        left=$(sed -n "${line}p" <<< "$grants")
        [ -n "$left" ] || fail "no grant statement $line among $grants"
        admin_with "$(grep -vxF -- "$left" <<< "$grants")"
        remember
        own_restore "$bak"
        [ "$rc" -eq 1 ] || fail "without $left: status $rc"
        unchanged "without $left"
        grep -qi "nothing restored" "$dir/err" || fail "without $left: said $(cat "$dir/err")"
    done
}
# Those on the server as a whole, on its accounts' table and on the
# staging database, which the restore uses before it loads.
case_without_grants_before_load() {
    without_grants 1 2 4
}
# Those it uses once loaded: on the program's database, and on the
# database of the data before.
case_without_database_grant() {
    without_grants 3
}
case_without_before_grant() {
    without_grants 5
}

# Database names up to the 64 characters the tools accept, the
# administrator made with the grants the tools list for each: the backup is
# brought into a new database of that name, then over it.
case_long_names() {
    begin_own_case
    local long kept databases_before
    databases_before=$(databases)
    for long in negozio_scarpe_centro_storico_forli_1978 \
        negozio_scarpe_centro_storico_di_forli_via_emilia_dal_1978_sede2; do
        admin_with "$(restore_admin_grants "$admin" "$long")"
        own_restore --database "$long" "$bak"
        [ "$rc" -eq 0 ] || fail "$long: status $rc: $(cat "$dir/err")"
        grep -qF "The database $long is restored from $bak; it held none of the backup's tables before" "$dir/out" ||
            fail "$long: said $(cat "$dir/out")"
        own_restore --database "$long" "$bak"
        [ "$rc" -eq 0 ] || fail "$long, again: status $rc: $(cat "$dir/err")"
        kept=$(kept_database)
        [ "$(checksums "$long")" = "$backed" ] || fail "$long: the database holds $(checksums "$long")"
        [ "$(checksums "$kept")" = "$backed" ] || fail "$long: the data before, in $kept, are $(checksums "$kept")"
        root_sql "$server" -e "DROP DATABASE $kept; DROP DATABASE $long"
    done
    [ "$(databases)" = "$databases_before" ] || fail "long names: the databases are $(databases)"
}

# A power cut while the backup loads, the loader reaching the server over
# TCP as the server sees this computer: every table as it was, no file
# holding the administrator's password; the next run says that the restore
# did not end, a restore naming another server is refused meanwhile, and
# --finish finishes it.
case_killed_while_loading() {
    begin_own_case
    slow_backup "$dir/slow.sql" 8
    remember
    (
        umask 077
        printf '%s\n' "$password" > "$dir/password"
    )
    restore_input="$dir/password" start_restore --admin negozio_admin "$dir/slow.sql"
    await_sql "SELECT COUNT(*) = 1 FROM information_schema.PROCESSLIST WHERE INFO LIKE 'DO SLEEP%'
        AND USER LIKE 'norvel\_load\_%' AND HOST LIKE '127.0.0.1:%'" "load begun over TCP"
    {
        kill -KILL -- "-$restoring"
        wait "$restoring" || true
    } 2>/dev/null
    # No file holds the administrator's password (its end, after the last
    # backslash, is written alike in an option file).
    local left pending
    left=$(grep -rlF -- "${password##*\\}" "$work" "${TMPDIR:-/tmp}" 2>/dev/null | grep -vxF "$dir/password") ||
        left=
    [ -z "$left" ] || fail "killed during the load: the administrator's password is left in $left"
    [ "$(checksums norvel)" = "$before" ] || fail "killed during the load: the database holds $(checksums norvel)"
    ! as_program -e "SELECT 1" 2>/dev/null || fail "killed during the load: the program's account was not locked"
    prepare_private_server "$work" > "$dir/out" 2> "$dir/err" || fail "killed during the load: the next run failed"
    grep -qF "A restore of the server 127.0.0.1 (port $port) did not end" "$dir/err" ||
        fail "killed during the load: the next run said $(cat "$dir/err")"
    # Another server named meanwhile: refused before any login, with how to
    # finish the cut restore; what it left is kept.
    cp "$work/restore.state" "$dir/pending.state"
    pending=$(databases; accounts)
    own_restore --server 127.0.0.2 "$bak"
    grep -qF "A restore of the server 127.0.0.1 (port $port) did not end: finish it first with bash tools/restore.sh" \
        "$dir/err" || fail "another server meanwhile: said $(cat "$dir/err")"
    [ "$rc" -eq 1 ] || fail "another server meanwhile: status $rc"
    cmp -s "$dir/pending.state" "$work/restore.state" ||
        fail "another server meanwhile: the state is now $(cat "$work/restore.state")"
    [ "$(databases; accounts)" = "$pending" ] || fail "another server meanwhile: the server changed"
    own_restore --finish
    [ "$rc" -eq 0 ] || fail "--finish: status $rc"
    grep -qF "A restore of the database norvel that did not end had not swapped its tables in" "$dir/out" ||
        fail "--finish: said $(cat "$dir/out" "$dir/err")"
    unchanged "killed during the load, then finished"
    [ "$(as_program -e "SELECT CURRENT_USER()")" = "norvel@127.0.0.1" ] || fail "--finish: the program does not log in"
    [ ! -e "$work/restore.state" ] || fail "--finish: the state is left: $(cat "$work/restore.state")"
}

# The shop's server as it comes, following symbolic links (@@have_symlink
# YES): a backup with tables whose files it would put in a folder outside
# its data folder, followed by a load long enough for them to be seen
# there, is refused before it loads, and nothing lands in that folder at any
# moment (a watch on it throughout the run), nothing of the server changed.
# Once the server follows none, as the refusal says, a backup is restored as
# before.
case_following_links() {
    begin_own_case
    start_following_links "$server"
    mkdir "$dir/fuori"
    # shellcheck disable=SC2016 # the backquotes of the names
    awk -v outside="$dir/fuori" '{ print } /^UNLOCK TABLES;/ && !placed {
            print "CREATE TABLE `fuori_m` (a INT) ENGINE=MyISAM DATA DIRECTORY=\047" outside "\047 INDEX DIRECTORY=\047" \
                outside "\047;"
            print "CREATE TABLE `fuori_i` (a INT) ENGINE=InnoDB DATA DIRECTORY=\047" outside "\047;"
            print "INSERT INTO `fuori_m` VALUES (1); INSERT INTO `fuori_i` VALUES (1);"
            for (i = 0; i < 4; i++) print "DO SLEEP(1);"
            placed = 1 }' "$bak" > "$dir/outside.sql"
    grep -qF "DATA DIRECTORY='$dir/fuori'" "$dir/outside.sql" || fail "no table outside in the crafted backup"
    remember
    local watch
    (
        while true; do
            find "$dir/fuori" -mindepth 1 >> "$dir/seen" 2>&1
            sleep 0.05
        done
    ) &
    watch=$!
    own_restore "$dir/outside.sql"
    kill "$watch"
    wait "$watch" 2>/dev/null || true
    [ ! -s "$dir/seen" ] || fail "following symbolic links: files put outside the server: $(sort -u "$dir/seen")"
    [ -z "$(ls -A "$dir/fuori")" ] || fail "following symbolic links: files left outside: $(ls -A "$dir/fuori")"
    unchanged "following symbolic links"
    [ "$rc" -eq 1 ] || fail "following symbolic links: status $rc"
    grep -qF "The server 127.0.0.1 (port $port) follows symbolic links (@@have_symlink is YES), so a backup could put" \
        "$dir/err" || fail "following symbolic links: said $(cat "$dir/err")"
    grep -qF "symbolic-links=0 under [mysqld] in the server's configuration (or start it with --skip-symbolic-links)," \
        "$dir/err" || fail "following symbolic links: said $(cat "$dir/err")"
    ! grep -q "^Loading" "$dir/out" || fail "following symbolic links: loaded $(cat "$dir/out")"
    stop_private_server "$server" || fail "the shop's server did not stop"
    [ "$(start_private_server "$server" "$port")" = "$port" ] || fail "the shop's server changed its port"
    [ "$(root_sql "$server" -e "SELECT @@have_symlink")" = DISABLED ] || fail "the shop's server follows symbolic links"
    own_restore "$bak"
    [ "$rc" -eq 0 ] || fail "symbolic links off: status $rc: $(cat "$dir/err")"
    [ "$(checksums norvel)" = "$backed" ] || fail "symbolic links off: the database holds $(checksums norvel)"
    root_sql "$server" -e "DROP DATABASE $(kept_database)"
}

run_case "$@"
