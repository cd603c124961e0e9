#!/usr/bin/env bash
# tools/restore.sh brings back a backup of "Copia di sicurezza", made by the
# program's own dump (copia_di_prova) with the program's account, on a real
# private server set up by the tools' own functions in a folder whose path
# holds a space. Each case starts from the shop and its backup made once for
# the run (tests/tools/restorecases.sh):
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
#  - a backup file is input, never a command: lines added to a real backup
#    (a DELETE of the program's table, a GRANT, SET GLOBAL of the server's
#    log, a file of this computer read, a table put outside the server's
#    folder) leave the program's database, every account and the server's
#    settings as they were, run nothing and write nothing, and the tool says
#    so; the client's commands (connect and \r to another host, source, \u,
#    \!, \q) run none, connect nowhere (a listener records any connection);
#  - a load that fails at a huge statement says a few lines, and keeps all
#    the client said in a file of its owner's alone, which it names;
#  - a client that does not know --sandbox and --binary-mode (a stand-in)
#    is refused before it is called for anything else;
#  - a backup that loads whole but is not the program's is refused before
#    the swap, nothing changed: another program's dump, a table the program
#    does not have, a program's table without its key column or with its
#    columns in another order, a MEMORY table and a sequence shaped as the
#    program's, an output past the client's bound, an INSERT into the
#    program's database by its name; a backup of an earlier version of the
#    program, which the program converts as it starts, is taken whole;
#  - a private server that an earlier version of the tools started,
#    following symbolic links, is refused before anything changes, and is
#    restarted without them as the refusal says;
#  - a swap that fails at a later table (a trigger there) moves no table;
#  - two restores within the same second both restore;
#  - a restore beside a run that holds the tools' lock waits for it, and
#    ends at its bound (shortened in the copy of the tools), changing nothing;
#  - a load that goes on reading is waited for however long it takes, saying
#    how far it is; one whose server froze is stopped at its bound (shortened
#    in the copy of the tool), saying so, naming the file that keeps what the
#    client said, and the next run of the tools undoes what it left;
#  - database names of 40 and 64 characters, with "_", are restored;
#  - a finish with one step failing (a database that cannot be dropped)
#    keeps in its state, and says it left, only what it did not undo.
# Each case runs in namespaces of its own (tests/tools/namespaces.sh), and
# is skipped where they cannot be made.
#   tst_restore.sh SOURCE_DIR CASE
# shellcheck disable=SC2119 # begin_shop_case is given a network only where the server is shared
set -eEuo pipefail
# shellcheck source=tests/tools/restorecases.sh
source "${0%/*}/restorecases.sh"

# Lines added to the real backup before its last line, into the file $1 of
# the case's folder: the backup as an older dump tool writes it, without the
# first line with which a newer one puts the client in its sandbox mode
# (the tool does).
crafted() {
    {
        sed '1{/enable the sandbox mode/d}; $d' "$bak" && printf '%s\n' "${@:2}" && tail -n 1 "$bak"
    } > "$dir/$1"
    ! grep -q 'enable the sandbox mode' "$dir/$1" || fail "$1: the sandbox's line is still there"
}

# Runs the copy's restore.sh on the file $1 of the case's folder, which must
# be refused, saying $2: nothing of the server changed, the backup's line
# that names the program's database by name reached nothing there.
refused_unchanged() {
    restore "$dir/$1"
    unchanged "$1"
    [ "$rc" -eq 1 ] || fail "$1: status $rc"
    [ "$(as_program -e "SELECT COUNT(*) FROM norvel.clienti WHERE nome = 'intruso'")" = 0 ] ||
        fail "$1: a row written into the program's database"
    grep -qF "$2" "$dir/err" || fail "$1: said $(cat "$dir/err")"
    grep -qF "Nothing restored: the database norvel is as it was." "$dir/err" || fail "$1: said $(cat "$dir/err")"
}

# The program's account cannot load a backup itself: the README's warning.
case_program_account() {
    begin_shop_case
    change_rows as_program
    remember
    rc=0
    as_program norvel < "$bak" > "$dir/out" 2> "$dir/err" || rc=$?
    [ "$rc" -ne 0 ] || fail "the program's account loaded the backup"
    grep -qF "DROP command denied to user 'norvel'@'127.0.0.1'" "$dir/err" ||
        fail "the program's account: $(cat "$dir/err")"
    unchanged "the program's account's load"
}

# The README's step, over rows changed since, a table emptied and a table
# the backup does not hold: every table as backed up, the data before kept
# out of the program's reach, dropped by the command the tool gives.
case_readme_step() {
    begin_shop_case
    remember
    as_program norvel <<'SQL'
UPDATE clienti SET nome = 'Cambiato' WHERE clienteID = 1;
UPDATE articoli SET prezzo = prezzo + 1;
INSERT INTO articoli (codice, descrizione, prezzo) VALUES ('0000099', 'Sandalo', 35.00);
DELETE FROM clienti WHERE clienteID = 2;
UPDATE scadenze SET descrizione = '' WHERE scadenzaID = 1;
DELETE FROM cap;
CREATE TABLE scaffali (scaffaleID INT UNSIGNED NOT NULL PRIMARY KEY, nome VARCHAR(32) NULL) ENGINE=InnoDB;
INSERT INTO scaffali VALUES (1, 'Vetrina'), (2, NULL);
SQL
    local changed table kept
    changed=$(checksums norvel)
    for table in articoli clienti scadenze cap; do
        [ "$(checksum_of "$table" "$changed")" != "$(checksum_of "$table" "$backed")" ] ||
            fail "$table: its change does not show in its checksum"
    done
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
    bash -c "$(sed -n '/drop it with:$/{n;s/^    //p}' "$dir/out")" || fail "restore: its command to drop $kept failed"
    [ "$(databases)" = "$databases_before" ] || fail "restore: $kept not dropped by its command: $(databases)"
}

