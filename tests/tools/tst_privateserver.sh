#!/usr/bin/env bash
# The private server of tools/run.sh and its program's account:
#  - it starts on the next free loopback port when its port is taken: by a
#    program listening there (seen before the start), and by one that holds
#    the port without listening yet (seen only when the server's bind fails,
#    as when two programs start at once);
#  - the program's account is made without its password on a command line,
#    and the settings file that holds it is private; a new port is written
#    into it in every form the program reads, every other byte kept;
#  - after the first run, the account holds the program's rights on its
#    database alone, also after an earlier version gave it every right,
#    after a right of any other kind, or with the settings naming another
#    database: it writes and reads no file, makes no account, drops no
#    database; a database name that is not a plain name is refused.
# The first run's case runs the tools' first run on an empty working
# directory; the other cases start from a server's install or from the
# private server after the first run, made once for the run
# (tests/tools/cases.sh).
#   tst_privateserver.sh SOURCE_DIR CASE
# shellcheck disable=SC2119 # install_from_template is given a folder only by template.sh
set -eEuo pipefail
# shellcheck source=tests/tools/privatecases.sh
source "${0%/*}/privatecases.sh"
run_isolated "$@"

# The port taken by a stand-in that listens there, then by one that holds
# it without listening: the server starts on the next free port.
case_port_taken() {
    begin_test
    install_from_template
    install_private_server "$server" || fail "the server could not be set up in '$server'"
    local mode from=$case_ports first port listening
    for mode in listen bind; do
        # Among the case's own ports (take_ports), a new range for each
        # stand-in, away from the ports the one before used.
        standin=
        for _ in 1 2 3 4 5; do
            from=$((from + 30))
            first=$(first_free_port "$from")
            take_port "$first" "$mode" && break
        done
        [ -n "$standin" ] || fail "$mode: no port for the stand-in"
        port=$(start_private_server "$server" "$from") || fail "$mode: no start"
        [ "$port" -gt "$first" ] || fail "$mode: started on $port, the stand-in's port is $first"
        listening=$(root_sql "$server" -e "SELECT @@port")
        [ "$listening" = "$port" ] || fail "$mode: the server listens on $listening, not $port"
        stop_private_server "$server" || fail "$mode: the server did not stop"
        release_port
    done
}

# The program's account: its password reaches the server on the client's
# standard input, never on the client's command line, which every local
# user can read while it runs. A recorder stands in front of the real
# client and keeps the arguments it was given.
case_account_on_standard_input() {
    begin_test
    install_from_template
    install_private_server "$server" || fail "the server could not be set up in '$server'"
    local port password who
    port=$(start_private_server "$server" "$private_server_first_port") || fail "account: no start"
    password="Pr0va'Norvel\\9"
    mkdir "$dir/recorder"
    printf '#!/bin/sh\nprintf "%%s\\n" "$*" >> "%s/client.args"\nexec %s "$@"\n' "$dir" "$(command -v mariadb)" \
        > "$dir/recorder/mariadb"
    chmod +x "$dir/recorder/mariadb"
    PATH="$dir/recorder:$PATH" create_account "$server" "$password" || fail "account: not created"
    [ -s "$dir/client.args" ] || fail "account: the client was not run"
    ! grep -qF "Pr0va" "$dir/client.args" || fail "account: password on the command line: $(cat "$dir/client.args")"
    (
        umask 077
        printf '[client]\nuser=norvel\npassword="%s"\nhost=127.0.0.1\nport=%s\n' "${password//\\/\\\\}" "$port" \
            > "$dir/client.cnf"
    )
    who=$(mariadb --defaults-file="$dir/client.cnf" -N -e "SELECT CURRENT_USER()") || fail "account: login refused"
    [ "$who" = "norvel@127.0.0.1" ] || fail "account: logged in as $who"
}

