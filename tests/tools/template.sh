#!/usr/bin/env bash
# The private servers that the cases of the tools' tests start from, made
# once for the run (the ctest fixture tools_template) into TEMPLATE_DIR:
#  - installed/data: a server's data as the set-up tool makes them;
#  - first-run/run: the working directory as the tools' first run leaves it
#    (its server set up and stopped, its port recorded, the program's
#    account, run/config.cfg);
#  - shop/run: the same with the program's database as its first start
#    makes it, filled with text of several alphabets, quotes, tabs, line
#    ends, empty texts and decimals; shop/bak.sql, its backup made by the
#    dump of "Copia di sicurezza" (copia_di_prova) with the program's
#    account, and shop/checksums, each table's checksum then.
# Made in namespaces of its own where it can, so that its servers end with
# it, in its scratch folder, whose path is short whatever the checkout's (a
# private server's working directory has a bound, private_work_bound);
# then copied beside TEMPLATE_DIR and renamed to it once whole.
#   template.sh SOURCE_DIR COPIA_DI_PROVA TEMPLATE_DIR
set -eEuo pipefail
# shellcheck source=tests/tools/namespaces.sh
source "${0%/*}/namespaces.sh"
run_isolated "$@"
source="$1"
copia="$2"
template="$3"
# shellcheck source=tools/privateserver.sh
source "$source/tools/privateserver.sh"
# shellcheck source=tests/tools/cases.sh
source "${0%/*}/cases.sh"

dir=$(mktemp -d "$(data_base)/norvel template.XXXXXX")
made="$dir/made"
trap 'stop_private_server "$made/first-run/run/mysql" || true; stop_private_server "$made/shop/run/mysql" || true
    rm -rf "$dir"' EXIT
trap 'echo "FAIL: line $LINENO: \"$BASH_COMMAND\" ended with $?" >&2; tail -n 20 "$made"/*/run/mysql/error.log >&2' ERR
rm -rf "$template.new" "$template"
mkdir -p "$made/installed"
# Without namespaces, its servers start on ports of its own, and end with
# it however it ends.
if [ -z "$isolated" ]; then
    take_ports
    private_server_first_port=$case_ports
    guard_folder "$made"
fi

install_private_server "$made/installed" || { cat "$made/installed/install.log" >&2; exit 1; }
install_from_template "$made"
prepare_private_server "$made/first-run/run" >/dev/null
stop_private_server "$made/first-run/run/mysql"

# The shop's data, as the program's account writes them.
work="$made/shop/run"
mkdir "$made/shop"
cp -a "$made/first-run/run" "$work"
prepare_private_server "$work" >/dev/null
program_in "$work" -e "CREATE DATABASE norvel CHARACTER SET utf8mb4"
iconv -f latin1 -t utf8 "$source/share/query/resetDB.sql" | program_in "$work" norvel
program_in "$work" norvel <<'SQL'
INSERT INTO aziende (aziendaID, nome, citta) VALUES (1, 'Calzature Rossi', 'Forlì');
INSERT INTO clienti (nome, citta, note) VALUES ('Ξενοφών Παπαδόπουλος', 'Αθήνα', 'Ελληνικά'),
    ('Сергей Иванов', 'Москва', 'кириллица'), ('山田太郎', '東京', '日本語 👞'),
    ('Zoë Ñúñez', 'Forlì', 'a tab\there, a line\nend, a \\ and ''quotes''');
INSERT INTO articoli (codice, descrizione, prezzo, prezzo_pub, prezzo_lis, sconto, iva, misura, data)
    VALUES ('0000001', 'Décolleté «vernice»', 49.90, 89.00, 89.00, 0.00, 22, '38', '2025-03-01'),
    ('0000002', 'Stivale d''inverno', 120.35, 199.99, 199.99, 12.50, 22, '41', '2025-10-15'),
    ('0000003', 'Сапоги', 0.01, 0.05, 0.05, 99.99, 4, '36', '2025-12-31');
INSERT INTO scadenze (scadenzaID, descrizione, note, somma) VALUES (1, 'Affitto', '', 12.34),
    (2, '', 'una nota', 0.00), (3, 'שלום עולם', 'ancora\ttab', -0.01);
SQL
"$copia" "$work/config.cfg" "$made/shop/bak.sql" >"$dir/out" 2>"$dir/err" || {
    cat "$dir/out" "$dir/err" >&2
    exit 1
}
checksums norvel "$work/mysql" > "$made/shop/checksums"
[ "$(grep -c . "$made/shop/checksums")" -eq 22 ] || { echo "FAIL: the tables: $(cat "$made/shop/checksums")" >&2; exit 1; }
stop_private_server "$work/mysql"
rm -f "$dir"/program.*.cnf

touch "$made/made"
cp -a --sparse=always "$made" "$template.new"
mv -T "$template.new" "$template"
echo "PASS"