# A shop whose program's folder is long, its path full of spaces, quotes
# and letters of other alphabets, moved while its server runs to a path no
# socket's path could hold: the restore reaches the server at once and
# brings the backup back, and its command to drop the data before works.
case_long_moved_folder() {
    local part="Calzature D'Angelo, più è già — сапоги 靴" moved
    begin_shop_case "" "$part/$part/$part"
    moved="$dir/$part $part/$part $part/$part"
    mkdir -p "${moved%/*}"
    mv "$tree" "$moved"
    tree=$moved
    work="$tree/run"
    server="$work/mysql"
    servers=("$server")
    [ "$(LC_ALL=C; echo "${#server}")" -gt 200 ] || fail "the folder is short: $server"
    run_in "$dir" bash "$tree/tools/restore.sh" "$bak"
    [ "$rc" -eq 0 ] || fail "restore in a moved long folder: status $rc: $(cat "$dir/err")"
    ! grep -q "does not answer yet" "$dir/err" || fail "restore in a moved long folder waited: $(cat "$dir/err")"
    [ "$(checksums norvel)" = "$backed" ] || fail "restore in a moved long folder: the database holds $(checksums norvel)"
    bash -c "$(sed -n '/drop it with:$/{n;s/^    //p}' "$dir/out")" || fail "restore: its command to drop the data failed"
    [ -z "$(kept_database)" ] || ! databases | grep -qx "$(kept_database)" ||
        fail "restore in a moved long folder: the data before not dropped by its command"
}

# A new computer: no database yet; the backup named from its own folder.
case_new_computer() {
    begin_shop_case
    remember
    root_sql "$server" -e "DROP DATABASE norvel"
    run_in "$backups" bash "$tree/tools/restore.sh" "$(basename "$bak")"
    [ "$rc" -eq 0 ] || fail "new computer: status $rc"
    grep -qF "The database norvel is restored from $bak; it held none of the backup's tables before" "$dir/out" ||
        fail "new computer: said $(cat "$dir/out")"
    [ "$(checksums norvel)" = "$backed" ] || fail "new computer: the database holds $(checksums norvel)"
    [ "$(databases)" = "$databases_before" ] || fail "new computer: the databases are $(databases)"
    [ "$(root_sql "$server" -e "SELECT DEFAULT_CHARACTER_SET_NAME FROM information_schema.SCHEMATA
        WHERE SCHEMA_NAME = 'norvel'")" = utf8mb4 ] || fail "new computer: the database is not utf8mb4"
}

# Files that are not a whole backup of the program's database, refused
# before anything is done: a dump of whole databases as an administrator
# makes it by hand (loaded as it is, it would write into the program's
# database itself), among others. Loads that fail midway: a bad statement
# after some tables, an INSERT cut in half in the middle of the file.
case_not_whole_backups() {
    begin_shop_case
    mariadb-dump --no-defaults --socket="$server/sock" -u"$(id -un)" --single-transaction --databases norvel \
        > "$dir/databases.sql"
    grep -q '^-- Dump completed' "$dir/databases.sql" || fail "no dump of whole databases made"
    change_rows as_program
    remember
    printf 'Norvel!\n' > "$dir/text.sql"
    : > "$dir/empty.sql"
    head -n 200 "$bak" > "$dir/cut short.sql"
    # shellcheck disable=SC2016 # the backquotes of the names
    sed 's/`articoli`/`pezzi`/g' "$bak" > "$dir/no articoli.sql"
    awk '{ print } /^UNLOCK TABLES;/ && ++tables == 3 { print "INSERT INTO `nessuna` VALUES (1);" }' "$bak" \
        > "$dir/bad statement.sql"
    awk '/^INSERT INTO `cap`/ && !cut { print substr($0, 1, length($0) / 2); cut = 1; next } { print }' "$bak" \
        > "$dir/half insert.sql"
    local name said next
    while IFS='|' read -r name said next; do
        ! cmp -s "$bak" "$dir/$name" || fail "$name: the same as the backup"
        restore "$dir/$name"
        [ "$rc" -eq 1 ] || fail "$name: status $rc"
        grep -qF "$said" "$dir/err" || fail "$name: said $(cat "$dir/err")"
        grep -qF "$next" "$dir/err" || fail "$name: said $(cat "$dir/err")"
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
}

# Statements added to a real backup that reach outside the staging
# database, each refused where it stands, so the load fails: nothing of the
# server changed, no command run, no file of this computer read, written or
# put outside the server.
case_outside_statements() {
    begin_shop_case
    change_rows as_program
    remember
    printf 'il file del negozio\n' > "$dir/victim"
    printf 'segreto\n' > "$dir/secret"
    mkdir "$dir/altrove"
    # shellcheck disable=SC2016 # the backquotes of the names
    {
        crafted delete.sql 'DELETE FROM `norvel`.`clienti`;' 'INSERT INTO `nessuna` VALUES (1);'
        crafted grant.sql "GRANT ALL PRIVILEGES ON *.* TO 'norvel'@'127.0.0.1' WITH GRANT OPTION;"
        crafted log.sql "SET GLOBAL general_log_file='$dir/victim';" 'SET GLOBAL general_log=ON;' \
            'SELECT 1 AS `una riga scelta`;'
        crafted local.sql 'CREATE TABLE `letto` (riga TEXT);' \
            "LOAD DATA LOCAL INFILE '$dir/secret' INTO TABLE \`letto\`;"
        crafted elsewhere.sql "CREATE TABLE \`altrove\` (a INT) DATA DIRECTORY='$dir/altrove';" \
            "CREATE TABLE \`altrove2\` (a INT) ENGINE=MyISAM DATA DIRECTORY='$dir/altrove' INDEX DIRECTORY='$dir/altrove';" \
            'INSERT INTO `nessuna` VALUES (1);'
        crafted view.sql 'CREATE VIEW `vista` AS SELECT 1;'
        crafted trigger.sql 'CREATE TRIGGER `scatto` BEFORE INSERT ON `cap` FOR EACH ROW SET @x = 1;'
    }
    local name said
    while IFS='|' read -r name said; do
        restore "$dir/$name"
        [ "$rc" -eq 1 ] || fail "$name: status $rc"
        grep -qF "$said" "$dir/err" || fail "$name: said $(cat "$dir/err")"
        grep -qF "Nothing restored: the database norvel is as it was." "$dir/err" ||
            fail "$name: said $(cat "$dir/err")"
        unchanged "$name"
        [ "$(cat "$dir/victim")" = "il file del negozio" ] || fail "$name: the shop's file is now $(cat "$dir/victim")"
        [ ! -e "$dir/made" ] || fail "$name: a command of the backup ran"
        [ -z "$(ls -A "$dir/altrove")" ] || fail "$name: files put outside the server: $(ls -A "$dir/altrove")"
    done <<'FILES'
delete.sql|DELETE command denied to user 'norvel_load_
grant.sql|Access denied for user 'norvel_load_
log.sql|ERROR 1227 (42000) at line
local.sql|disabled the local infile capability
elsewhere.sql|ERROR 1146 (42S02) at line
view.sql|CREATE VIEW command denied to user 'norvel_load_
trigger.sql|TRIGGER command denied to user 'norvel_load_
FILES
}

# Backups that are not the program's, refused once loaded, before the swap,
# from what the server's catalogue says of the staged tables: another
# program's dump (its own articoli, clienti and movimenti, by mariadb-dump as
# an administrator makes it), a table the program does not have, a program's
# table without the columns the program keys on, or with its columns in
# another order. Tables the server would not keep in its own files, named
# and shaped as the program's so that only the check of their kind and
# engine can tell: a MEMORY table, a sequence. Lines that each load whole:
# an output past the client's bound, and an INSERT into the program's
# database by its name, which only the loader's rights keep out.
case_foreign_tables() {
    begin_shop_case
    change_rows as_program
    remember
    root_sql "$server" <<'SQL'
CREATE DATABASE magazzino;
CREATE TABLE magazzino.articoli (id INT UNSIGNED NOT NULL PRIMARY KEY, nome VARCHAR(64) NOT NULL,
    giacenza INT NOT NULL) ENGINE=InnoDB;
CREATE TABLE magazzino.clienti (id INT UNSIGNED NOT NULL PRIMARY KEY, nome VARCHAR(64) NOT NULL) ENGINE=InnoDB;
CREATE TABLE magazzino.movimenti (id INT UNSIGNED NOT NULL PRIMARY KEY, articolo INT UNSIGNED NOT NULL,
    quantita INT NOT NULL) ENGINE=InnoDB;
INSERT INTO magazzino.articoli VALUES (1, 'Scarpa', 4), (2, 'Stivale', 0);
INSERT INTO magazzino.clienti VALUES (1, 'Bianchi');
INSERT INTO magazzino.movimenti VALUES (1, 1, -2);
SQL
    mariadb-dump --no-defaults --socket="$server/sock" -u"$(id -un)" --single-transaction magazzino \
        > "$dir/another program.sql"
    root_sql "$server" -e "DROP DATABASE magazzino"
    # shellcheck disable=SC2016 # the backquotes of the names
    {
        crafted movimenti.sql 'CREATE TABLE `movimenti` (id INT UNSIGNED NOT NULL PRIMARY KEY) ENGINE=InnoDB;'
        crafted keyless.sql 'ALTER TABLE `articoli` DROP COLUMN `articoloID`;'
        crafted order.sql "ALTER TABLE \`cap\` MODIFY \`provincia\` VARCHAR(2) NOT NULL DEFAULT '' AFTER \`capID\`;"
        crafted memory.sql 'ALTER TABLE `pref_stampante_in` ENGINE=MEMORY;'
        crafted sequence.sql 'DROP TABLE `esiti_blocchi`;' 'CREATE SEQUENCE `esiti_blocchi`;'
        crafted output.sql "SELECT REPEAT('x', 3000000);"
        crafted live.sql "INSERT INTO \`norvel\`.\`clienti\` (nome) VALUES ('intruso');"
    }
    local name said
    while IFS='|' read -r name said; do
        refused_unchanged "$name" "$said"
    done <<'FILES'
another program.sql|is not a backup of the program (nor of an earlier version of it): its tables are not the
another program.sql|    movimenti: a table the program does not have
another program.sql|    articoli: without the program's columns articoloID, fornitoreID, clienteID, tipo_articoloID, bollaID and 30 more; with columns the program does not have: id, nome, giacenza
movimenti.sql|    movimenti: a table the program does not have
keyless.sql|    articoli: without the program's columns articoloID
order.sql|    cap: its columns in another order than the program's
memory.sql|The backup holds pref_stampante_in (BASE TABLE, MEMORY), which is not a table of the program.
sequence.sql|The backup holds esiti_blocchi (SEQUENCE, InnoDB), which is not a table of the program.
output.sql|printed more than a backup ever does (over 1 MiB)
live.sql|INSERT command denied to user 'norvel_load_
FILES
}

# A backup of an earlier version of the program, which the program converts
# as it starts: its tables in Latin-1, the yearly numbers keyed but not
# unique, no statistics indexes, neither the column of the writes' tokens
# nor the tables of their records. Made as the program made its databases
# then, and dumped by mariadb-dump: taken whole; the tables of the records,
# which it does not hold, stay.
case_earlier_version() {
    begin_shop_case
    root_sql "$server" -e "CREATE DATABASE anteriore CHARACTER SET latin1"
    iconv -f latin1 -t utf8 "$source/share/query/resetDB.sql" |
        root_sql "$server" --default-character-set=utf8mb4 anteriore
    root_sql "$server" --default-character-set=utf8mb4 anteriore <<'SQL'
INSERT INTO aziende (aziendaID, nome, citta) VALUES (1, 'Calzature Rossi', 'Forlì');
INSERT INTO clienti (nome, citta, note) VALUES ('Zoë Ñúñez', 'Forlì', 'una nota ''vecchia''');
INSERT INTO articoli (codice, descrizione, prezzo, prezzo_pub, iva, misura, data)
    VALUES ('0000001', 'Décolleté «vernice»', 49.90, 89.00, 22, '38', '2019-03-01');
INSERT INTO fatture (anno, numero) VALUES (2019, 1), (2019, 2);
ALTER TABLE fatture DROP KEY anno_numero, ADD KEY anno_numero (anno, numero);
ALTER TABLE bolle DROP KEY anno_numero, ADD KEY anno_numero (anno, numero);
ALTER TABLE articoli DROP KEY stat_giorno, DROP KEY stat_cliente, DROP KEY stat_fornitore, DROP KEY stat_tipo;
DROP TABLE esiti, esiti_blocchi;
SQL
    root_sql "$server" -e "SELECT CONCAT('ALTER TABLE anteriore.', TABLE_NAME, ' DROP COLUMN esito;')
        FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = 'anteriore' AND COLUMN_NAME = 'esito'
        UNION ALL SELECT CONCAT('ALTER TABLE anteriore.', TABLE_NAME, ' CONVERT TO CHARACTER SET latin1;')
        FROM information_schema.TABLES WHERE TABLE_SCHEMA = 'anteriore'" | root_sql "$server"
    [ "$(root_sql "$server" -e "SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = 'anteriore'
        AND TABLE_COLLATION LIKE 'latin1%'")" = 20 ] || fail "the earlier version's database: $(checksums anteriore)"
    [ "$(root_sql "$server" -e "SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = 'anteriore'
        AND COLUMN_NAME = 'esito'")" = 0 ] || fail "the earlier version's database has the tokens' column"
    mariadb-dump --no-defaults --socket="$server/sock" -u"$(id -un)" --single-transaction anteriore \
        > "$dir/earlier version.sql"
    local earlier kept
    earlier=$(checksums anteriore)
    root_sql "$server" -e "DROP DATABASE anteriore"
    change_rows as_program
    remember
    restore "$dir/earlier version.sql"
    [ "$rc" -eq 0 ] || fail "earlier version: status $rc: $(cat "$dir/err")"
    [ "$(checksums norvel)" = "$(printf '%s\n%s' "$earlier" "$(grep '^esiti' <<< "$before")" | sort)" ] ||
        fail "earlier version: the database holds $(checksums norvel)"
    [ "$(as_program -e "SELECT CONCAT(nome, ' ', citta) FROM norvel.aziende")" = "Calzature Rossi Forlì" ] ||
        fail "earlier version: the program reads $(as_program -e "SELECT * FROM norvel.aziende")"
    kept=$(kept_database)
    [ "$(checksums "$kept")" = "$(grep -v '^esiti' <<< "$before")" ] ||
        fail "earlier version: the data before, in $kept, are $(checksums "$kept")"
}

# A private server that an earlier version of the tools started, following
# symbolic links: refused before anything is changed, saying how to restart
# it; restarted so, it no longer follows them.
case_following_links() {
    begin_shop_case
    start_following_links "$server"
    change_rows as_program
    remember
    restore "$bak"
    unchanged "a private server following symbolic links"
    [ "$rc" -eq 1 ] || fail "a private server following symbolic links: status $rc"
    grep -qF "The private server under run/mysql still runs as an earlier version of the tools started it, following" \
        "$dir/err" || fail "a private server following symbolic links: said $(cat "$dir/err")"
    grep -qF "bash tools/server.sh --stop, then bash tools/server.sh. Nothing restored." "$dir/err" ||
        fail "a private server following symbolic links: said $(cat "$dir/err")"
    ! grep -q "^Loading" "$dir/out" || fail "a private server following symbolic links: loaded $(cat "$dir/out")"
    local step
    for step in --stop ""; do
        # shellcheck disable=SC2086 # no argument when empty
        run_in "$tree" bash tools/server.sh $step
        [ "$rc" -eq 0 ] || fail "tools/server.sh $step: status $rc: $(cat "$dir/err")"
    done
    [ "$(root_sql "$server" -e "SELECT @@have_symlink")" = DISABLED ] ||
        fail "restarted by the tools, the private server still follows symbolic links"
    [ "$(checksums norvel)" = "$before" ] || fail "the private server restarted: the database holds $(checksums norvel)"
}

# Into $made, the connections the listener on 127.0.0.77 took but the
# case's probes, once it took a probe made now: it takes them in turn, so
# it has taken every earlier one.
count_connections() {
    local end=$((SECONDS + 60)) seen
    timeout 10 bash -c 'exec 3<> /dev/tcp/127.0.0.77/3306' || fail "the listener does not listen"
    probes=$((probes + 1))
    until seen=$(grep -c '^connection' "$dir/listener") && [ "$seen" -ge "$probes" ]; do
        [ "$SECONDS" -lt "$end" ] || fail "the listener did not take the probe within 60 s"
        sleep 0.05
    done
    made=$((seen - probes))
}

# Client commands added to a real backup: the client runs none of them,
# so none connects elsewhere (a listener on 127.0.0.77, at the port a
# client takes when none is given, records every connection), runs a
# command or reads a file; the load fails at them, nothing changed.
case_client_commands() {
    begin_shop_case
    change_rows as_program
    perl -MIO::Socket::INET -e '$| = 1;
        my $s = IO::Socket::INET->new(LocalAddr => "127.0.0.77", LocalPort => 3306, Listen => 16, ReuseAddr => 1)
            or die "no listener: $!";
        print "listening\n";
        while (my $c = $s->accept) { print "connection\n"; close $c }' > "$dir/listener" &
    local end=$((SECONDS + 60)) name said
    until grep -qx listening "$dir/listener"; do
        [ "$SECONDS" -lt "$end" ] || fail "no listener on 127.0.0.77 within 60 s"
        sleep 0.05
    done
    probes=0
    remember
    printf '%s\n' "\\! touch '$dir/made'" 'connect norvel 127.0.0.77' > "$dir/sourced.sql"
    # shellcheck disable=SC2016 # the backquotes of the names
    {
        crafted connect.sql 'connect norvel 127.0.0.77' 'DELETE FROM `clienti`;'
        crafted reconnect.sql '\r norvel 127.0.0.77' 'DELETE FROM `clienti`;'
        crafted source.sql "source $dir/sourced.sql"
        crafted use.sql '\u norvel' 'DELETE FROM clienti;'
        crafted shell.sql "\\! touch '$dir/made'"
        crafted quit.sql 'DROP TABLE IF EXISTS `articoli`;' '\q'
    }
    count_connections
    [ "$made" = 0 ] || fail "the listener took a connection before any restore"
    while IFS='|' read -r name said; do
        restore "$dir/$name"
        count_connections
        [ "$made" = 0 ] || fail "$name: the load made $made connection(s) to 127.0.0.77"
        [ ! -e "$dir/made" ] || fail "$name: a command of the backup ran"
        unchanged "$name"
        [ "$rc" -eq 1 ] || fail "$name: status $rc"
        grep -qF "$said" "$dir/err" || fail "$name: said $(cat "$dir/err")"
        grep -qF "Nothing restored: the database norvel is as it was." "$dir/err" ||
            fail "$name: said $(cat "$dir/err")"
    done <<'FILES'
connect.sql|ERROR 1064 (42000) at line
reconnect.sql|Unknown command '\r'
source.sql|ERROR 1064 (42000) at line
use.sql|Unknown command '\u'
shell.sql|Unknown command '\!'
quit.sql|Unknown command '\q'
FILES
}

# A load that fails at a huge statement, which the client prints whole with
# its error: a few lines are said, all the rest is in the file they name,
# readable by its owner alone.
case_huge_statement() {
    begin_shop_case
    change_rows as_program
    remember
    crafted huge.sql "INSERT INTO \`clienti\` (note) VALUES ('$(head -c 2000000 /dev/zero | tr '\0' x)'), (1, 2);"
    restore "$dir/huge.sql"
    if [ "$(wc -l < "$dir/err")" -gt 6 ] || [ "$(wc -c < "$dir/err")" -gt 3000 ]; then
        fail "huge statement: printed $(wc -l < "$dir/err") lines, $(wc -c < "$dir/err") bytes: $(head -c 600 "$dir/err")"
    fi
    [ "$rc" -eq 1 ] || fail "huge statement: status $rc"
    grep -qF "ERROR 1136 (21S01) at line" "$dir/err" || fail "huge statement: said $(cat "$dir/err")"
    grep -qF "All that the client said is kept in $work/restore-load.log (readable by you alone)." "$dir/err" ||
        fail "huge statement: said $(cat "$dir/err")"
    [ "$(stat -c %a "$work/restore-load.log")" = 600 ] ||
        fail "huge statement: $work/restore-load.log has the mode $(stat -c %a "$work/restore-load.log")"
    if [ "$(stat -c %s "$work/restore-load.log")" -lt 2000000 ] || ! grep -qF "ERROR 1136" "$work/restore-load.log"
    then
        fail "huge statement: the file holds $(head -c 600 "$work/restore-load.log")"
    fi
    unchanged "huge statement"
}

# A client older than the sandbox mode: refused before anything, by what it
# says of itself; the stand-in records every call.
case_old_client() {
    begin_shop_case
    remember
    mkdir "$dir/old client"
    cat > "$dir/old client/mariadb" <<OLD
#!/usr/bin/env bash
printf '%s\n' "\$*" >> "$dir/old client/calls"
for given in "\$@"; do
    case \$given in
    --sandbox | --binary-mode)
        echo "mariadb: unknown option '\$given'" >&2
        exit 7
        ;;
    --version)
        echo "mariadb  Ver 15.1 Distrib 10.11.6-MariaDB, for debian-linux-gnu (x86_64) using  EditLine wrapper"
        exit 0
        ;;
    esac
done
exec $(command -v mariadb) "\$@"
OLD
    chmod +x "$dir/old client/mariadb"
    run_in / env PATH="$dir/old client:$PATH" bash "$tree/tools/restore.sh" "$bak"
    local other
    other=$(grep -v -e '--version$' "$dir/old client/calls") || other=
    [ -z "$other" ] || fail "old client: called for $other"
    [ "$rc" -eq 1 ] || fail "old client: status $rc"
    grep -qF "The mariadb client here (mariadb  Ver 15.1 Distrib 10.11.6-MariaDB" "$dir/err" ||
        fail "old client: said $(cat "$dir/err")"
    grep -qF "does not know --sandbox and --binary-mode" "$dir/err" || fail "old client: said $(cat "$dir/err")"
    unchanged "old client"
}

