#!/usr/bin/env bash
# The build command, tools/build.sh, in a checkout of its own whose sources
# are a small project built as the program is (a QObject header through
# moc), not the program:
#  - the generator for a folder's path (tools/buildfolder.sh), a table of
#    names: Ninja, Make where Ninja would work again at every build, refused
#    where neither builds;
#  - in a folder whose name holds an apostrophe (Make), and in one whose
#    name holds spaces, accented letters, : and braces (Ninja), a second
#    build does nothing, and one after the header is touched runs moc and
#    compiles again what includes it;
#  - the checkout reached through a symbolic link: the same build folder
#    does nothing; copied, or moved with mv: the build folder made for the
#    other place is made anew, saying so, and run/ is left as it was;
#  - a build folder made with Ninja where Make is chosen is made anew, saying
#    so;
#  - a path neither builds in is refused before anything is configured,
#    naming the folder and the characters.
#   tst_build.sh SOURCE_DIR CASE
set -eEuo pipefail
source="$1"
# shellcheck source=tests/tools/namespaces.sh
source "${0%/*}/namespaces.sh"
run_isolated "$@"
# shellcheck source=tests/tools/cases.sh
source "${0%/*}/cases.sh"
# shellcheck source=tools/buildfolder.sh
source "$source/tools/buildfolder.sh"

# Makes the case's folder $dir, by its physical path, as the build names it.
scratch_folder() {
    dir=$(mktemp -d "$(data_base)/norvel-build.XXXXXX")
    trap 'rm -rf "$dir"' EXIT
    trap 'fail "line $LINENO: \"$BASH_COMMAND\" ended with $?"' ERR
    dir=$(cd -P "$dir" && pwd)
}

# Makes the case's folder, and in it a checkout at "$dir/$1" ($tree), of
# the kind $2 (make_checkout).
begin_case() {
    scratch_folder
    tree="$dir/$1"
    make_checkout "$tree" "${2:-}"
}

# A checkout in the folder $1: tools/build.sh and its unit, and the sources
# of the small project; "plain" as $2, a project with no compiler, whose
# program is a copy of a file, for the cases where only the build folder's
# place counts (it is configured and built in a tenth of the time).
make_checkout() {
    mkdir -p "$1/tools"
    cp "$source/tools/build.sh" "$source/tools/buildfolder.sh" "$1/tools/"
    if [ "${2:-}" = plain ]; then
        cat > "$1/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.25)
project(Piccolo LANGUAGES NONE)
option(NORVEL_WERROR "Given by tools/build.sh" OFF)
add_custom_command(OUTPUT piccolo COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/piccolo.txt piccolo
                   DEPENDS piccolo.txt)
add_custom_target(programma ALL DEPENDS piccolo)
EOF
        echo piccolo > "$1/piccolo.txt"
        return
    fi
    cat > "$1/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.25)
project(Piccolo LANGUAGES CXX)
set(CMAKE_AUTOMOC ON)
option(NORVEL_WERROR "Given by tools/build.sh" OFF)
find_package(Qt6 REQUIRED COMPONENTS Core)
add_executable(piccolo main.cpp oggetto.h)
target_link_libraries(piccolo PRIVATE Qt6::Core)
EOF
    cat > "$1/oggetto.h" <<'EOF'
#pragma once
#include <QObject>
class Oggetto : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
};
EOF
    printf '#include "oggetto.h"\nint main() { Oggetto o; return 0; }\n' > "$1/main.cpp"
}

fail() {
    echo "FAIL: $*" >&2
    [ -z "${dir:-}" ] || tail -n 20 "$dir/out" "$dir/err" >&2 2>/dev/null || true
    exit 1
}

# Runs tools/build.sh as tools/run.sh does, from the checkout reached as $1;
# its status in $rc, what it printed in $dir/out and $dir/err.
build_in() {
    rc=0
    (cd "$1" && bash tools/build.sh) >"$dir/out" 2>"$dir/err" || rc=$?
}

# The build of the checkout reached as $1 ended well ($2 says which), its
# build folder made with the generator $3.
built_with() {
    build_in "$1"
    [ "$rc" -eq 0 ] || fail "$2: status $rc"
    grep -qxF "CMAKE_GENERATOR:INTERNAL=$3" "$1/build/CMakeCache.txt" ||
        fail "$2: made with $(grep CMAKE_GENERATOR: "$1/build/CMakeCache.txt")"
}