# The settings file is private from the moment it exists, whatever the
# umask. A new port goes wherever the program reads it: after [SERVER_PORT]
# or SERVER_PORT, read in pairs of lines (so never after a password that
# reads like a key), the last one counting; line ends, a byte-order mark, a
# last line without its end and the file's mode stay as they were.
case_settings_file() {
    begin_test
    local password="Pr0va'Norvel\\9" mode form
    (
        umask 022
        write_config "$dir/config.cfg" 3306 "$password" 127.0.0.1 norvel
    )
    [ "$(stat -c %a "$dir/config.cfg")" = 600 ] || fail "settings file mode $(stat -c %a "$dir/config.cfg")"
    [ "$(cat "$dir/config.cfg")" = "$(printf '[SERVER_ADDR]\n127.0.0.1\n[SERVER_PORT]\n3306\n[USER_LOG]\nnorvel\n[USER_PWD]\n%s\n[DB_NAME]\nnorvel' "$password")" ] ||
        fail "settings file: $(cat "$dir/config.cfg")"
    while IFS='|' read -r mode form; do
        # shellcheck disable=SC2059 # the cases are formats, @@ standing for the port
        printf "${form//@@/3306}" > "$dir/forms.cfg"
        chmod "$mode" "$dir/forms.cfg"
        set_config_port "$dir/forms.cfg" 3307 || fail "port in '$form': not written"
        # shellcheck disable=SC2059
        printf "${form//@@/3307}" | cmp -s - "$dir/forms.cfg" ||
            fail "port in '$form': the file reads $(od -c "$dir/forms.cfg" | head -n 5)"
        [ "$(config_value "$dir/forms.cfg" SERVER_PORT)" = 3307 ] || fail "port in '$form': read back wrong"
        [ "$(stat -c %a "$dir/forms.cfg")" = "$mode" ] || fail "port in '$form': mode $(stat -c %a "$dir/forms.cfg")"
    done <<'CASES'
600|[SERVER_ADDR]\n127.0.0.1\n[SERVER_PORT]\n@@\n[USER_LOG]\nnorvel\n
600|[SERVER_ADDR]\r\n127.0.0.1\r\n[SERVER_PORT]\r\n@@\r\n[USER_LOG]\r\nnorvel\r\n
640|SERVER_ADDR\n127.0.0.1\nSERVER_PORT\n@@\nUSER_LOG\nnorvel\n
600|\xef\xbb\xbfSERVER_PORT\r\n@@\r\nSERVER_ADDR\r\n127.0.0.1\r\n
600|[SERVER_ADDR]\n127.0.0.1\n[USER_PWD]\n[SERVER_PORT]\n[SERVER_PORT]\n@@
600|[SERVER_PORT]\n@@\n[SERVER_ADDR]\n127.0.0.1\nSERVER_PORT\n@@\n
CASES
}

# Whether the address $1 is in a network that is one (in_network).
address_in_network() {
    in_network "$1" 10.0.0.0/24
}

