#!/usr/bin/env bash
# tools/restore.sh and the program's sessions. Each case starts from the
# shop and its backup of "Copia di sicurezza" made once for the run
# (tests/tools/restorecases.sh), its private server shared by the tools'
# own run with a network in which this computer has an address of the
# case's own namespace (a veth pair whose both ends are here):
#  - a session of the program's network account refuses the restore, which
#    names it; this computer's addresses changed meanwhile, the refused
#    restore leaves the session alive and the server's process the same (a
#    restore never restarts the server); a session from another computer
#    (a network namespace of its own) refuses it too;
#  - a workstation that tries to log in while the backup loads, from this
#    computer or from the network, is refused (the account is locked), and
#    the restore's result is the backup, the data before without its row;
#  - a restore killed (kill -9, the whole run) while it loads leaves the
#    program's database, the accounts and the server's settings as they
#    were once the server is started again (tools/server.sh), which says
#    so: the program logs in, no account or database of the restore is left;
#  - restore.sh alone killed (kill -9) while it loads: nothing of its load
#    runs on, the staging database gets no more rows, and tools/server.sh
#    finishes it; killed while each process of its load is forked but not
#    yet tied to it (a stand-in setpriv holds them there): none of them
#    runs on once let go, nothing is staged, and tools/server.sh finishes
#    it; a run cut right after it made its loader (a stand-in client kills
#    it) leaves no loader once tools/server.sh has run;
#  - a restore ended by TERM while it loads undoes what it made itself, and
#    one ended while its swap waits, which the server then does, says that
#    the backup is in place, names the data before and ends with 0;
#  - a restore killed while its swap waits for a lock: tools/server.sh finds
#    out what the swap did, says it, and the database is what it says;
#  - a swap whose answer is lost (the server does it while the run's client,
#    held still, cannot take the answer before its bound) is found done from
#    what it left: status 0, the data before named; when the server, frozen
#    then, does not tell within the copy's shortened bound, it is said not
#    known, both databases kept, the program's account still locked, status
#    1, and tools/server.sh then finds it done and says so.
# The sessions a case holds (a till, the other computer's, the case's own
# that holds a lock) have no timer of their own: they end when the case
# ends them, or with its namespaces. Each case runs in namespaces of its own
# (tests/tools/namespaces.sh), and is skipped where they cannot be made.
#   tst_restoresessions.sh SOURCE_DIR CASE
set -eEuo pipefail
# shellcheck source=tests/tools/restorecases.sh
source "${0%/*}/restorecases.sh"

# Begins a case on the shop, its server shared with the network
# 10.253.1.0/24, in which this computer is 10.253.1.1, with a till in that
# network (its settings file, the other workstations' one, in $dir/till)
# and the case's own session (held_session).
begin_shared_case() {
    ip link add nvd0 type veth peer name nvd1
    ip link set nvd0 up
    ip link set nvd1 up
    ip addr add 10.253.1.1/24 dev nvd0
    begin_shop_case 10.253.1.0/24
    mkdir "$dir/till"
    cp "$work/workstation.cfg" "$dir/till/config.cfg"
    [ "$(config_value "$dir/till/config.cfg" SERVER_ADDR)" = 10.253.1.1 ] ||
        fail "the till's settings: $(cat "$dir/till/config.cfg")"
    held_session
}

# The client as the program's account of the till's settings file.
as_till() {
    program_in "$dir/till" "$@"
}

# Runs tools/server.sh as at the next start, after a restore that did not
# end ($1 says which): it ends with 0 and the program logs in, here and
# from the till.
next_start() {
    run_in "$tree" bash tools/server.sh
    [ "$rc" -eq 0 ] || fail "$1: server.sh ended with $rc"
    [ "$(as_program -e "SELECT CURRENT_USER()")" = "norvel@127.0.0.1" ] || fail "$1: the program does not log in"
    [ "$(as_till -e "SELECT 1")" = 1 ] || fail "$1: the till does not log in"
}

