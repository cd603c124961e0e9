#!/usr/bin/env python3
"""Compares two general query logs written by tools/querylog.sh.

For every test (program, test function, n-th database of that function) it
compares the statements the server received, in order, leaving out what a
new connection sends by itself, and counts the connections opened. Prints
the tests whose statements differ (with a diff) and the connection totals.

    tools/querylog-compare.py BEFORE.log AFTER.log [--ignore REGEX ...]
"""
import argparse
import collections
import difflib
import re

COMANDI = ("Connect|Quit|Query|Init DB|Field List|Statistics|Ping|Kill|Prepare|Execute|Close stmt|Reset stmt|"
           "Change user|Processlist|Set option|Fetch|Long Data|Reset connection|Refresh|Shutdown|Debug")
RIGA = re.compile(r"^(?:\d{6}\s+\d{1,2}:\d{2}:\d{2})?\s+(\d+)\s(" + COMANDI + r")\t?(.*)$")
DB = re.compile(r"\bt\d+_(\d+)_([A-Za-z0-9_]+)")
PER_CONNESSIONE = re.compile(r"^SET SESSION (sql_mode|lock_wait_timeout|innodb_lock_wait_timeout)\b")


def voci(percorso):
    """(id, command, text) of every entry, continuation lines joined."""
    ultima = None
    with open(percorso, encoding="utf-8", errors="replace") as f:
        for riga in f:
            riga = riga.rstrip("\n")
            m = RIGA.match(riga)
            if m:
                if ultima:
                    yield ultima
                ultima = [int(m.group(1)), m.group(2), m.group(3)]
            elif ultima:
                ultima[2] += "\n" + riga
    if ultima:
        yield ultima


def normalizza(testo):
    testo = DB.sub(lambda m: "tDB_" + m.group(2), testo)
    testo = re.sub(r"\b1[6-9]\d{8}\b", "<ts>", testo)
    testo = re.sub(r"\b\d{2}:\d{2}:\d{2}\b", "<ora>", testo)
    testo = re.sub(r"\b(KILL(?: CONNECTION)?) \d+", r"\1 <id>", testo)
    testo = re.sub(r"/tmp/[A-Za-z_.]+-[A-Za-z0-9]{6}", "<tmp>", testo)
    testo = re.sub(r"pbkdf2-sha256\$\d+\$[^$']+\$[^$']+", "<hash>", testo)
    testo = re.sub(r"\b([a-z]+_?)\d{3,}\b", r"\1<pid>", testo)
    return testo


def leggi(percorso, ignora):
    """{test: [statements]} and {test: connections} of one log."""
    istruzioni = collections.defaultdict(list)
    connessioni = collections.Counter()
    programma = "-"
    chiave_di = {}  # connection id -> test key
    occorrenze = collections.Counter()
    db_chiave = {}  # database name -> test key
    for cid, comando, testo in voci(percorso):
        m = re.match(r"SELECT 'querylog: (.*)'", testo)
        if m:
            programma = m.group(1)
            db_chiave.clear()
            occorrenze.clear()
            continue

        def chiave_db(nome):
            if nome not in db_chiave:
                funzione = DB.match(nome).group(2)
                occorrenze[funzione] += 1
                db_chiave[nome] = "%s %s #%d" % (programma, funzione, occorrenze[funzione])
            return db_chiave[nome]

        if comando == "Connect":
            m = DB.search(testo.split(" on ")[-1]) if " on " in testo else None
            chiave_di[cid] = chiave_db(m.group(0)) if m else None
            if chiave_di[cid]:
                connessioni[chiave_di[cid]] += 1
            continue
        if comando != "Query" or PER_CONNESSIONE.match(testo):
            continue
        chiave = chiave_di.get(cid)
        if chiave is None:
            m = DB.search(testo)
            chiave = chiave_db(m.group(0)) if m else "%s (server)" % programma
        if any(re.search(r, testo) for r in ignora):
            continue
        istruzioni[chiave].append(normalizza(testo))
    return istruzioni, connessioni


def main():
    p = argparse.ArgumentParser()
    p.add_argument("prima")
    p.add_argument("dopo")
    p.add_argument("--ignore", action="append", default=[], help="leave out statements matching this")
    a = p.parse_args()
    prima, conn_prima = leggi(a.prima, a.ignore)
    dopo, conn_dopo = leggi(a.dopo, a.ignore)
    comuni = sorted(set(prima) & set(dopo))
    diversi = 0
    for chiave in comuni:
        if prima[chiave] != dopo[chiave]:
            diversi += 1
            print("== %s" % chiave)
            for r in difflib.unified_diff(prima[chiave], dopo[chiave], "before", "after", lineterm="", n=2):
                print(r)
    solo = sorted(set(prima) ^ set(dopo))
    print("tests in both logs: %d, with different statements: %d; only in one log: %d" %
          (len(comuni), diversi, len(solo)))
    print("statements compared: %d before, %d after" %
          (sum(len(prima[k]) for k in comuni), sum(len(dopo[k]) for k in comuni)))
    print("connections opened by those tests: %d before, %d after" %
          (sum(conn_prima[k] for k in comuni), sum(conn_dopo[k] for k in comuni)))


if __name__ == "__main__":
    main()
