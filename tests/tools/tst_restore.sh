#!/usr/bin/env bash
# tools/restore.sh brings back a backup of "Copia di sicurezza", made by the
# program's own dump (copia_di_prova) with the program's account, on a real
# private server set up by the tools' own functions in a folder whose path
# holds a space:
#  - run as the README says, over rows since updated, inserted and deleted
#    and a table emptied, every table's checksum is the backed-up one; a
#    table the backup does not hold stays; the data before are kept where
#    the tool says, out of the program's reach, and its command drops them;
#    a database that is not there (a new computer) is made;
#  - the program's account cannot load the backup itself (it holds no DROP);
#  - a file that is not a whole backup of the program, a settings file
#    naming another server, a workstation connected (whose session the
#    command the refusal gives ends) and another user than the one who set
#    the server up are refused, nothing changed;
#  - a load that fails midway leaves the database as it was and no staging
#    database;
#  - a load that goes on reading is waited for however long it takes, saying
#    how far it is; one whose server froze is stopped at its bound (shortened
#    in the copy of the tool), saying so, and says how to drop what it left.
# The test runs in namespaces of its own (tests/tools/namespaces.sh), and is
# skipped where they cannot be made.
#   tst_restore.sh SOURCE_DIR COPIA_DI_PROVA
set -eEuo pipefail
source="$1"
copia="$2"
# shellcheck source=tests/tools/namespaces.sh
source "$(dirname "$0")/namespaces.sh"
run_isolated "$@"
if [ -z "$isolated" ]; then
    echo "SKIPPED: $why"
    exit 77
fi

dir=$(mktemp -d "$(data_base)/norvel restore.XXXXXX")
tree="$dir/shop checkout"
work="$tree/run"
server="$work/mysql"
backups="$dir/copie di sicurezza"
mkdir -p "$tree/tools" "$work" "$backups"
cp "$source/tools/privateserver.sh" "$source/tools/restorecommon.sh" "$source/tools/restore.sh" "$tree/tools/"
# shellcheck source=tools/privateserver.sh
source "$tree/tools/privateserver.sh"
cleanup() {
    local pid
    if pid=$(server_pid "$server"); then
        kill -CONT "$pid" 2>/dev/null || true
    fi
    stop_private_server "$server" || true
    rm -rf "$dir"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    tail -n 20 "$dir/out" "$dir/err" >&2 2>/dev/null || true
    tail -n 20 "$server/error.log" >&2 2>/dev/null || true
    exit 1
}
trap 'fail "line $LINENO: \"$BASH_COMMAND\" ended with $?"' ERR

# The client as the program's account, with the settings file's password.
as_program() {
    (
        umask 077
        printf '[client]\nuser=norvel\npassword="%s"\nhost=127.0.0.1\nport=%s\ndefault-character-set=utf8mb4\n' \
            "$(config_value "$work/config.cfg" USER_PWD)" "$(config_value "$work/config.cfg" SERVER_PORT)" \
            > "$dir/program.cnf"
    )
    mariadb --defaults-file="$dir/program.cnf" -N "$@"
}