# Fails, saying $1, unless the next start said that the restore left had
# not swapped its tables in.
said_not_swapped() {
    grep -qF "A restore of the database norvel that did not end had not swapped its tables in: the database is as it" \
        "$dir/out" || fail "$1: server.sh said $(cat "$dir/out" "$dir/err")"
}

# The case's own administrator's session, held with no timer of its own
# for as long as the case runs, its statements and answers through pipes:
# it holds the locks the case takes, and waits in the server for what the
# case awaits, starting no process for each look.
held_session() {
    mkfifo "$dir/held.in" "$dir/held.out"
    mariadb --no-defaults --socket="$server/sock" -u"$(id -un)" -N --unbuffered < "$dir/held.in" \
        > "$dir/held.out" 2>&1 &
    exec 8> "$dir/held.in" 6< "$dir/held.out"
}

# Runs the statements $1 in the held session, the last of which answers a
# line; fails saying $3 unless that line is $2 within 90 s.
held_say() {
    local answer
    printf '%s\n' "$1" >&8
    IFS= read -r -t 90 answer <&6 || answer="nothing within 90 s"
    [ "$answer" = "$2" ] || fail "$3: the held session answered $answer"
}

# Waits in the held session up to a minute for the SQL condition $1, a look
# every 0.1 s; fails saying no $2 when it does not hold by then.
await_held() {
    held_say "delimiter //
BEGIN NOT ATOMIC
    DECLARE looks INT DEFAULT 0;
    WHILE NOT ($1) AND looks < 600 DO
        SET looks = looks + 1, @slept = SLEEP(0.1);
    END WHILE;
    SELECT IF(($1), 'seen', 'not seen');
END//
delimiter ;" seen "no $2 within 60 s"
}

# A lock on a table of the program, held for as long as the case wants:
# lock_table, release_table.
lock_table() {
    held_say "LOCK TABLES norvel.articoli READ; SELECT 'locked';" locked "no lock on the table"
}
release_table() {
    held_say "UNLOCK TABLES; SELECT 'unlocked';" unlocked "the table not unlocked"
}

# Waits for the swap of the run to wait for the table's lock.
await_swap() {
    await_held "SELECT COUNT(*) = 1 FROM information_schema.PROCESSLIST WHERE INFO LIKE 'RENAME TABLE %'" "swap begun"
}

# A backup whose load, after its first table, waits for a named lock that
# the case holds (hold_load) until it gives it back (release_load): the
# case acts while the load surely runs, however slow the machine. Into the
# file $1.
held_backup() {
    awk '{ print } /^UNLOCK TABLES;/ && !held { print "DO GET_LOCK('\''norvel_test_load'\'', 600);"; held = 1 }' \
        "$bak" > "$1"
}
hold_load() {
    held_say "SELECT IF(GET_LOCK('norvel_test_load', 0), 'held', 'taken');" held "the load's lock not held"
}
release_load() {
    held_say "DO RELEASE_LOCK('norvel_test_load'); SELECT 'released';" released "the load's lock not given back"
}
# Waits for the load of the backup of held_backup to wait for the case.
await_held_load() {
    await_held "SELECT COUNT(*) = 1 FROM information_schema.PROCESSLIST WHERE INFO LIKE 'DO GET_LOCK%'" "load begun"
}

# A backup whose load waits two minutes in one statement after its first
# table, followed by enough of a comment for the feeder of the load to be
# still there then, into the file $1.
long_wait_backup() {
    head -c 300000 /dev/zero | tr '\0' x > "$dir/padding"
    awk -v padding="$dir/padding" 'BEGIN { getline pad < padding } { print }
        /^UNLOCK TABLES;/ && !slowed { print "DO SLEEP(120);\n-- " pad; slowed = 1 }' "$bak" > "$1"
}

# Waits up to a minute for each process $2... to end (or to be left for its
# parent to reap); fails saying $1 and what the process runs when one runs on.
await_ended() {
    local end=$((SECONDS + 60)) pid state
    for pid in "${@:2}"; do
        while state=$(ps -o stat= -p "$pid") && [[ $state != Z* ]]; do
            [ "$SECONDS" -lt "$end" ] || fail "$1: its process $pid ($(ps -o args= -p "$pid")) runs on after 60 s"
            sleep 0.1
        done
    done
}