# A build of the checkout reached as $1 ($2 says which) does nothing: the
# build tool compiles, links and runs moc for nothing (Ninja says it has no
# work), and no object, program or moc's output is written again.
builds_nothing() {
    local changed
    touch "$dir/before"
    build_in "$1"
    [ "$rc" -eq 0 ] || fail "$2: status $rc"
    ! grep -E "Building|Linking|anew" "$dir/out" || fail "$2: the build did work"
    if grep -qxF "CMAKE_GENERATOR:INTERNAL=Ninja" "$1/build/CMakeCache.txt"; then
        grep -qxF "ninja: no work to do." "$dir/out" || fail "$2: Ninja had work to do"
    fi
    changed=$(find "$1/build" -newer "$dir/before" \( -name '*.o' -o -name piccolo -o -name 'moc_*.cpp' \
        -o -name mocs_compilation.cpp \))
    [ -z "$changed" ] || fail "$2: written again: $changed"
}

# After the header of the checkout reached as $1 is touched, moc and the
# compiler run again on what includes it, and the program is linked again.
header_rebuilt() {
    touch "$1/oggetto.h"
    build_in "$1"
    [ "$rc" -eq 0 ] || fail "the header touched: status $rc"
    grep -qF "Building CXX object CMakeFiles/piccolo.dir/main.cpp.o" "$dir/out" ||
        fail "the header touched: main.cpp not compiled again"
    [ -n "$(find "$1/build" -name moc_oggetto.cpp -newer "$1/oggetto.h")" ] ||
        fail "the header touched: moc not run again"
    [ "$1/build/piccolo" -nt "$1/oggetto.h" ] || fail "the header touched: the program not linked again"
}

