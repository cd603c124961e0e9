#!/usr/bin/env bash
# Runs of tools/run.sh cut short, as by a power cut, at any point: the next
# run serves the shop.
#  - a first run cut once the server's data were made, once the server
#    started, once the settings file was written; a lost settings file is
#    said, nothing made over it;
#  - a run cut at each point of a move of the server to another port, the
#    server left running or gone with it.
#   tst_servercuts.sh SOURCE_DIR
set -eEuo pipefail
# shellcheck source=tests/tools/privatecases.sh
source "$(dirname "$0")/privatecases.sh"
run_isolated "$@"
begin_test

# A first run cut short once the server's data were made: the next run
# finishes the set-up. The settings file of a set-up server lost: a run
# says so and makes no other account or settings file.
cut="$dir/cut short"
install_private_server "$cut/mysql" || fail "cut short: no data made"
out=$(prepare_private_server "$cut") || fail "cut short: the next run failed"
names_private_server "$cut" || fail "cut short: the settings file does not name the server: $(cat "$cut/config.cfg")"
grep -qF "answers this computer alone" <<< "$out" || fail "cut short: said $out"
mv "$cut/config.cfg" "$dir/cut.cfg"
rc=0
prepare_private_server "$cut" >/dev/null 2>"$dir/err" || rc=$?
[ "$rc" -ne 0 ] || fail "settings file lost: the run went on"
grep -qF "run/config.cfg is gone" "$dir/err" || fail "settings file lost: said $(cat "$dir/err")"
[ ! -e "$cut/config.cfg" ] || fail "settings file lost: a new one written"
mv "$dir/cut.cfg" "$cut/config.cfg"
prepare_private_server "$cut" >/dev/null || fail "settings file put back: the run failed"
stop_private_server "$cut/mysql" || fail "cut short: the server did not stop"
echo "a set-up cut short is finished by the next run; a settings file lost is said"

prepare_private_server "$work" >/dev/null || fail "first run"

# A first run cut at any point after its server started.
fresh="$dir/cut run"
while read -r at nth server; do
    stop_private_server "$fresh/mysql" || fail "first run cut: the server before did not stop"
    rm -rf "$fresh"
    cut_run "$fresh" "$at" "$nth" "$server"
    [ ! -f "$fresh/config.cfg" ] || [ "$at" = create_account ] || fail "first run cut at $at: a settings file"
    served_after "$fresh" "first run cut at $at $nth, the server $server"
done <<'CUTS'
record_port 1 running
record_port 1 gone
write_config 1 running
create_account 1 running
create_account 1 gone
CUTS
stop_private_server "$fresh/mysql" || fail "first run cut: the server did not stop"
echo "a first run cut at any point: the next run serves the shop"

# A run cut while it moves the server to another port: its port taken while
# it was stopped, the server starts on the next one.
while read -r at nth server; do
    stop_private_server "$work/mysql" || fail "port moved: the server did not stop"
    standin=
    take_port "$(recorded_port "$work/mysql")" listen || fail "port moved: the port cannot be taken"
    cut_run "$work" "$at" "$nth" "$server"
    served_after "$work" "port moved, run cut at $at $nth, the server $server"
    release_port
done <<'CUTS'
record_port 1 running
write_file 1 running
set_config_port 1 running
set_config_port 1 gone
write_file 2 running
write_file 2 gone
CUTS
echo "a run cut while the port moves: the next run serves the shop on the port it has"
echo "PASS"
