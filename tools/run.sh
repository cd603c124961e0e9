#!/usr/bin/env bash
# Installs what is missing, builds, installs the program into run/ as
# `cmake --install` does for another workstation (the program, its libraries
# and its runtime files) and starts it there, its working directory. When
# run/config.cfg does not exist yet, a private MariaDB server is set up under
# run/mysql, bound to 127.0.0.1, with an account of its own whose generated
# password goes into config.cfg. A shop with its own server writes
# run/config.cfg (or edits it) instead: a file naming any other server than
# the private one is never changed, and the private server is left alone.
#   run.sh [--share NETWORK | --share off] [program's arguments]
# --share NETWORK (IPv4 address/prefix, e.g. 192.168.1.0/24) opens the private
# server to the other workstations of that network, from this run on, and
# --share off closes it again (see prepare_private_server). A network that
# is no network of computers, or in which this computer has no address, is
# refused before anything is built, started or stopped. Each run says how
# the private server answers; tools/server.sh starts it alone. What the run
# does with the server ends within server_run_bound seconds (15 minutes),
# a wait for another run of the tools included, or the run ends with a
# message and a status that is not 0, the program not started.
set -euo pipefail
cd -P "$(dirname "$0")/.."
top=$PWD
work="$top/run"
source tools/privateserver.sh

share=
args=()
while [ $# -gt 0 ]; do
    case $1 in
    --share | --share=*)
        if [ "$1" = --share ]; then
            [ $# -ge 2 ] || { echo "--share needs a network (e.g. 192.168.1.0/24) or 'off'." >&2; exit 2; }
            share=$2
            shift
        else
            share=${1#--share=}
        fi
        [ "$share" = off ] || share=$(share_network "$share") || exit 2
        ;;
    *) args+=("$1") ;;
    esac
    shift
done

# A working directory too long for a private server is refused before
# anything is installed or built, unless run/config.cfg names a shop's own.
if [ ! -f "$work/config.cfg" ] || names_private_server "$work"; then
    private_work_fits "$work" || exit 1
fi
bash tools/deps.sh
# Before anything is built or stopped (deps.sh brings the tool that lists
# this computer's addresses).
case $share in "" | off) ;; *) network_here "$share" || exit 2 ;; esac
bash tools/build.sh norvel

# documenti/ takes the PDF files printed when no printer is installed.
mkdir -p "$work" "$work/documenti"
cmake --install build --prefix "$work" >/dev/null

set_deadline "$server_run_bound"
hold_server_lock "$work"
prepare_private_server "$work" "$share"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "Norvel! needs a graphical session: no DISPLAY or WAYLAND_DISPLAY is set." >&2
    if names_private_server "$work"; then
        echo "The working directory $work and its private server are ready." >&2
    else
        echo "The working directory $work is ready." >&2
    fi
    exit 1
fi

cd "$work"
exec ./norvel "${args[@]}" 9>&-