# A swap that fails at a later table: the server cannot move a table that
# has a trigger into another database, so it refuses the whole statement,
# and no table moves, the earlier ones neither.
case_swap_fails() {
    begin_shop_case
    change_rows as_program
    root_sql "$server" -e "CREATE TRIGGER norvel.scatto BEFORE INSERT ON norvel.tipi_articolo FOR EACH ROW SET @x = 1"
    remember
    restore "$bak"
    [ "$rc" -eq 1 ] || fail "a trigger on a later table: status $rc"
    grep -qF "Trigger in wrong schema" "$dir/err" || fail "a trigger on a later table: said $(cat "$dir/err")"
    grep -qF "The tables could not be swapped in (see above)." "$dir/err" ||
        fail "a trigger on a later table: said $(cat "$dir/err")"
    grep -qF "Nothing restored: the database norvel is as it was." "$dir/err" ||
        fail "a trigger on a later table: said $(cat "$dir/err")"
    unchanged "a trigger on a later table"
}

# Two restores within the same second: the clock of the copy's runs stands
# still, so both take their names in the same second; each names a
# database of its own.
case_same_second() {
    begin_shop_case
    mkdir "$dir/still clock"
    printf '#!/bin/sh\necho 20261217_031650\n' > "$dir/still clock/date"
    chmod +x "$dir/still clock/date"
    local both=() run
    for run in 1 2; do
        change_rows as_program
        remember
        run_in / env PATH="$dir/still clock:$PATH" bash "$tree/tools/restore.sh" "$bak"
        [ "$rc" -eq 0 ] || fail "same second, run $run: status $rc"
        both+=("$(kept_database)")
        [[ ${both[-1]} == norvel_before_20261217_031650_* ]] || fail "same second, run $run: said $(cat "$dir/out")"
        [ "$(checksums norvel)" = "$backed" ] || fail "same second, run $run: the database holds $(checksums norvel)"
        [ "$(checksums "${both[-1]}")" = "$before" ] || fail "same second, run $run: ${both[-1]} holds another thing"
    done
    [ "${both[0]}" != "${both[1]}" ] || fail "same second: both kept the data before in ${both[0]}"
}