# The staging database of the restore under way.
staging_database() {
    root_sql "$server" -e "SELECT SCHEMA_NAME FROM information_schema.SCHEMATA WHERE SCHEMA_NAME LIKE 'norvel\\_restoring\\_%'"
}

# The till connected, idle, held with no timer of its own; this computer's
# addresses then change: the restore is refused, naming its session, which
# still answers afterwards, on the same server's process.
case_network_session() {
    begin_shared_case
    local till session pid end
    mkfifo "$dir/till.in"
    client_bound=0 as_till --unbuffered < "$dir/till.in" > "$dir/till.out" &
    till=$!
    exec 7> "$dir/till.in"
    await_held "SELECT COUNT(*) = 1 FROM information_schema.PROCESSLIST WHERE USER = 'norvel' AND HOST LIKE '10.253.1.1:%'" \
        "till's session"
    session=$(root_sql "$server" -e "SELECT ID FROM information_schema.PROCESSLIST WHERE USER = 'norvel'")
    ip addr add 10.253.1.2/24 dev nvd0
    pid=$(server_pid "$server")
    change_rows as_program
    remember
    restore "$bak"
    [ "$rc" -eq 1 ] || fail "the till connected: status $rc"
    grep -qF "1 session(s) of its account norvel on the private server ($session from 10.253.1.1). Close the program" \
        "$dir/err" || fail "the till connected: said $(cat "$dir/err")"
    unchanged "the till connected"
    [ "$(server_pid "$server")" = "$pid" ] || fail "the till connected: the server is now process $(server_pid "$server")"
    echo "SELECT CONCAT('still ', CONNECTION_ID());" >&7
    end=$((SECONDS + 60))
    until grep -qx "still $session" "$dir/till.out"; do
        kill -0 "$till" 2>/dev/null || fail "the till connected: its session was lost: $(cat "$dir/till.out")"
        [ "$SECONDS" -lt "$end" ] || fail "the till connected: its session did not answer within 60 s"
        sleep 0.1
    done
    exec 7>&-
    wait "$till" || true
}

# A till on another computer (a network namespace of its own at 10.253.1.9,
# joined to this one by a veth pair), connected, idle: it refuses the
# restore too.
case_other_computer() {
    begin_shared_case
    local remote remote_till session
    remote=$(other_computer) || fail "no namespace for the other computer"
    veth_to "$remote" nvr0 nvr1 10.253.1.9/24 || fail "no veth pair to the other computer"
    ip route add 10.253.1.9/32 dev nvr0
    (
        umask 077
        printf '[client]\nuser=norvel\npassword="%s"\nhost=10.253.1.1\nport=%s\n' \
            "$(config_value "$dir/till/config.cfg" USER_PWD)" "$(config_value "$dir/till/config.cfg" SERVER_PORT)" \
            > "$dir/remote.cnf"
    )
    mkfifo "$dir/remote.in"
    on_other "$remote" mariadb --defaults-file="$dir/remote.cnf" --connect-timeout=30 -N < "$dir/remote.in" \
        > "$dir/remote.out" 2>&1 &
    remote_till=$!
    exec 7> "$dir/remote.in"
    await_held "SELECT COUNT(*) = 1 FROM information_schema.PROCESSLIST WHERE USER = 'norvel' AND HOST LIKE '10.253.1.9:%'" \
        "the other computer's session"
    session=$(root_sql "$server" -e "SELECT ID FROM information_schema.PROCESSLIST WHERE USER = 'norvel'")
    change_rows as_program
    remember
    restore "$bak"
    unchanged "a till on another computer"
    [ "$rc" -eq 1 ] || fail "a till on another computer: status $rc"
    grep -qF "1 session(s) of its account norvel on the private server ($session from 10.253.1.9). Close the program" \
        "$dir/err" || fail "a till on another computer: said $(cat "$dir/err")"
    exec 7>&-
    wait "$remote_till" || true
}

