#!/usr/bin/env bash
# Starts the private MariaDB server of run/ alone, as tools/run.sh does before
# it starts the program, but without installing, building or starting
# anything else: for the computer that holds it once it has started again
# (at boot, for example), so that the other workstations can work before
# anyone runs the program there. The server stays shared as the last run
# chose, listening on this computer's addresses of now.
#   server.sh          ends with 0 once the server answers (on the shared
#                      network too, while shared), 3 when it answers this
#                      computer alone because this computer has no address
#                      in the shared network yet, 1 when it does not run
#   server.sh --stop   stops it; 0 once it is gone (or was not running)
# Run it as the user who set the server up (the owner of run/mysql).
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/privateserver.sh
work="$(pwd)/run"

case ${1:-} in
"") ;;
--stop)
    stop_private_server "$work/mysql"
    echo "The private server under run/mysql is not running."
    exit 0
    ;;
*)
    echo "usage: bash tools/server.sh [--stop]" >&2
    exit 2
    ;;
esac

if [ ! -f "$work/config.cfg" ] || ! names_private_server "$work"; then
    echo "run/config.cfg does not name the private server under run/mysql (the first bash tools/run.sh sets" \
        "it up): nothing started." >&2
    exit 1
fi
prepare_private_server "$work" || exit 1
net=$(shared_network "$work/mysql") || exit 0
[ -n "$(addresses_in "$net")" ] || exit 3