# A run of the tools holding their lock (a server starting): the restore
# waits for it, and ends at its bound, shortened in the copy, changing
# nothing.
case_tools_lock() {
    begin_shop_case
    change_rows as_program
    remember
    sed -i 's/^server_run_bound=900$/server_run_bound=8/' "$tree/tools/privateserver.sh"
    grep -qx "server_run_bound=8" "$tree/tools/privateserver.sh" || fail "the run's bound not shortened"
    (
        exec 9>> "$work/server.lock"
        flock 9
        echo "process $BASHPID (server.sh)" > "$work/server.lock"
        echo held > "$dir/held"
        exec sleep 600
    ) &
    local holder=$!
    until [ -s "$dir/held" ]; do sleep 0.05; done
    restore "$bak"
    kill "$holder"
    wait "$holder" 2>/dev/null || true
    [ "$rc" -eq 1 ] || fail "the tools' lock held: status $rc"
    grep -qF "Another run of the tools (process $holder (server.sh)) is starting, stopping or changing the private" \
        "$dir/err" || fail "the tools' lock held: said $(cat "$dir/err")"
    grep -qF "still works on the private server after" "$dir/err" || fail "the tools' lock held: said $(cat "$dir/err")"
    unchanged "the tools' lock held"
}

# Settings that do not name the private server: none, or another server's.
case_another_server() {
    begin_shop_case
    change_rows as_program
    remember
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
}