# The tools' helpers on text, with no server:
#  - a key repeated in the settings file: its last value counts, as the
#    program reads it;
#  - whether an address is in a network, at the network's bounds;
#  - the helpers that count with addresses, prefixes and ports, given text
#    that is not one (as a damaged share or port file holds it), fail
#    saying nothing, their caller going on, never with a shell's error
#    nor running a command the text holds (an array's index in arithmetic);
#    a damaged port file is said, the start going on from a port;
#  - the random names and passwords of a restore: as many hexadecimal
#    digits as twice the bytes asked.
case_helpers() {
    begin_test
    local given expected got address net size text helper
    printf '[SERVER_PORT]\r\n3306\r\n[SERVER_ADDR]\r\n127.0.0.1\r\nSERVER_PORT\r\n3307\r\n[USER_PWD]\r\n' \
        > "$dir/repeated.cfg"
    [ "$(config_value "$dir/repeated.cfg" SERVER_PORT)" = 3307 ] ||
        fail "a repeated key: read $(config_value "$dir/repeated.cfg" SERVER_PORT), not the last value"
    while read -r address net expected; do
        got=out
        if in_network "$address" "$net"; then got=in; fi
        [ "$got" = "$expected" ] || fail "$address in $net: $got"
    done <<'CASES'
10.0.0.0 10.0.0.0/24 in
10.0.0.255 10.0.0.0/24 in
10.0.0.77 10.0.0.0/24 in
10.0.1.0 10.0.0.0/24 out
9.255.255.255 10.0.0.0/24 out
10.0.0.0 10.0.0.0/8 in
10.255.255.255 10.0.0.0/8 in
11.0.0.0 10.0.0.0/8 out
9.255.255.255 10.0.0.0/8 out
192.168.1.7 192.168.1.7/32 in
192.168.1.8 192.168.1.7/32 out
192.168.1.6 192.168.1.7/32 out
192.168.1.6 192.168.1.6/31 in
192.168.1.7 192.168.1.6/31 in
192.168.1.8 192.168.1.6/31 out
192.168.1.5 192.168.1.6/31 out
CASES
    while IFS='|' read -r given; do
        # shellcheck disable=SC2059 # the rows are formats, for their line ends
        printf -v text -- "$given"
        for helper in "ip_number_to number" "ip_text" "prefix_mask_to mask" "share_host" "is_network" \
            "in_network 10.0.0.1" "address_in_network" "is_port"; do
            # shellcheck disable=SC2086 # the helper and its first arguments
            got=$({
                rc=0
                $helper "$text" || rc=$?
                echo "status $rc"
            } 2>&1) || true
            [[ $got =~ ^status\ [1-9][0-9]*$ ]] || fail "$helper '$given': $got"
        done
    done <<'CASES'

10.0.0.0/
10.0.0.0/24\r
10.0.0.0/24\n10.1.0.0/24
10.0.0.7/24
::1/128
10.0.0.0/33
10.0.0.256
1x
-1
4294967296
99999999999999999999999
garbage
(1
x[$(touch "$dir/run")]
10.0.0.0/x[$(touch "$dir/run")]
CASES
    [ ! -e "$dir/run" ] || fail "a helper ran the command in its text"
    for given in '' 'garbage\n' '3307x\n3308\n' '0\n' '65536\n'; do
        # shellcheck disable=SC2059 # the rows are formats, for their line ends
        printf -- "$given" > "$dir/port"
        got=$(recorded_port "$dir" 2>"$dir/err")
        expected=$private_server_first_port
        [ "$given" != '3307x\n3308\n' ] || expected=3308
        [ "$got" = "$expected" ] || fail "the port file '$given': port $got"
        [ "$(cat "$dir/err")" = "$dir/port does not begin with the server's port (it is damaged): the server starts on the first free port from $expected." ] ||
            fail "the port file '$given': said $(cat "$dir/err")"
    done
    printf '3307\n3306\n' > "$dir/port"
    [ "$(recorded_port "$dir" 2>&1)" = 3307 ] || fail "the port file: $(recorded_port "$dir" 2>&1)"
    for size in 5 8 16; do
        random_text_to text "$size"
        [[ $text =~ ^[0-9a-f]{$((2 * size))}$ ]] || fail "$size random bytes: '$text'"
    done
}

# The program's database and a table of it, as the program makes them, by
# its account on the run command's server ($1 says when).
make_program_database() {
    as_program -e "CREATE DATABASE norvel; CREATE TABLE norvel.prova (n INT) ENGINE=InnoDB;
        ALTER TABLE norvel.prova ADD KEY n (n); LOCK TABLES norvel.prova WRITE; INSERT INTO norvel.prova VALUES (1);
        UNLOCK TABLES" || fail "$1: the program's account cannot use its database"
}

# The first run, on an empty working directory (the server's data copied
# from an install): the settings file names its server, the account holds
# the program's rights on its database alone and writes and reads no file.
case_first_run() {
    begin_test
    install_from_template
    local out port
    out=$(prepare_private_server "$work") || fail "first run"
    names_private_server "$work" ||
        fail "the first run's settings file does not name its server: $(cat "$work/config.cfg")"
    port=$(cat "$work/mysql/port")
    [ "$out" = "The private server answers this computer alone: 127.0.0.1, port $port." ] || fail "first run said: $out"
    make_program_database "first run"
    check_rights norvel "first run"
    check_refused "first run"
    [ "$(root_sql "$work/mysql" -e "SELECT @@secure_file_priv")" = "$work/mysql/no-files/" ] ||
        fail "the server's folder for files: $(root_sql "$work/mysql" -e "SELECT @@secure_file_priv")"
    [ "$(stat -c %a "$work/mysql/no-files")" = 500 ] || fail "the server's folder for files is open"
    [ -z "$(ls -A "$work/mysql/no-files")" ] || fail "the server's folder for files holds $(ls -A "$work/mysql/no-files")"
}

# A run of the tools on the private server after the first run, which it
# starts.
begin_later_run() {
    begin_test
    copy_template first-run "$work"
    prepare_private_server "$work" >/dev/null || fail "the run after the first"
}

# An account of an earlier version, with every right, or one given a right
# of any kind besides the program's: the next run narrows it.
case_rights_narrowed() {
    begin_later_run
    make_program_database "after the first run"
    local what grant before
    while IFS='|' read -r what grant; do
        before=$(as_program -e "SHOW GRANTS")
        root_sql "$work/mysql" -e "$grant"
        [ "$(as_program -e "SHOW GRANTS")" != "$before" ] || fail "$what: not given"
        prepare_private_server "$work" >/dev/null || fail "run after $what"
        check_rights norvel "after $what"
        check_refused "after $what"
    done <<'GRANTS'
an earlier version|GRANT ALL ON *.* TO 'norvel'@'127.0.0.1' WITH GRANT OPTION; GRANT SELECT ON mysql.user TO 'norvel'@'127.0.0.1'
a table's right|GRANT SELECT ON mysql.user TO 'norvel'@'127.0.0.1'
a column's right|GRANT SELECT (User) ON mysql.user TO 'norvel'@'127.0.0.1'
another database's right|GRANT SELECT ON mysql.* TO 'norvel'@'127.0.0.1'
a right on the server|GRANT PROCESS ON *.* TO 'norvel'@'127.0.0.1'
the right to grant|GRANT SELECT ON norvel.* TO 'norvel'@'127.0.0.1' WITH GRANT OPTION
GRANTS
}

# Another database named in the settings file: the rights follow it, the
# "_" of its name matching itself alone; a name that is not a plain name is
# refused, the rights left as they were.
case_another_database() {
    begin_later_run
    local name rc
    sed -i 's/^norvel$/negozio_2/' "$work/config.cfg"
    [ "$(config_value "$work/config.cfg" DB_NAME)" = negozio_2 ] || fail "DB_NAME not set: $(cat "$work/config.cfg")"
    prepare_private_server "$work" >/dev/null || fail "run naming negozio_2"
    check_rights 'negozio\\_2' "negozio_2"
    as_program -e "CREATE DATABASE negozio_2" || fail "negozio_2 cannot be made"
    ! as_program -e "CREATE DATABASE negozioX2" 2>/dev/null || fail "negozioX2 was made: '_' taken for any character"
    cp "$work/config.cfg" "$dir/good.cfg"
    while read -r name; do
        sed -i "s/^negozio_2\$/$name/" "$work/config.cfg"
        [ "$(config_value "$work/config.cfg" DB_NAME)" = "$name" ] || fail "DB_NAME not set: $(cat "$work/config.cfg")"
        rc=0
        prepare_private_server "$work" >/dev/null 2>"$dir/err" || rc=$?
        [ "$rc" -ne 0 ] || fail "database '$name' accepted"
        grep -q "is not a plain name" "$dir/err" || fail "database '$name': $(cat "$dir/err")"
        check_rights 'negozio\\_2' "database '$name'"
        cp "$dir/good.cfg" "$work/config.cfg"
    done <<'NAMES'
nor%
negozio`.* TO 'norvel'@'127.0.0.1'; GRANT ALL ON *.* TO 'norvel'@'127.0.0.1'; -- 
negozio-2
NAMES
    sed -i 's/^negozio_2$/norvel/' "$work/config.cfg"
    prepare_private_server "$work" >/dev/null || fail "run naming norvel again"
    check_rights norvel "norvel again"
}

run_case "$@"