# A workstation that logs in while the backup loads, here and from the
# network, to write a row: refused; the restore's result is the backup.
case_login_during_load() {
    begin_shared_case
    local client kept
    held_backup "$dir/held.sql"
    change_rows as_program
    remember
    hold_load
    start_restore "$dir/held.sql"
    await_held_load
    for client in as_program as_till; do
        ! "$client" norvel -e "INSERT INTO scadenze (descrizione, somma) VALUES ('durante il ripristino', 9)" 2> "$dir/login.err" ||
            fail "$client: logged in and wrote while the backup loaded"
        grep -qF "ERROR 4151 (HY000): Access denied, this account is locked" "$dir/login.err" ||
            fail "$client: $(cat "$dir/login.err")"
    done
    release_load
    await_restore "a login during the load"
    [ "$rc" -eq 0 ] || fail "a login during the load: status $rc"
    [ "$(checksums norvel)" = "$backed" ] || fail "a login during the load: the database holds $(checksums norvel)"
    kept=$(kept_database)
    [ "$(checksums "$kept")" = "$before" ] || fail "a login during the load: the data before are $(checksums "$kept")"
    [ "$(as_till -e "SELECT COUNT(*) FROM norvel.scadenze")" = 3 ] || fail "a login during the load: the till reads another"
}

# A power cut while the backup loads: the next start undoes what it left,
# nothing changed.
case_killed_during_load() {
    begin_shared_case
    held_backup "$dir/held.sql"
    change_rows as_program
    remember
    hold_load
    start_restore "$dir/held.sql"
    await_held_load
    {
        kill -KILL -- "-$restoring"
        wait "$restoring" || true
    } 2>/dev/null
    # The statement the load left in the server ends as it would have.
    release_load
    ! as_program -e "SELECT 1" 2>/dev/null || fail "killed during the load: the program's account was not locked"
    next_start "killed during the load"
    said_not_swapped "killed during the load"
    unchanged "killed during the load"
}

# restore.sh alone killed (kill -9) while its load waits for a long
# statement: the load's client, its feeder and the keeper of the client's
# messages end with it, the staging database gets no more rows, and the
# next start finishes the restore.
case_alone_killed_during_load() {
    begin_shared_case
    local run children names name staging staged
    long_wait_backup "$dir/long wait.sql"
    change_rows as_program
    remember
    start_restore "$dir/long wait.sql"
    await_held "SELECT COUNT(*) = 1 FROM information_schema.PROCESSLIST WHERE INFO LIKE 'DO SLEEP%'" "load begun"
    run=$(ps -o pid= --ppid "$restoring" | tr -d ' ')
    children=$(ps -o pid= --ppid "$run" | tr -d ' ')
    names=$(ps -o comm= -p "${children//$'\n'/,}")
    for name in mariadb cat head; do
        grep -qx "$name" <<< "$names" || fail "restore.sh alone killed: no $name among its processes: $names"
    done
    staging=$(staging_database)
    staged=$(checksums "$staging")
    kill -KILL "$run"
    wait "$restoring" 2>/dev/null || true
    # shellcheck disable=SC2086 # one process a word
    await_ended "restore.sh alone killed" $children
    [ "$(checksums "$staging")" = "$staged" ] ||
        fail "restore.sh alone killed: the staging database changed: $(checksums "$staging")"
    next_start "restore.sh alone killed"
    said_not_swapped "restore.sh alone killed"
    unchanged "restore.sh alone killed"
}