# A workstation connected, idle: refused; its session, as one left behind,
# ended by the command the refusal gives. The session is held by the case
# for as long as it needs it.
case_workstation_connected() {
    begin_shop_case
    change_rows as_program
    remember
    mkfifo "$dir/workstation"
    client_bound=0 as_program < "$dir/workstation" &
    local workstation=$! session
    exec 7> "$dir/workstation"
    await_sql "SELECT COUNT(*) = 1 FROM information_schema.PROCESSLIST WHERE USER = 'norvel'" "workstation's session"
    session=$(root_sql "$server" -e "SELECT ID FROM information_schema.PROCESSLIST WHERE USER = 'norvel'")
    restore "$bak"
    [ "$rc" -eq 1 ] || fail "workstation connected: status $rc"
    grep -qF "1 session(s) of its account norvel on the private server ($session from 127.0.0.1). Close the program" \
        "$dir/err" || fail "workstation connected: said $(cat "$dir/err")"
    unchanged "workstation connected"
    bash -c "$(sed -n 's/.*end it by its number, e\.g\. \(.*mariadb .*\)$/\1/p' "$dir/err")" ||
        fail "workstation connected: its command to end the session failed"
    await_sql "SELECT COUNT(*) = 0 FROM information_schema.PROCESSLIST WHERE USER = 'norvel'" "session ended"
    exec 7>&-
    wait "$workstation" || true
}

