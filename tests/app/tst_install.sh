#!/usr/bin/env bash
# The program installed with `cmake --install` into a folder, and that folder
# moved elsewhere under another name, works there as on a shop's workstation:
# - without --prefix, a build folder configured without a folder to install
#   into refuses to install, and says how to name one;
# - the folder holds every runtime file of share/, unchanged;
# - the program and its libraries look for libraries only relative to
#   themselves ($ORIGIN), never in this computer's build or source tree, and
#   each library finds the others in its own folder ($ORIGIN);
# - started there, the moved program loads its own libraries from the moved
#   folder and nothing from the build or source tree, and reads its runtime
#   files from its working directory: told by its config.cfg of a database
#   that does not exist yet, it creates and fills it from the moved folder's
#   query/resetDB.sql, which alone (a line added to the moved copy) gives it
#   a company;
# - it then opens its main window, with no box over it, and keeps running
#   until it is ended.
#   tst_install.sh CMAKE BUILD_DIR SOURCE_DIR TEST_SERVER_DIR
set -euo pipefail
cmake=$1
build=$2
source=$3
server=${NORVEL_TEST_SERVER:-$4}
# The wait for the program, as long as a test waits for an event
# (NVTest::limiteEvento).
limite=60

port=$(cat "$server/port")
database="tinstall_$$_$RANDOM"
work=$(mktemp -d /tmp/norvel-install.XXXXXX)
pid=

client() {
    MYSQL_PWD=prova-norvel mariadb --no-defaults --protocol=TCP -h127.0.0.1 -P"$port" -unorvel \
        --connect-timeout=10 -N "$@"
}

cleanup() {
    if [ -n "$pid" ]; then
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    fi
    client -e "DROP DATABASE IF EXISTS \`$database\`" || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    [ ! -s "$work/norvel.err" ] || tail -n 30 "$work/norvel.err" >&2
    exit 1
}

# A path in the build or the source tree (the build tree may lie elsewhere),
# as named here or with its links resolved, in the lines read.
in_trees() {
    grep -F -e "$build/" -e "$source/" -e "$(realpath "$build")/" -e "$(realpath "$source")/"
}

# DESTDIR keeps inside this test's folder whatever a faulty refusal installs.
if grep -qx 'CMAKE_INSTALL_PREFIX:PATH=' "$build/CMakeCache.txt"; then
    if DESTDIR="$work/destdir" "$cmake" --install "$build" >"$work/noprefix.log" 2>&1; then
        fail "installed without --prefix"
    fi
    tr -s ' \n' '  ' <"$work/noprefix.log" | grep -qF "name the folder to install into" ||
        fail "no word of the folder to name: $(cat "$work/noprefix.log")"
    [ ! -e "$work/destdir" ] || fail "files installed without --prefix"
    echo "without --prefix: refused"
fi

"$cmake" --install "$build" --prefix "$work/installed" >"$work/install.log" ||
    fail "install: $(cat "$work/install.log")"
mkdir "$work/elsewhere"
mv "$work/installed" "$work/elsewhere/norvel"
dir="$work/elsewhere/norvel"

# The runtime files.
while IFS= read -r -d '' file; do
    cmp -s "$source/share/$file" "$dir/$file" || fail "runtime file $file missing or different"
done < <(cd "$source/share" && find . -type f -print0)
echo "runtime files: all of share/"

# Where each installed program and library looks for libraries.
[ -x "$dir/norvel" ] || fail "no program $dir/norvel"
for library in core db gui; do
    [ -f "$dir/lib/libnorvel_$library.so" ] || fail "no library lib/libnorvel_$library.so"
