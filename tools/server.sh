#!/usr/bin/env bash
# Starts the private MariaDB server of run/ alone, as tools/run.sh does before
# it starts the program, but without installing, building or starting
# anything else: for the computer that holds it once it has started again
# (at boot, for example), so that the other workstations can work before
# anyone runs the program there. The server stays shared as the last run
# chose, listening on this computer's addresses of now; while this computer
# has none in the shared network (a lease that comes late at boot), on those
# it listened on last, so that it answers the other workstations there as
# soon as the address comes, with no other run.
#   server.sh          ends with 0 once the server answers (on the shared
#                      network too, while shared), 3 when it answers this
#                      computer alone because it listens on no address of
#                      this computer in the shared network (for now, when
#                      it listens on one to come) or because the file that
#                      keeps the share is damaged, 1 when it does not run
#                      or does not answer; within server_run_bound seconds
#                      (15 minutes) whatever happens
#   server.sh --stop   stops it; 0 once it is gone (or was not running),
#                      1 when it is still there after 150 s, a wait for
#                      another run of the tools included (the stop itself
#                      waits at most server_stop_bound seconds, 2 minutes)
# Run it as the user who set the server up (the owner of run/mysql).
set -euo pipefail
cd -P "$(dirname "$0")/.."
source tools/privateserver.sh
work="$PWD/run"

case ${1:-} in
"") set_deadline "$server_run_bound" ;;
--stop) set_deadline $((server_stop_bound + 30)) ;;
*)
    echo "usage: bash tools/server.sh [--stop]" >&2
    exit 2
    ;;
esac

if [ ! -d "$work" ]; then
    echo "There is no run/ folder: the first bash tools/run.sh sets the private server up. Nothing done." >&2
    exit 1
fi
hold_server_lock "$work" || exit 1
if [ "${1:-}" = --stop ]; then
    if ! server_running "$work/mysql"; then
        echo "The private server under run/mysql was not running."
        exit 0
    fi
    stop_private_server "$work/mysql" || exit 1
    echo "The private server under run/mysql is stopped."
    exit 0
fi
if [ ! -f "$work/config.cfg" ] || ! names_private_server "$work"; then
    echo "run/config.cfg does not name the private server under run/mysql (the first bash tools/run.sh sets" \
        "it up): nothing started." >&2
    exit 1
fi
prepare_private_server "$work" || exit 1
[ "$share_unreached" != yes ] || exit 3