# Another user than the one who set the server up: refused, nothing changed.
case_another_user() {
    begin_shop_case
    change_rows as_program
    remember
    cp "$bak" "$dir/readable.sql"
    chmod 644 "$dir/readable.sql"
    chmod 711 "$dir"
    run_in / setpriv --reuid=65534 --regid=65534 --clear-groups bash "$tree/tools/restore.sh" "$dir/readable.sql"
    chmod 700 "$dir"
    [ "$rc" -eq 1 ] || fail "another user: status $rc"
    grep -qF "The private server under run/mysql was set up by the user $(id -un): run this as that user." \
        "$dir/err" || fail "another user: said $(cat "$dir/err")"
    unchanged "another user"
}

# A finish of a restore with one step failing after the staging database
# was dropped (the database of before cannot be dropped: a file left in its
# folder): what was undone is out of the state file and of what the run
# says is left, which names only what is; the next run of the tools
# finishes the rest.
case_finish_step_fails() {
    begin_shop_case
    local tag=f1n15 staging before said
    staging=norvel_restoring_$tag
    before=norvel_before_20261217_031650_$tag
    use_private_admin "$server"
    restore_lines=
    record_state "database norvel"
    record_state "program norvel"
    record_state "locked 127.0.0.1"
    record_state "staging $staging"
    record_state "loader norvel_load_$tag localhost"
    record_state "before $before"
    root_sql "$server" -e "ALTER USER 'norvel'@'127.0.0.1' ACCOUNT LOCK; CREATE DATABASE $staging;
        CREATE TABLE $staging.articoli (n INT); CREATE USER 'norvel_load_$tag'@'localhost'; CREATE DATABASE $before"
    touch "$server/data/$before/left.txt"
    rc=0
    finish_restore 2>"$dir/err" || rc=$?
    [ "$rc" -eq 1 ] || fail "one step failing: the finish ended with $rc: $(cat "$dir/err")"
    [ "$(databases | grep -c "_$tag\$")" = 1 ] || fail "one step failing: the databases are $(databases)"
    [ -z "$(root_sql "$server" -e "SELECT User FROM mysql.user WHERE User LIKE 'norvel\_load\_%'")" ] ||
        fail "one step failing: the loader is left"
    [ "$(as_program -e "SELECT CURRENT_USER()")" = norvel@127.0.0.1 ] || fail "one step failing: the account is locked"
    [ "$(cat "$server/restore.state")" = "$(printf 'database norvel\nprogram norvel\nbefore %s' "$before")" ] ||
        fail "one step failing: the state holds $(cat "$server/restore.state")"
    said=$(tell_left 2>&1)
    ! grep -qE "staging|$staging|norvel_load|lock" <<< "$said" || fail "one step failing: said $said"
    grep -qF "is undone by the next run of the tools: bash tools/server.sh" <<< "$said" ||
        fail "one step failing: said $said"
    rm "$server/data/$before/left.txt"
    prepare_private_server "$work" > "$dir/out" 2> "$dir/err" || fail "the next run after one step failing"
    [ ! -e "$server/restore.state" ] || fail "the next run left the state $(cat "$server/restore.state")"
    [ "$(databases | grep -c "_$tag\$")" = 0 ] || fail "the next run left the databases $(databases)"
}