# restore.sh alone killed (kill -9) after it forked each process of its
# load but before that process tied itself to the run: a stand-in setpriv
# holds each fork there until the case lets it go, once the run is gone.
# Let go, each finds its run ended and ends at once: no loader, feeder or
# keeper runs on, nothing is staged, and the next start finishes the
# restore.
case_alone_killed_while_tying() {
    begin_shared_case
    local forks=() end run pid staging left
    long_wait_backup "$dir/long wait.sql"
    mkdir "$dir/held setpriv"
    cat > "$dir/held setpriv/setpriv" <<HELD
#!/usr/bin/env bash
case " \$* " in *" tied "*) ;; *) exec $(command -v setpriv) "\$@" ;; esac
echo "\$\$" >> "$dir/held forks"
until [ -e "$dir/let go" ]; do sleep 0.1; done
exec $(command -v setpriv) "\$@"
HELD
    chmod +x "$dir/held setpriv/setpriv"
    change_rows as_program
    remember
    PATH="$dir/held setpriv:$PATH" start_restore "$dir/long wait.sql"
    end=$((SECONDS + 60))
    until [ -f "$dir/held forks" ] && mapfile -t forks < "$dir/held forks" && [ "${#forks[@]}" -eq 3 ]; do
        kill -0 "$restoring" 2>/dev/null || fail "killed while tying: the run ended: $(cat "$dir/err")"
        [ "$SECONDS" -lt "$end" ] || fail "killed while tying: ${#forks[@]} process(es) of the load held within 60 s"
        sleep 0.1
    done
    run=$(ps -o pid= --ppid "$restoring" | tr -d ' ')
    for pid in "${forks[@]}"; do
        [ "$(ps -o ppid= -p "$pid" | tr -d ' ')" = "$run" ] ||
            fail "killed while tying: the held process $pid ($(ps -o args= -p "$pid")) is not the run's ($run)"
    done
    staging=$(staging_database)
    [ -n "$staging" ] || fail "killed while tying: no staging database: $(databases)"
    kill -KILL "$run"
    wait "$restoring" 2>/dev/null || true
    touch "$dir/let go"
    await_ended "killed while tying" "${forks[@]}"
    [ -z "$(checksums "$staging")" ] || fail "killed while tying: the staging database holds $(checksums "$staging")"
    next_start "killed while tying"
    said_not_swapped "killed while tying"
    left=$(root_sql "$server" -e "SELECT CONCAT(User, '@', Host) FROM mysql.global_priv WHERE User LIKE 'norvel\\_load\\_%'")
    [ -z "$left" ] || fail "killed while tying: the account $left is left"
    unchanged "killed while tying"
}

# The run cut (its whole session killed, as a power cut ends it) right
# after the account that loads the backup was made: a stand-in client runs
# the real one and, once that has made the account, kills the run. The
# next start drops the account, which the state recorded first.
case_cut_after_loader() {
    begin_shared_case
    local left
    mkdir "$dir/cut after the loader"
    cat > "$dir/cut after the loader/mariadb" <<CUT
#!/usr/bin/env bash
case " \$* " in *" --sandbox "*) exec $(command -v mariadb) "\$@" ;; esac
[ -p /dev/stdin ] || exec $(command -v mariadb) "\$@"
input=\$(cat)
$(command -v mariadb) "\$@" <<< "\$input" || exit
[[ \$input != *"CREATE USER 'norvel_load_"* ]] || kill -KILL -- "-\$(ps -o sid= -p \$\$ | tr -d ' ')"
CUT
    chmod +x "$dir/cut after the loader/mariadb"
    change_rows as_program
    remember
    PATH="$dir/cut after the loader:$PATH" start_restore "$bak"
    rc=0
    wait "$restoring" 2>/dev/null || rc=$?
    [ "$rc" -eq 137 ] || fail "cut after the loader was made: status $rc: $(cat "$dir/err")"
    next_start "cut after the loader was made"
    said_not_swapped "cut after the loader was made"
    left=$(root_sql "$server" -e "SELECT CONCAT(User, '@', Host) FROM mysql.global_priv WHERE User LIKE 'norvel\\_load\\_%'")
    [ -z "$left" ] || fail "cut after the loader was made: the account $left is left"
    unchanged "cut after the loader was made"
}

