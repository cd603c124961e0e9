# shellcheck shell=bash
# The cases of a test of tools/ and the servers they start from: sourced.
# Each function case_<name> of a test script is a ctest test of its own
# (tests/tools/CMakeLists.txt lists them from the script), run by its name,
# the script's last argument, in namespaces of its own; so the cases of a
# script run side by side, each from the start. A case that needs a private
# server already set up copies one made once for the whole run (template.sh,
# a ctest fixture, in the folder NORVEL_TOOLS_TEMPLATE) instead of making it.

# Runs the case named by the last of the arguments given (the script's), once
# the script has defined every case: its last line.
run_case() {
    local name=${*: -1}
    if ! declare -F "case_$name" >/dev/null; then
        echo "FAIL: $0 has no case '$name'" >&2
        exit 1
    fi
    "case_$name"
    echo PASS
}

# The folder of the servers made once for the run (template.sh); fails the
# test when it was not made.
template_dir() {
    local template=${NORVEL_TOOLS_TEMPLATE:-}
    if [ -z "$template" ] || [ ! -f "$template/made" ]; then
        echo "FAIL: no servers made for the run in '$template' (the fixture tools_template)" >&2
        exit 1
    fi
    echo "$template"
}

# The server's program by its whole path, as the tools find it: for the
# stand-ins that run it in the end.
server_program() {
    PATH=$PATH:/usr/local/sbin:/usr/sbin:/sbin command -v mariadbd
}

# The ports of the case: the first of a block of 400 of its own, into
# case_ports, below those the system gives the clients' connections (32768
# on), so that cases side by side on this computer's network (without
# namespaces of their own) share none. A block is the case's while the lock
# of its file is held, on a descriptor that every process of the case
# inherits (a server it leaves running keeps its block), in a folder shared
# by every run of these tests on the machine; in namespaces of its own the
# folder is the case's. Fails, saying so, when every block is held.
take_ports() {
    local folder block tries blocks=31 first
    [ -z "${case_ports:-}" ] || return 0
    first=$((RANDOM % blocks))
    folder=$(data_base)/norvel-test-ports
    [ -d "$folder" ] || mkdir -m 1777 "$folder" 2>/dev/null || [ -d "$folder" ] || {
        echo "FAIL: no folder for the locks of the tests' ports: $folder" >&2
        return 1
    }
    for ((tries = 0; tries < blocks; tries++)); do
        block=$(((first + tries) % blocks))
        [ -e "$folder/$block" ] || (umask 0 && : >> "$folder/$block") 2>/dev/null || true
        { exec {ports_lock}<"$folder/$block"; } 2>/dev/null || continue
        if flock -n "$ports_lock"; then
            case_ports=$((20000 + 400 * block))
            return 0
        fi
        exec {ports_lock}<&-
    done
    echo "FAIL: every block of ports of the tests is held (the locks in $folder)" >&2
    return 1
}

# Copies the template's working directory $1 (first-run: the private server
# as the first run of the tools leaves it; shop: the restore's, with the
# shop's data) into the working directory $2. Its server is stopped: the
# next run of the tools starts it, on its port: the template's, free in
# the case's own network namespace, or else the first of the case's own
# (take_ports), recorded as a run of the tools records a port.
copy_template() {
    local template
    template=$(template_dir) || exit 1
    mkdir -p "$2"
    cp -a --sparse=always "$template/$1/run/." "$2/"
    if [ -z "$isolated" ]; then
        take_ports || exit 1
        record_port "$2" "$case_ports" || { echo "FAIL: the case's port not recorded in $2" >&2; exit 1; }
    fi
}

# Stands in, in this shell, for the set-up tool of an install that is not
# what the case checks: the data it makes are copied from an install made
# once for the run, into the folder where the tool would make them; what
# the tools do around it (the folder made aside, renamed once whole) is
# theirs. Runs of the tools in another process install for real. The
# template's folder is $1 while it is being made.
install_from_template() {
    tools_template=${1:-$(template_dir)} || exit 1
    # shellcheck disable=SC2317 # called by install_private_server
    run_install_tool() {
        cp -a --sparse=always "$tools_template/installed/data/." "$1/" >"$2" 2>&1
    }
}

# The client as the program's account of the working directory $1's
# settings file, with its password, the arguments that follow its own; its
# options in a file of the test's folder $dir, readable by its owner alone,
# written whole again whenever the settings file changed (a copy of it, with
# the folder's name, beside the options says what they were written from). It
# ends within 60 s; one that holds a session for the test, given
# client_bound=0, ends only when the test ends it (or its namespaces go).
# shellcheck disable=SC2154 # dir, the folder of the test that sources this
program_in() {
    local LC_ALL=C name=${1//[^A-Za-z0-9]/_} settings='' written='' options
    # A file's name holds 255 bytes: the end of a long folder's name.
    [ "${#name}" -le 200 ] || name=${name:${#name}-200}
    options=$dir/program.$name
    { IFS= read -r -d '' settings < "$1/config.cfg"; } 2>/dev/null || true
    settings="$1"$'\n'"$settings"
    { IFS= read -r -d '' written < "$options.from"; } 2>/dev/null || true
    if [ "$written" != "$settings" ] || [ ! -f "$options.cnf" ]; then
        (
            umask 077
            read_config_value "$1/config.cfg" USER_PWD || true
            password=$config_read
            read_config_value "$1/config.cfg" SERVER_ADDR || true
            address=$config_read
            read_config_value "$1/config.cfg" SERVER_PORT || true
            printf '[client]\nuser=norvel\npassword="%s"\nhost=%s\nport=%s\ndefault-character-set=utf8mb4\n' \
                "$password" "$address" "$config_read" > "$options.$BASHPID"
            mv -f "$options.$BASHPID" "$options.cnf"
            printf '%s' "$settings" > "$options.from"
        )
    fi
    timeout "${client_bound:-60}" mariadb --defaults-file="$options.cnf" --connect-timeout=30 -N "${@:2}"
}

# Each table of the database $1 with its checksum, one a line, by name, on
# the server of the folder $2 (the case's $server by default); nothing when
# the database has no table.
checksums() {
    local sums on=${2:-$server}
    checksums_sql "$1"
    sums=$(root_sql "$on" -e "$checksums_statements") || return 1
    without_database "$1" "$sums"
}

# Sets checksums_statements to the statements whose rows are each table of
# the database $1 with its checksum ("DATABASE.TABLE<TAB>SUM"), by name.
checksums_sql() {
    checksums_statements="SET @tables = (SELECT GROUP_CONCAT(CONCAT('\`', TABLE_SCHEMA, '\`.\`', TABLE_NAME, '\`')
            ORDER BY TABLE_NAME) FROM information_schema.TABLES WHERE TABLE_SCHEMA = '$1');
        SET @checksums = IF(@tables IS NULL, 'DO 0', CONCAT('CHECKSUM TABLE ', @tables, ' EXTENDED'));
        PREPARE checksums FROM @checksums; EXECUTE checksums;"
}

# The rows $2 of checksums_sql for the database $1, each table without the
# database's name; nothing when there are none.
without_database() {
    local sums=$2
    [ -n "$sums" ] || return 0
    sums=${sums//$'\n'"$1."/$'\n'}
    printf '%s\n' "${sums#"$1."}"
}