# The copy of the tool stops a load that reads nothing for $stall seconds.
stall=5
shorten_stall() {
    sed -i "s/^restore_stall_bound=60\$/restore_stall_bound=$stall/" "$tree/tools/restore.sh"
    grep -qx "restore_stall_bound=$stall" "$tree/tools/restore.sh" || fail "the stall bound not shortened"
}

# A load that takes long: after the first table, a second's wait at a time,
# each followed by enough of a comment for the client to read the file on
# past it. Waited for, however long, saying how far it is.
case_slow_load() {
    begin_shop_case
    change_rows as_program
    remember
    shorten_stall
    slow_backup "$dir/slow.sql" 14
    restore "$dir/slow.sql"
    [ "$rc" -eq 0 ] || fail "slow load: status $rc"
    grep -qE "^Loading the backup: [0-9]+% of $dir/slow.sql read after 1[0-9] s\.$" "$dir/err" ||
        fail "slow load: said $(cat "$dir/err")"
    [ "$(checksums norvel)" = "$backed" ] || fail "slow load: the database holds $(checksums norvel)"
    local kept
    kept=$(kept_database)
    [ "$(checksums "$kept")" = "$before" ] || fail "slow load: the data before, in $kept, are $(checksums "$kept")"
}

# The server frozen once the load has begun: the load is stopped at its
# bound, saying so and naming the file that keeps what the client said; the
# next run of the tools undoes what it left.
case_frozen_server() {
    begin_shop_case
    change_rows as_program
    remember
    shorten_stall
    slow_backup "$dir/slow.sql" 14
    # The run in the background, as a process of its own: it takes neither
    # the case's traps nor its end.
    (cd / && exec timeout -k 5 120 bash "$tree/tools/restore.sh" "$dir/slow.sql") > "$dir/out" 2> "$dir/err" &
    local restoring=$! pid frozen took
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
    grep -qF "is stopped. What the client said until then is kept in $work/restore-load.log (readable by you alone)." \
        "$dir/err" || fail "frozen server: the client's messages not named: $(cat "$dir/err")"
    [ -f "$work/restore-load.log" ] || fail "frozen server: $work/restore-load.log is not there"
    grep -qF "Nothing restored: the database norvel is as it was." "$dir/err" ||
        fail "frozen server: said $(cat "$dir/err")"
    grep -qF "is undone by the next run of the tools: bash tools/server.sh" "$dir/err" ||
        fail "frozen server: what it left not said: $(cat "$dir/err")"
    prepare_private_server "$work" > "$dir/out" 2> "$dir/err" || fail "frozen server: the next run failed"
    grep -qF "A restore of the database norvel that did not end had not swapped its tables in: the database is as it was" \
        "$dir/out" || fail "frozen server: the next run said $(cat "$dir/out" "$dir/err")"
    unchanged "frozen server"
    [ "$(as_program -e "SELECT COUNT(*) FROM norvel.articoli")" -gt 0 ] || fail "frozen server: the program cannot read"
}

