#!/usr/bin/env bash
# Runs every test program of a build, one after the other, against a private
# server that writes the general query log, and keeps the log:
#   tools/querylog.sh BUILD_DIR LOG_FILE
# Two such logs (say, before and after a change to how connections are
# opened) are compared with tools/querylog-compare.py.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:?build folder}")
log=$(realpath -m "${2:?log file}")
state=$(mktemp -d)
trap 'bash tests/support/testserver.sh stop "$state"; rm -rf "$state"' EXIT
bash tests/support/testserver.sh start "$state"
home=$(cat "$state/home")
rm -f "$log"
mariadb --no-defaults --socket="$home/sock" -uroot \
    -e "SET GLOBAL general_log_file='$log'; SET GLOBAL general_log=1;"
marca() {
    mariadb --no-defaults --socket="$home/sock" -uroot -e "SELECT 'querylog: $1'" >/dev/null
}
esito=0
for programma in $(find "$build/tests" -maxdepth 2 -type f -name 'tst_*' -perm -u+x | sort); do
    nome=$(basename "$programma")
    marca "$nome"
    (cd "$(dirname "$programma")" && NORVEL_TEST_SERVER="$state" QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 \
        timeout 300 "$programma" >"$state/$nome.out" 2>&1) || { echo "$nome failed" >&2; esito=1; }
done
marca "end"
mariadb --no-defaults --socket="$home/sock" -uroot -e "SET GLOBAL general_log=0;"
exit "$esito"
