# shellcheck shell=bash
# The namespaces of the tests of tools/ that start private servers: sourced.
# Such a test runs in network, process and mount namespaces of its own, so
# that the addresses it gives and takes away, its veth pair, every process
# it starts (servers included) and the files of its scratch folder, a
# memory-backed one that it alone sees, are gone with it, even when it is
# killed: nothing is left on the machine.

# Runs the test script again, with the arguments given (the checkout
# first), in namespaces of its own, with its loopback up and a scratch folder
# of its own in memory (TMPDIR), unless it already runs there. Where it
# cannot (no root, no unshare or ip, namespaces refused), it goes on where it
# is with $isolated empty and $why saying why.
# shellcheck disable=SC2034 # both read by the test
run_isolated() {
    isolated=${NORVEL_TEST_ISOLATED:-}
    why=
    if [ -n "$isolated" ]; then
        ip link set lo up
        mount -t tmpfs -o mode=1777 norvel-test "$isolated"
        export TMPDIR=$isolated
        return 0
    fi
    if [ "$EUID" -ne 0 ] || ! command -v unshare >/dev/null || ! command -v ip >/dev/null; then
        why="it needs root, unshare and iproute2 (ip) for namespaces of its own"
        return 0
    fi
    local scratch
    if ! scratch_mount_point "$1"; then
        why="no folder to hide under a scratch folder of its own: the checkout, the build and the test are in each"
        return 0
    fi
    if ! unshare --net --pid --fork --kill-child --mount-proc mount -t tmpfs norvel-test "$scratch" 2>/dev/null; then
        why="no namespaces can be made here (unshare --net --pid --mount refused)"
        return 0
    fi
    NORVEL_TEST_ISOLATED=$scratch exec unshare --net --pid --fork --kill-child --mount-proc bash "$0" "$@"
}

# A folder of the machine that holds neither the checkout $1, nor the test's
# working directory (the build), nor the test itself, into scratch: the
# test's scratch folder is mounted over it, in its own mount namespace, so
# the machine's folder stays as it is and the test still reads what it
# tests. The real paths are asked of the shell itself (cd -P), which comes
# back where it was.
scratch_mount_point() {
    local dir used here=$PWD paths=()
    for used in "$1" . "${0%/*}"; do
        [ "$used" != "$0" ] || used=.
        CDPATH='' cd -P -- "${used:-/}" || return 1
        paths+=("$PWD")
        CDPATH='' cd -- "$here" || return 1
    done
    for dir in /tmp /mnt /media /srv /opt; do
        [ -d "$dir" ] && [ ! -L "$dir" ] || continue
        for used in "${paths[@]}"; do
            case $used/ in "$dir"/*) continue 2 ;; esac
        done
        scratch=$dir
        return 0
    done
    return 1
}

# The folder for a test's data: its own scratch folder when it runs in
# namespaces of its own, else a memory-backed one where there is one.
data_base() {
    if [ -n "$isolated" ]; then
        echo "$isolated"
    elif [ -d /dev/shm ] && [ -w /dev/shm ]; then
        echo /dev/shm
    else
        echo /tmp
    fi
}

# Starts another computer: a process holding a network namespace of its own
# with its loopback up, whose id it prints (run in it with on_other). Fails
# when the namespace is not there within a generous bound.
other_computer() {
    local pid end=$((SECONDS + 60))
    unshare --net sleep infinity >/dev/null 2>&1 &
    pid=$!
    until [ "$(readlink "/proc/$pid/ns/net")" != "$(readlink /proc/self/ns/net)" ]; do
        if ! kill -0 "$pid" 2>/dev/null || [ "$SECONDS" -ge "$end" ]; then
            return 1
        fi
        sleep 0.05
    done
    nsenter -t "$pid" -n ip link set lo up || return 1
    echo "$pid"
}

# Runs the command that follows on the other computer $1.
on_other() {
    nsenter -t "$1" -n "${@:2}"
}

# Joins this computer to the other computer $1 by a veth pair named $2 here
# and $3 there, the other end's address $4 (address/prefix), both ends up.
veth_to() {
    ip link add "$2" type veth peer name "$3" netns "$1" &&
        ip link set "$2" up &&
        on_other "$1" ip addr add "$4" dev "$3" &&
        on_other "$1" ip link set "$3" up
}

# Skips the test (ctest's status 77), saying why, when it does not run in
# namespaces of its own; $1, when given, names what is skipped.
skip_unless_isolated() {
    [ -z "$isolated" ] || return 0
    echo "SKIPPED: ${1:+$1: }$why"
    exit 77
}

# Where the test shares this computer (no namespaces of its own), ends what
# it leaves working in its folder $1 once it is gone, however it ended (its
# clean-up does not run when ctest's time limit kills it): a watcher out of
# the test's processes (a session of its own, whose parent has ended) waits
# for the test's shell, known by its number and its start (the system gives
# a number again), up to the longest a test may run; then it kills every
# process whose working directory lies in that folder, and with "remove" as
# $2 removes the folder.
guard_folder() {
    [ -z "$isolated" ] || return 0
    local folder
    folder=$(realpath -e -- "$1") || return 1
    (
        exec </dev/null >/dev/null 2>&1
        [ -z "${ports_lock:-}" ] || exec {ports_lock}<&-
        # shellcheck disable=SC2016 # expanded by the watcher's shell
        exec setsid -f bash -c 'source "$0"; watch_folder "$@"' "${BASH_SOURCE[0]}" "$$" "$(started "$$")" \
            "$folder" "${2:-}"
    )
}

# When the process $1 started (the 22nd field of its stat line, after its
# name, which may hold spaces and brackets); fails when it is gone.
started() {
    local line
    { read -r line < "/proc/$1/stat"; } 2>/dev/null || return 1
    line=${line##*) }
    # shellcheck disable=SC2086 # the fields, one a word
    set -- $line
    echo "${20}"
}

# The watcher of guard_folder: the test's shell $1, started at $2, and its
# folder $3 ($4 "remove" to remove it).
watch_folder() {
    local pids end=$((SECONDS + 1200))
    while [ "$(started "$1")" = "$2" ]; do
        [ "$SECONDS" -lt "$end" ] || return 0
        sleep 1
    done
    end=$((SECONDS + 60))
    while pids=$(working_in_folder "$3") && [ -n "$pids" ] && [ "$SECONDS" -lt "$end" ]; do
        # shellcheck disable=SC2086 # one process a word
        kill -KILL $pids 2>/dev/null || true
        sleep 0.2
    done
    [ "$4" != remove ] || rm -rf "$3"
}

# The processes whose working directory lies in the folder $1 (by its real
# path, as the system names working directories), one a line.
working_in_folder() {
    local pid cwd
    while IFS=$'\t' read -r pid cwd; do
        case $cwd in "$1" | "$1"/* | "$1 (deleted)") echo "${pid#/proc/}" ;; esac
    done < <(find /proc/[0-9]*/cwd -maxdepth 0 -printf '%h\t%l\n' 2>/dev/null)
}
