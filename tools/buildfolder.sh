# shellcheck shell=bash
# The build folder of a checkout and the CMake generator it is made with:
# sourced by tools/build.sh and bench/run.sh, which work from the checkout's
# physical path (cd -P), so that the checkout reached through a symbolic
# link and by its own path is one checkout to CMake, with one build folder.
# Why each character of a path is read as it is: docs/tests.md, "The build".

# Characters with which neither generator builds: CMake cannot configure in
# a path holding " # ; < > \ or a line break; Ninja's build file takes | for
# a separator, and Make's rules | and a tab; the commands of both leave
# ? * [ ] unquoted, for the shell to match against other folders' names.
build_refused_characters='"#;<>\|?*[]'$'\t\n'
# Characters with which Ninja works again at every build, Make doing nothing
# when nothing changed: those its reader of dependency files (the compiler's
# and moc's) does not take in a path, & ' ^ ` and the control characters
# other than a tab and a line break, so that it records dependencies that
# never exist and builds everything again; and $, which CMake leaves as it is
# in the name of moc's dependency file in Ninja's build file, where it reads
# as a variable: Ninja never finds the file and runs moc's step again.
build_ninja_rebuilds='&'"'"'^`$'
# Make cannot build in a path holding a colon, which its rules take for the
# end of a target: Ninja can.
build_make_unbuildable=':'

# The characters of the path $1 that are among the characters $2, one a
# line, a tab and a line break named in words.
build_characters_among() {
    local i c
    for ((i = 0; i < ${#2}; i++)); do
        c=${2:i:1}
        [[ $1 == *"$c"* ]] || continue
        case $c in
        $'\t') echo "a tab" ;;
        $'\n') echo "a line break" ;;
        *) echo "$c" ;;
        esac
    done
}

# Prints the CMake generator to build the checkout whose physical path is $1
# with: Ninja, or "Unix Makefiles" when the path holds a character with which
# Ninja would work again at every build. A path in which neither builds is
# refused, naming the folder, the characters and what to do; status 2.
build_generator() {
    local path=$1 refused ninja make
    mapfile -t refused < <(build_characters_among "$path" "$build_refused_characters")
    mapfile -t ninja < <(build_characters_among "$path" "$build_ninja_rebuilds")
    [[ ${path//[$'\t\n']/} != *[[:cntrl:]]* ]] || ninja+=("a control character")
    mapfile -t make < <(build_characters_among "$path" "$build_make_unbuildable")
    if [ ${#refused[@]} -gt 0 ]; then
        build_refuse "$path" "${refused[*]}" \
            "neither Ninja nor Make builds in a folder whose path holds \" # ; < > \\ | ? * [ ], a tab or a line break"
    elif [ ${#ninja[@]} -gt 0 ] && [ ${#make[@]} -gt 0 ]; then
        build_refuse "$path" "${ninja[*]} and ${make[*]}" \
            "Ninja builds again at every build in a path holding ' & ^ \` \$ or a control character," \
            "and Make cannot build in a path holding :"
    elif [ ${#ninja[@]} -gt 0 ]; then
        echo "Unix Makefiles"
    else
        echo Ninja
    fi
}

# Says that the checkout $1 cannot be built where it is, since its path holds
# the characters $2 (the words that follow saying why), and what to do;
# status 2.
build_refuse() {
    echo "Norvel! cannot be built in $1: its path holds $2 (${*:3}). Move the checkout, or rename its folder, so that" \
        "its path holds none of them, and run again." >&2
    return 2
}

# The value of the entry $2 of the CMake cache of the build folder $1.
build_cache_value() {
    sed -n "s/^$2:[A-Z]*=//p" "$1/CMakeCache.txt"
}

# Removes the build folder $1 of the checkout in the working directory when
# it was configured for another place (the checkout was moved or copied
# since: CMake refuses such a folder) or with another generator than $2,
# saying so in one line. Nothing in it is the shop's: it is made again from
# the sources.
renew_build_folder() {
    local folder=$1 generator=$2 source built was
    [ -f "$folder/CMakeCache.txt" ] || return 0
    source=$(build_cache_value "$folder" CMAKE_HOME_DIRECTORY)
    built=$(build_cache_value "$folder" CMAKE_CACHEFILE_DIR)
    was=$(build_cache_value "$folder" CMAKE_GENERATOR)
    if [ -z "$source" ] || [ ! "$source" -ef . ]; then
        echo "$folder/ was made for the checkout in ${source:-another place}: making it anew for $(pwd)."
    elif [ -z "$built" ] || [ ! "$built" -ef "$folder" ]; then
        echo "$folder/ was made as ${built:-another folder}: making it anew as $(pwd)/$folder."
    elif [ "$was" != "$generator" ]; then
        echo "$folder/ was made with ${was:-another generator}: making it anew with $generator."
    else
        return 0
    fi
    rm -rf -- "$folder" || {
        echo "$folder/ cannot be removed: remove it (rm -rf \"$(pwd)/$folder\") and run again." >&2
        return 1
    }
}

# Configures the build folder $1 of the checkout in the working directory,
# its physical path, with the CMake options that follow: with the generator
# for its path, made anew when it belongs to another place or generator.
configure_build_folder() {
    local generator
    generator=$(build_generator "$(pwd -P)") || return
    renew_build_folder "$1" "$generator" || return
    cmake -S . -B "$1" -G "$generator" "${@:2}" >/dev/null
}