done
# The folders an installed file names for its libraries, one a line.
paths() {
    readelf -d "$1" | sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]$/\2/p' | tr ':' '\n'
}
for elf in "$dir/norvel" "$dir"/lib/*.so; do
    while IFS= read -r path; do
        [ -z "$path" ] || [[ "$path" == '$ORIGIN'* ]] || fail "$(basename "$elf") looks for libraries in $path"
    done < <(paths "$elf")
done
# The program may name only the library it calls: each library names the
# ones it needs, and finds them beside itself.
for library in "$dir"/lib/*.so; do
    paths "$library" | grep -x '\$ORIGIN' >/dev/null ||
        fail "$(basename "$library") does not look for libraries in its own folder:" \
            "$(readelf -d "$library" | grep PATH || echo 'no RUNPATH')"
done
[ "$(readelf -d "$dir/norvel" | grep -c 'R\(UN\)\?PATH.*\[\$ORIGIN/lib\]')" = 1 ] ||
    fail "the program does not look for its libraries in lib/: $(readelf -d "$dir/norvel" | grep PATH)"
echo "library paths: relative to the installed files only, each library's own folder among them"

# The moved folder's creation script, and only it, gives the new database a
# company: read from anywhere else, the database has none and the program
# asks for it in a box over its window.
company="Installata altrove $$"
printf "\nINSERT INTO aziende (aziendaID, nome) VALUES (1, '%s');\n" "$company" >>"$dir/query/resetDB.sql"

# The moved program, started from its folder as the README says, with the
# libraries the dynamic loader tries and loads written down.
(
    umask 077
    printf '[SERVER_ADDR]\n127.0.0.1\n[SERVER_PORT]\n%s\n[USER_LOG]\nnorvel\n[USER_PWD]\nprova-norvel\n[DB_NAME]\n%s\n' \
        "$port" "$database" >"$dir/config.cfg"
)
cd "$dir"
# The program says in its log, when asked, that its window is up and waits
# for the user with no box over it.
env -u LD_LIBRARY_PATH -u LD_PRELOAD QT_QPA_PLATFORM=offscreen LD_DEBUG=libs LD_DEBUG_OUTPUT="$work/loader" \
    QT_LOGGING_RULES="norvel.avvio.info=true" ./norvel 2>"$work/norvel.err" &
pid=$!

# Started, its runtime files read and the server reached: the database made
# and filled up to the creation script's last statement.
filled() {
    [ "$(client -e "SELECT norvel FROM \`$database\`.db WHERE dbID=1" 2>/dev/null)" = "Norvel!" ]
}
start=$SECONDS
until filled; do
    kill -0 "$pid" 2>/dev/null || fail "the program ended before filling its database"
    [ $((SECONDS - start)) -lt "$limite" ] || fail "no database filled in $limite s"
    sleep 0.2
done
echo "started: database $database created and filled"

# Its main window up, waiting for the user.
moved_script() {
    [ "$(client -e "SELECT nome FROM \`$database\`.aziende WHERE aziendaID=1")" = "$company" ] ||
        fail "the database was not filled from $dir/query/resetDB.sql: it has no company '$company'"
}
start=$SECONDS
until grep -q "finestra principale pronta" "$work/norvel.err"; do
    kill -0 "$pid" 2>/dev/null || fail "the program ended before its main window was up"
    if [ $((SECONDS - start)) -ge "$limite" ]; then
        moved_script
        fail "no main window without a box over it in $limite s"
    fi
    sleep 0.2
done
moved_script
echo "main window: up, on the company of the moved folder's creation script"

# What the running program has mapped, its own libraries among it.
maps=$(cat "/proc/$pid/maps") || fail "the program ended once its main window was up"
for library in core db gui; do
    grep -qF "$dir/lib/libnorvel_$library.so" <<<"$maps" || fail "libnorvel_$library.so not loaded from $dir/lib"
done
! in_trees <<<"$maps" || fail "mapped from the build or source tree: $(in_trees <<<"$maps" | head -n 5)"
# Still running when it is asked to end, it ends by that request alone.
kill -TERM "$pid" 2>/dev/null || fail "the program ended by itself once its main window was up"
status=0
wait "$pid" 2>/dev/null || status=$?
pid=
[ "$status" = $((128 + $(kill -l TERM))) ] || fail "the program ended with status $status, not by the request to end"
# Every library the loader tried or loaded, from start to end.
loader=$(cat "$work"/loader.*)
grep -qF "$dir/lib/libnorvel_gui.so" <<<"$loader" || fail "the loader's log names no library of $dir/lib"
! in_trees <<<"$loader" || fail "looked for in the build or source tree: $(in_trees <<<"$loader" | head -n 5)"
echo "libraries: none from the build or source tree"
echo "PASS"