# Ended by a signal (TERM, as Ctrl-C ends it with INT) while it loads: the
# run undoes what it made itself, before it ends.
case_term_during_load() {
    begin_shared_case
    held_backup "$dir/held.sql"
    change_rows as_program
    remember
    hold_load
    start_restore "$dir/held.sql"
    await_held_load
    kill -TERM "$(ps -o pid= --ppid "$restoring")"
    await_restore "ended by TERM"
    release_load
    [ "$rc" -eq 143 ] || fail "ended by TERM: status $rc"
    grep -qxF "Stopped: nothing restored, the database norvel is as it was." "$dir/err" ||
        fail "ended by TERM: said $(cat "$dir/err")"
    [ ! -e "$server/restore.state" ] || fail "ended by TERM: its state is left: $(cat "$server/restore.state")"
    unchanged "ended by TERM"
    [ "$(as_program -e "SELECT CURRENT_USER()")" = "norvel@127.0.0.1" ] || fail "ended by TERM: the program does not log in"
}

# A power cut while the swap waits for the lock: the next start tells what
# the swap did, and the database is that.
case_killed_during_swap() {
    begin_shared_case
    local kept
    change_rows as_program
    remember
    lock_table
    start_restore "$bak"
    await_swap
    {
        kill -KILL -- "-$restoring"
        wait "$restoring" || true
    } 2>/dev/null
    release_table
    next_start "killed during the swap"
    if grep -qF "A restore of the database norvel that did not end had swapped its tables in: the database holds the" \
        "$dir/out"; then
        kept=$(sed -n 's/.*The data before are kept in the database \([A-Za-z0-9_]*\);.*/\1/p' "$dir/out")
        [ "$(checksums norvel)" = "$backed" ] || fail "killed during the swap, done: the database holds $(checksums norvel)"
        [ "$(checksums "$kept")" = "$before" ] || fail "killed during the swap, done: $kept holds $(checksums "$kept")"
        echo "killed during its swap, which the server then did: the next start says so"
    else
        grep -qF "A restore of the database norvel that did not end had not swapped its tables in" "$dir/out" ||
            fail "killed during the swap: server.sh said $(cat "$dir/out" "$dir/err")"
        unchanged "killed during the swap, not done"
        echo "killed during its swap, which the server then did not do: the next start says so"
    fi
}

# Ended by a signal (TERM; Ctrl-C's INT goes the same way) while its swap
# waits for the lock, which is then given back so that the server does it:
# the backup is in place, so the run says so, names the data before and
# ends with 0.
case_term_during_swap() {
    begin_shared_case
    local kept
    change_rows as_program
    remember
    lock_table
    start_restore "$bak"
    await_swap
    kill -TERM "$(ps -o pid= --ppid "$restoring")"
    release_table
    await_restore "ended by TERM during the swap"
    [ "$rc" -eq 0 ] || fail "ended by TERM during the swap: status $rc: $(cat "$dir/err")"
    kept=$(kept_database)
    [ -n "$kept" ] || fail "ended by TERM during the swap: said $(cat "$dir/out" "$dir/err")"
    [ "$(checksums norvel)" = "$backed" ] || fail "ended by TERM during the swap: the database holds $(checksums norvel)"
    [ "$(checksums "$kept")" = "$before" ] || fail "ended by TERM during the swap: $kept holds $(checksums "$kept")"
    [ ! -e "$server/restore.state" ] || fail "ended by TERM during the swap: its state is left"
    [ "$(as_program -e "SELECT CURRENT_USER()")" = "norvel@127.0.0.1" ] ||
        fail "ended by TERM during the swap: the program does not log in"
}

# The administrator's client of the run that waits for the answer to the
# swap: the process of mariadb whose statement is the RENAME TABLE.
swap_client() {
    processes_of mariadb 'RENAME TABLE '
}

# A swap whose answer is lost: the server does the swap, but the run's
# client, held still meanwhile, does not take its answer before the run's
# bound ends it.
lose_answer() {
    local client
    lock_table
    start_restore "$bak"
    await_swap
    client=$(swap_client)
    [ -n "$client" ] || fail "$1: no client of the swap"
    kill -STOP "$client"
    release_table
    await_held "SELECT COUNT(*) = 0 FROM information_schema.TABLES WHERE TABLE_SCHEMA LIKE 'norvel\_restoring\_%'" \
        "swap done"
}