# Database names up to the 64 characters the tools accept, with "_" that
# their grants write "\_" as far as they fit: the backup is brought into a
# new database of that name, then over it, the data before kept in a
# database the tool names; the program's account reaches it.
case_long_names() {
    begin_shop_case
    remember
    # What the client said at an earlier load that failed.
    printf 'ERROR 1064 (42000) at line 9\n' > "$work/restore-load.log"
    local long kept
    for long in negozio_scarpe_centro_storico_forli_1978 \
        negozio_scarpe_centro_storico_di_forli_via_emilia_dal_1978_sede2; do
        sed -i "/^\[DB_NAME\]\$/{n;s/.*/$long/}" "$work/config.cfg"
        prepare_private_server "$work" > "$dir/out" || fail "$long: the next run failed"
        restore "$bak"
        [ "$rc" -eq 0 ] || fail "$long: status $rc: $(cat "$dir/err")"
        grep -qF "The database $long is restored from $bak; it held none of the backup's tables before" "$dir/out" ||
            fail "$long: said $(cat "$dir/out")"
        [ ! -e "$work/restore-load.log" ] || fail "$long: the errors of an earlier load are left"
        restore "$bak"
        [ "$rc" -eq 0 ] || fail "$long, again: status $rc: $(cat "$dir/err")"
        kept=$(kept_database)
        [ "$(checksums "$long")" = "$backed" ] || fail "$long: the database holds $(checksums "$long")"
        [ "$(checksums "$kept")" = "$backed" ] || fail "$long: the data before, in $kept, are $(checksums "$kept")"
        [ "$(as_program -e "SELECT COUNT(*) FROM \`$long\`.articoli")" = 3 ] || fail "$long: the program does not read it"
        root_sql "$server" -e "DROP DATABASE $kept; DROP DATABASE $long"
    done
    sed -i '/^\[DB_NAME\]$/{n;s/.*/norvel/}' "$work/config.cfg"
    prepare_private_server "$work" > "$dir/out" || fail "norvel again: the next run failed"
    [ "$(databases)" = "$databases_before" ] || fail "long names: the databases are $(databases)"
}

run_case "$@"