# Each table of the database $1 with its checksum, one a line, by name.
checksums() {
    local tables
    tables=$(root_sql "$server" -e "SELECT GROUP_CONCAT(CONCAT('\`', TABLE_NAME, '\`'))
        FROM information_schema.TABLES WHERE TABLE_SCHEMA = '$1'")
    [ "$tables" != NULL ] || return 0
    root_sql "$server" --database="$1" -e "CHECKSUM TABLE $tables EXTENDED" | sed "s/^$1\.//" | sort
}

# The server's databases, one a line.
databases() {
    root_sql "$server" -e "SELECT SCHEMA_NAME FROM information_schema.SCHEMATA ORDER BY SCHEMA_NAME"
}

# Runs the command that follows in the folder $1, bounded; its status in
# $rc, what it said in $dir/out and $dir/err.
run_in() {
    rc=0
    (cd "$1" && exec timeout -k 5 600 "${@:2}") > "$dir/out" 2> "$dir/err" || rc=$?
}

# Runs the copy's tools/restore.sh on the file $1 from elsewhere.
restore() {
    run_in / bash "$tree/tools/restore.sh" "$1"
}

# The line of the table $1 among the checksums $2.
checksum_of() {
    awk -v table="$1" '$1 == table' <<< "$2"
}

# The data before, kept in the database that the run said.
kept_database() {
    sed -n 's/.*the data before are kept in the database \([A-Za-z0-9_]*\) .*/\1/p' "$dir/out"
}

# The program's database and the server's databases are as they were ($1
# says when); no staging database is left.
unchanged() {
    [ "$(checksums norvel)" = "$before" ] || fail "$1: the program's database changed: $(checksums norvel)"
    [ "$(databases)" = "$databases_before" ] || fail "$1: the databases are now $(databases)"
}

# Waits up to a minute for the SQL condition $1 to hold on the server ($2
# says what for).
await_sql() {
    local end=$((SECONDS + 60))
    until [ "$(root_sql "$server" -e "SELECT ($1)")" = 1 ]; do
        [ "$SECONDS" -lt "$end" ] || fail "no $2 within 60 s"
        sleep 0.1
    done
}

prepare_private_server "$work" > "$dir/out" || fail "the private server was not set up"

# The program's database as its first start makes it (its script, Latin-1,
# sent as UTF-8), filled with text of several alphabets, NULLs, decimals,
# and a table of the shop's own.
as_program -e "CREATE DATABASE norvel CHARACTER SET utf8mb4"
iconv -f latin1 -t utf8 "$source/share/query/resetDB.sql" | as_program norvel
as_program norvel <<'SQL'
INSERT INTO aziende (aziendaID, nome, citta) VALUES (1, 'Calzature Rossi', 'Forlì');
INSERT INTO clienti (nome, citta, note) VALUES ('Ξενοφών Παπαδόπουλος', 'Αθήνα', 'Ελληνικά'),
    ('Сергей Иванов', 'Москва', 'кириллица'), ('山田太郎', '東京', '日本語 👞'),
    ('Zoë Ñúñez', 'Forlì', 'a tab\there, a line\nend, a \\ and ''quotes''');
INSERT INTO articoli (codice, descrizione, prezzo, prezzo_pub, prezzo_lis, sconto, iva, misura, data)
    VALUES ('0000001', 'Décolleté «vernice»', 49.90, 89.00, 89.00, 0.00, 22, '38', '2025-03-01'),
    ('0000002', 'Stivale d''inverno', 120.35, 199.99, 199.99, 12.50, 22, '41', '2025-10-15'),
    ('0000003', 'Сапоги', 0.01, 0.05, 0.05, 99.99, 4, '36', '2025-12-31');
CREATE TABLE appunti (appuntoID INT UNSIGNED NOT NULL PRIMARY KEY, testo TEXT NULL, importo DECIMAL(12,2) NULL)
    ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
INSERT INTO appunti VALUES (1, NULL, 12.34), (2, '', NULL), (3, 'שלום עולם', -0.01);
SQL
bak="$backups/bak_$(date +%F).sql"
"$copia" "$work/config.cfg" "$bak" > "$dir/out" 2> "$dir/err" || fail "the backup was not made"
backed=$(checksums norvel)
[ "$(grep -c . <<< "$backed")" -eq 23 ] || fail "the backed-up tables: $backed"
# A dump of whole databases as an administrator makes it by hand: loaded
# as it is, it would write into the program's database itself.
mariadb-dump --no-defaults --socket="$server/sock" -u"$(id -un)" --single-transaction --databases norvel \
    > "$dir/databases.sql"
grep -q '^-- Dump completed' "$dir/databases.sql" || fail "no dump of whole databases made"
echo "backup made by the program's dump, with the program's account"

# Rows changed since, a table emptied, a table the backup does not hold.
as_program norvel <<'SQL'
UPDATE clienti SET nome = 'Cambiato' WHERE clienteID = 1;
UPDATE articoli SET prezzo = prezzo + 1;
INSERT INTO articoli (codice, descrizione, prezzo) VALUES ('0000099', 'Sandalo', 35.00);
DELETE FROM clienti WHERE clienteID = 2;
UPDATE appunti SET testo = '' WHERE appuntoID = 1;
DELETE FROM cap;
CREATE TABLE scaffali (scaffaleID INT UNSIGNED NOT NULL PRIMARY KEY, nome VARCHAR(32) NULL) ENGINE=InnoDB;
INSERT INTO scaffali VALUES (1, 'Vetrina'), (2, NULL);
SQL
changed=$(checksums norvel)
for table in articoli clienti appunti cap; do
    [ "$(checksum_of "$table" "$changed")" != "$(checksum_of "$table" "$backed")" ] ||
        fail "$table: its change does not show in its checksum"
done

# The program's account cannot load it itself: the README's warning.
before=$changed
databases_before=$(databases)
rc=0
as_program norvel < "$bak" > "$dir/out" 2> "$dir/err" || rc=$?
[ "$rc" -ne 0 ] || fail "the program's account loaded the backup"
grep -qF "DROP command denied to user 'norvel'@'127.0.0.1'" "$dir/err" || fail "the program's account: $(cat "$dir/err")"
unchanged "the program's account's load"
echo "the program's account cannot load a backup: no DROP"

# The README's step.
run_in "$tree" bash tools/restore.sh "$bak"
[ "$rc" -eq 0 ] || fail "restore: status $rc"
grep -qF "The database norvel is restored from $bak; the data before are kept in the database norvel_before_" \
    "$dir/out" || fail "restore said $(cat "$dir/out")"
kept=$(kept_database)
[ "$(checksums norvel)" = "$(printf '%s\n%s' "$backed" "$(checksum_of scaffali "$changed")" | sort)" ] ||
    fail "restore: the database holds $(checksums norvel)"
[ "$(checksums "$kept")" = "$(awk '$1 != "scaffali"' <<< "$changed")" ] ||
    fail "restore: the data before, in $kept, are $(checksums "$kept")"
[ "$(databases)" = "$(printf '%s\n' "$databases_before" "$kept" | sort)" ] ||
    fail "restore: the databases are $(databases)"
[ "$(as_program -e "SELECT note FROM norvel.clienti WHERE clienteID = 3")" = '日本語 👞' ] ||
    fail "restore: the program reads $(as_program -e "SELECT note FROM norvel.clienti WHERE clienteID = 3")"
! as_program -e "SELECT 1 FROM $kept.articoli" 2>/dev/null || fail "restore: the program reaches $kept"
bash -c "$(sed -n 's/^    \(mariadb .*\)$/\1/p' "$dir/out")" || fail "restore: its command to drop $kept failed"
[ "$(databases)" = "$databases_before" ] || fail "restore: $kept not dropped by its command: $(databases)"
echo "restored as the README says: every table as backed up, the data before kept, out of the program's reach"

# A new computer: no database yet.
root_sql "$server" -e "DROP DATABASE norvel"
run_in "$backups" bash "$tree/tools/restore.sh" "$(basename "$bak")"
[ "$rc" -eq 0 ] || fail "new computer: status $rc"
grep -qF "The database norvel is restored from $bak; it held none of the backup's tables before" "$dir/out" ||
    fail "new computer: said $(cat "$dir/out")"
[ "$(checksums norvel)" = "$backed" ] || fail "new computer: the database holds $(checksums norvel)"
[ "$(databases)" = "$databases_before" ] || fail "new computer: the databases are $(databases)"
[ "$(root_sql "$server" -e "SELECT DEFAULT_CHARACTER_SET_NAME FROM information_schema.SCHEMATA
    WHERE SCHEMA_NAME = 'norvel'")" = utf8mb4 ] || fail "new computer: the database is not utf8mb4"
echo "new computer: the database made and restored"

as_program norvel -e "UPDATE articoli SET prezzo = prezzo + 1; DELETE FROM cap"
before=$(checksums norvel)
databases_before=$(databases)

# Files that are not a whole backup of the program's database, refused
# before anything is done; loads that fail midway: a bad statement after
# some tables, an INSERT cut in half in the middle of the file.
printf 'Norvel!\n' > "$dir/text.sql"
: > "$dir/empty.sql"
head -n 200 "$bak" > "$dir/cut short.sql"
# shellcheck disable=SC2016 # the backquotes of the names
sed 's/`articoli`/`pezzi`/g' "$bak" > "$dir/no articoli.sql"
awk '{ print } /^UNLOCK TABLES;/ && ++tables == 3 { print "INSERT INTO `nessuna` VALUES (1);" }' "$bak" \
    > "$dir/bad statement.sql"
awk '/^INSERT INTO `cap`/ && !cut { print substr($0, 1, length($0) / 2); cut = 1; next } { print }' "$bak" \
    > "$dir/half insert.sql"
while IFS='|' read -r name said then; do
    ! cmp -s "$bak" "$dir/$name" || fail "$name: the same as the backup"
    restore "$dir/$name"
    [ "$rc" -eq 1 ] || fail "$name: status $rc"
    grep -qF "$said" "$dir/err" || fail "$name: said $(cat "$dir/err")"
    grep -qF "$then" "$dir/err" || fail "$name: said $(cat "$dir/err")"
    unchanged "$name"
done <<'FILES'
missing.sql|missing.sql is not a file that can be read|Nothing restored
text.sql|it does not begin as a dump of mysqldump or mariadb-dump|Nothing restored
empty.sql|it does not begin as a dump of mysqldump or mariadb-dump|Nothing restored
cut short.sql|is cut short|Nothing restored
no articoli.sql|it holds no table articoli|Nothing restored
databases.sql|is a dump of whole databases|Nothing restored
bad statement.sql|ERROR 1146 (42S02) at line|The backup could not be loaded
half insert.sql|ERROR 1064 (42000) at line|The backup could not be loaded
FILES
echo "files that are not a whole backup refused; loads failing midway: the database as it was, no staging left"

# Settings that do not name the private server.
mv "$work/config.cfg" "$dir/own.cfg"
restore "$bak"
[ "$rc" -eq 1 ] || fail "no settings file: status $rc"
grep -qF "There is no run/config.cfg" "$dir/err" || fail "no settings file: said $(cat "$dir/err")"
printf '[SERVER_ADDR]\ndb.example.lan\n[SERVER_PORT]\n3306\n' > "$work/config.cfg"
restore "$bak"
[ "$rc" -eq 1 ] || fail "another server: status $rc"
grep -qF "names another server than the private one under run/mysql: restore it with its administrator's account" \
    "$dir/err" || fail "another server: said $(cat "$dir/err")"
mv "$dir/own.cfg" "$work/config.cfg"
unchanged "another server"
echo "settings naming another server refused, nothing changed"

# A workstation connected, idle; the session, as one left behind, ended by
# the command the refusal gives.
mkfifo "$dir/workstation"
as_program < "$dir/workstation" &
workstation=$!
exec 7> "$dir/workstation"
await_sql "SELECT COUNT(*) = 1 FROM information_schema.PROCESSLIST WHERE USER = 'norvel'" "workstation's session"
session=$(root_sql "$server" -e "SELECT ID FROM information_schema.PROCESSLIST WHERE USER = 'norvel'")
restore "$bak"
[ "$rc" -eq 1 ] || fail "workstation connected: status $rc"
grep -qF "1 session(s) of its account norvel on the private server ($session from 127.0.0.1). Close the program" \
    "$dir/err" || fail "workstation connected: said $(cat "$dir/err")"
unchanged "workstation connected"
bash -c "$(sed -n 's/.*end it by its number, e\.g\. \(mariadb .*\)$/\1/p' "$dir/err")" ||
    fail "workstation connected: its command to end the session failed"
await_sql "SELECT COUNT(*) = 0 FROM information_schema.PROCESSLIST WHERE USER = 'norvel'" "session ended"
exec 7>&-
wait "$workstation" || true
echo "a workstation connected: refused, nothing changed; its session ended by the command given"

# Another user than the one who set the server up.
cp "$bak" "$dir/readable.sql"
chmod 644 "$dir/readable.sql"
chmod 711 "$dir"
run_in / setpriv --reuid=65534 --regid=65534 --clear-groups bash "$tree/tools/restore.sh" "$dir/readable.sql"
chmod 700 "$dir"
[ "$rc" -eq 1 ] || fail "another user: status $rc"
grep -qF "The private server under run/mysql was set up by the user $(id -un): run this as that user." "$dir/err" ||
    fail "another user: said $(cat "$dir/err")"
unchanged "another user"
echo "another user: refused, nothing changed"

# A load that takes long: after the first table, a second's wait at a time,
# each followed by enough of a comment for the client to read the file on
# past it. The copy of the tool stops a load that reads nothing for 5 s.
stall=5
sed -i "s/^restore_stall_bound=60\$/restore_stall_bound=$stall/" "$tree/tools/restore.sh"
grep -qx "restore_stall_bound=$stall" "$tree/tools/restore.sh" || fail "the stall bound not shortened"
head -c 300000 /dev/zero | tr '\0' x > "$dir/padding"
awk -v padding="$dir/padding" 'BEGIN { getline pad < padding } { print }
    /^UNLOCK TABLES;/ && !slowed { for (i = 0; i < 14; i++) print "DO SLEEP(1);\n-- " pad; slowed = 1 }' \
    "$bak" > "$dir/slow.sql"
restore "$dir/slow.sql"
[ "$rc" -eq 0 ] || fail "slow load: status $rc"
grep -qE "^Loading the backup: [0-9]+% of $dir/slow.sql read after 1[0-9] s\.$" "$dir/err" ||
    fail "slow load: said $(cat "$dir/err")"
[ "$(checksums norvel)" = "$backed" ] || fail "slow load: the database holds $(checksums norvel)"
kept=$(kept_database)
[ "$(checksums "$kept")" = "$before" ] || fail "slow load: the data before, in $kept, are $(checksums "$kept")"
root_sql "$server" -e "DROP DATABASE $kept"
echo "a slow load that goes on reading: waited for, its progress said"

# The server frozen once the load has begun.
as_program norvel -e "UPDATE articoli SET prezzo = prezzo + 1; DELETE FROM cap"
before=$(checksums norvel)
# The run in the background, as a process of its own: it takes neither the
# test's traps nor its end.
(cd / && exec timeout -k 5 120 bash "$tree/tools/restore.sh" "$dir/slow.sql") > "$dir/out" 2> "$dir/err" &
restoring=$!
await_sql "SELECT COUNT(*) = 1 FROM information_schema.PROCESSLIST WHERE INFO LIKE 'DO SLEEP%'" "load begun"
pid=$(server_pid "$server")
kill -STOP "$pid"
frozen=$SECONDS
rc=0
wait "$restoring" || rc=$?
took=$((SECONDS - frozen))
kill -CONT "$pid"
case $rc in 124 | 137) fail "frozen server: the run did not end within 120 s" ;; esac
[ "$rc" -eq 1 ] || fail "frozen server: status $rc"
[ "$took" -le $((stall + server_sql_bound + 20)) ] || fail "frozen server: the run ended after $took s"
grep -qF "(process $pid; its log: $server/error.log) answered nothing for $stall s: the load, which read nothing" \
    "$dir/err" || fail "frozen server: said $(cat "$dir/err")"
grep -qF "Nothing restored: the database norvel is as it was." "$dir/err" || fail "frozen server: said $(cat "$dir/err")"
grep -qF "is undone by the next run of the tools: bash tools/server.sh" "$dir/err" ||
    fail "frozen server: what it left not said: $(cat "$dir/err")"
prepare_private_server "$work" > "$dir/out" 2> "$dir/err" || fail "frozen server: the next run failed"
grep -qF "A restore of the database norvel that did not end had not swapped its tables in: the database is as it was" \
    "$dir/out" || fail "frozen server: the next run said $(cat "$dir/out" "$dir/err")"
unchanged "frozen server"
[ "$(as_program -e "SELECT COUNT(*) FROM norvel.articoli")" -gt 0 ] || fail "frozen server: the program cannot read"
echo "a frozen server: the load stopped after $took s, saying so, the database as it was"
echo "PASS"