# A swap whose answer was lost: found done, said restored, the data before
# named.
case_lost_answer() {
    begin_shared_case
    local kept
    change_rows as_program
    remember
    lose_answer "lost answer"
    await_restore "lost answer"
    [ "$rc" -eq 0 ] || fail "lost answer: status $rc"
    grep -qF "did not answer within $server_sql_bound s." "$dir/err" || fail "lost answer: not lost: $(cat "$dir/err")"
    kept=$(kept_database)
    [ -n "$kept" ] || fail "lost answer: said $(cat "$dir/out")"
    [ "$(checksums norvel)" = "$backed" ] || fail "lost answer: the database holds $(checksums norvel)"
    [ "$(checksums "$kept")" = "$before" ] || fail "lost answer: $kept holds $(checksums "$kept")"
    [ "$(as_program -e "SELECT CURRENT_USER()")" = "norvel@127.0.0.1" ] || fail "lost answer: the program does not log in"
}

# The same, the server then frozen: it does not tell within the bound of
# the copy of the tools (shortened) what the swap did. Said not known, both
# databases kept; the command it gives tells, and the next start finds the
# swap done.
case_outcome_not_known() {
    begin_shared_case
    local pid staging kept check told
    sed -i 's/^restore_settle_bound=60$/restore_settle_bound=3/' "$tree/tools/restorecommon.sh"
    grep -qx "restore_settle_bound=3" "$tree/tools/restorecommon.sh" || fail "the settle bound not shortened"
    change_rows as_program
    remember
    lose_answer "outcome not known"
    pid=$(server_pid "$server")
    kill -STOP "$pid"
    await_restore "outcome not known"
    kill -CONT "$pid"
    [ "$rc" -eq 1 ] || fail "outcome not known: status $rc"
    grep -qF "Whether the backup's tables took their place in the database norvel is not known" "$dir/err" ||
        fail "outcome not known: said $(cat "$dir/err")"
    staging=$(sed -n 's/.*when the staging database \([A-Za-z0-9_]*\) holds no table.*/\1/p' "$dir/err")
    kept=$(sed -n 's/.*the data before in \([A-Za-z0-9_]*\));.*/\1/p' "$dir/err")
    grep -qx "$staging" <<< "$(databases)" || fail "outcome not known: $staging dropped: $(databases)"
    grep -qx "$kept" <<< "$(databases)" || fail "outcome not known: $kept dropped: $(databases)"
    ! as_program -e "SELECT 1" 2>/dev/null || fail "outcome not known: the program's account was unlocked"
    # The command it gives to tell by hand tells: the staging database empty,
    # the data before in theirs (the server did the swap).
    check=$(sed -n 's/^    \(.*mariadb .*\)$/\1/p' "$dir/err")
    told=$(bash -c "$check" 2>&1) || fail "outcome not known: its command $check failed: $told"
    if ! grep -qE "^$kept"$'\t'"[1-9]" <<< "$told" || grep -q "^$staging" <<< "$told"; then
        fail "outcome not known: its command $check told $told"
    fi
    next_start "outcome not known"
    grep -qF "A restore of the database norvel that did not end had swapped its tables in: the database holds the" \
        "$dir/out" || fail "outcome not known: server.sh said $(cat "$dir/out" "$dir/err")"
    grep -qF "The data before are kept in the database $kept;" "$dir/out" ||
        fail "outcome not known: server.sh said $(cat "$dir/out")"
    [ "$(checksums norvel)" = "$backed" ] || fail "outcome not known: the database holds $(checksums norvel)"
    [ "$(checksums "$kept")" = "$before" ] || fail "outcome not known: $kept holds $(checksums "$kept")"
    ! grep -qx "$staging" <<< "$(databases)" || fail "outcome not known: $staging left"
}

run_case "$@"