# The generator chosen for the folder /srv/$1, or "refused: " and the
# characters the refusal names, is $2; a refusal names the folder.
generator_is() {
    local got said
    if got=$(build_generator "/srv/$1" 2>"$dir/err"); then
        [ ! -s "$dir/err" ] || fail "$(printf %q "$1"): said $(cat "$dir/err")"
    else
        said=$(cat "$dir/err")
        got="refused: ${said#"Norvel! cannot be built in /srv/$1: its path holds "}"
        got=${got%% (*}
        [ "$said" != "${said%Move the checkout, or rename its folder*}" ] ||
            fail "$(printf %q "$1"): refused without saying what to do: $said"
    fi
    [ "$got" = "$2" ] || fail "$(printf %q "$1"): $got, not $2"
}

case_generators() {
    scratch_folder
    generator_is norvel Ninja
    generator_is "Negozio Rossi/norvel" Ninja
    generator_is "àìДé Ω" Ninja
    generator_is " !%=(){}~,+@-_." Ninja
    generator_is "via Roma: 3" Ninja
    generator_is "Calzature D'Angelo" "Unix Makefiles"
    generator_is "Calzature D'Angelo àì/norvel" "Unix Makefiles"
    generator_is "Rossi & Figli" "Unix Makefiles"
    generator_is 'a^b`c' "Unix Makefiles"
    generator_is "a"$'\001'"b" "Unix Makefiles"
    # shellcheck disable=SC2016 # the folder's name
    generator_is 'Negozio $HOME' "Unix Makefiles"
    # shellcheck disable=SC2016 # the folder's name
    generator_is 'a$b: 2' 'refused: $ and :'
    generator_is "D'Angelo: via Roma" "refused: ' and :"
    generator_is "Rossi & Figli: 2"$'\177' "refused: & a control character and :"
    generator_is "uno|due" "refused: |"
    generator_is "negozio?" "refused: ?"
    generator_is "negozio*" "refused: *"
    generator_is "negozio [2]" "refused: [ ]"
    generator_is "negozio ]" "refused: ]"
    generator_is 'a"b#c;d' 'refused: " # ;'
    generator_is "a<b>" "refused: < >"
    generator_is 'a\b' "refused: \\"
    generator_is "a"$'\t'"b" "refused: a tab"
    generator_is "a"$'\n'"b" "refused: a line break"
    generator_is "D'Angelo | 2" "refused: |"
}

# The apostrophe: Make. The checkout's build folder made with Ninja first,
# as an earlier build.sh made it: made anew with Make, saying so.
case_apostrophe() {
    begin_case "Calzature D'Angelo àì/norvel"
    (cd "$tree" && cmake -S . -B build -G Ninja) >"$dir/out" 2>&1 || fail "the build folder made with Ninja"
    built_with "$tree" "the build after Ninja's" "Unix Makefiles"
    grep -qxF "build/ was made with Ninja: making it anew with Unix Makefiles." "$dir/out" ||
        fail "the build after Ninja's said $(head -n 1 "$dir/out")"
    builds_nothing "$tree" "the second build"
    header_rebuilt "$tree"
    builds_nothing "$tree" "the build after the header's"
}

# Spaces, accented letters and other characters with which Ninja builds
# only what changed: Ninja.
case_spaces() {
    begin_case "negozio con spazi àèìòù Д :1 (copia) {a,b} 100%/norvel"
    built_with "$tree" "the first build" Ninja
    builds_nothing "$tree" "the second build"
    header_rebuilt "$tree"
    builds_nothing "$tree" "the build after the header's"
}

# One checkout reached through a symbolic link to a folder above it or to
# the checkout itself, or by its own path: one build folder. Copied, the
# first left where it was: the copy's build folder is made anew, the first
# one's is still its own. Moved: its build folder is made anew, saying so in
# one line, and run/ is left as it was.
case_elsewhere() {
    local said
    begin_case "posto vero/norvel" plain
    mkdir -p "$tree/run/mysql"
    printf '[SERVER_PORT]\n3307\n' > "$tree/run/config.cfg"
    echo 3307 > "$tree/run/mysql/port"
    cp -a "$tree/run" "$dir/run.before"
    ln -s "posto vero" "$dir/collegamento"
    ln -s "$tree" "$dir/scorciatoia"
    built_with "$dir/collegamento/norvel" "the build through the link" Ninja
    grep -qxF "CMAKE_HOME_DIRECTORY:INTERNAL=$tree" "$tree/build/CMakeCache.txt" ||
        fail "configured as $(grep CMAKE_HOME_DIRECTORY: "$tree/build/CMakeCache.txt")"
    builds_nothing "$tree" "the build by the checkout's own path"
    builds_nothing "$dir/collegamento/norvel" "the build through the link again"
    builds_nothing "$dir/scorciatoia" "the build through the link to the checkout"

    cp -a "$tree" "$dir/copia"
    built_with "$dir/copia" "the copy's build" Ninja
    grep -qxF "build/ was made for the checkout in $tree: making it anew for $dir/copia." "$dir/out" ||
        fail "the copy's build said $(cat "$dir/out")"
    builds_nothing "$tree" "the build of the first"
    builds_nothing "$dir/copia" "the copy's second build"

    mv "$dir/posto vero" "$dir/secondo posto"
    tree="$dir/secondo posto/norvel"
    built_with "$tree" "the build after the move" Ninja
    said="build/ was made for the checkout in $dir/posto vero/norvel: making it anew for $tree."
    [ "$(head -n 1 "$dir/out")" = "$said" ] || fail "the build after the move said $(cat "$dir/out")"
    [ "$(grep -c anew "$dir/out")" -eq 1 ] || fail "the build after the move said $(cat "$dir/out")"
    [ ! -s "$dir/err" ] || fail "the build after the move said $(cat "$dir/err")"
    diff -r "$dir/run.before" "$tree/run" >&2 || fail "run/ changed"
    builds_nothing "$tree" "the build after the move's"
}

# A path neither builds in: refused before anything is configured, naming
# the folder and the characters, status 2.
case_refused() {
    local name
    scratch_folder
    for name in "uno|due" "D'Angelo: 2" "negozio?" "a"$'\t'"b" "a"$'\n'"b" 'a"b'; do
        tree="$dir/$name/norvel"
        make_checkout "$tree"
        build_in "$tree"
        [ "$rc" -eq 2 ] || fail "$(printf %q "$name"): status $rc"
        [ ! -e "$tree/build" ] || fail "$(printf %q "$name"): configured"
        [ ! -s "$dir/out" ] || fail "$(printf %q "$name"): said $(cat "$dir/out")"
        [[ $(cat "$dir/err") == "Norvel! cannot be built in $tree: its path holds "* ]] ||
            fail "$(printf %q "$name"): said $(cat "$dir/err")"
        rm -rf "${dir:?}/$name"
    done
}

run_case "$@"
