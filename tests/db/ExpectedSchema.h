#pragma once

// The tables of a Norvel! database with their columns in table order, as the
// program relies on them: inserts give every column by position and readers
// take SELECT * results by index. A test compares the columns of a database
// made by query/resetDB.sql with this list.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace ExpectedSchema {

using Columns = std::vector<std::string>;
using Table = std::pair<std::string, Columns>;

// The 22 tables; the first column of each is its integer auto-increment key,
// but in `esiti` and `esiti_blocchi`, the records of the writes whose answer
// may be lost, keyed by the write's token.
inline const std::vector<Table> tables = {
    {"db", {"dbID", "norvel", "ver"}},
    {"pref_varie",
     {"prefID", "password", "riservato", "mysql_path", "data_path", "db_path", "back_path", "usepreview"}},
    {"cap", {"capID", "citta", "cap", "provincia"}},
    {"aziende",
     {"aziendaID", "nome", "indirizzo", "cap", "citta", "provincia", "nazione", "tel", "fax", "cell", "piva", "cf",
      "email", "sitoweb", "data", "ora", "ts"}},
    {"clienti",
     {"clienteID", "nome", "indirizzo", "cap", "citta", "provincia", "nazione", "tel", "fax", "cell", "piva", "cf",
      "email", "sitoweb", "note", "data", "ora", "ts"}},
    {"fornitori", {"fornitoreID", "nome", "etichetta", "indirizzo", "cap",  "citta", "provincia", "nazione",
                   "tel",         "fax",  "cell",      "piva",      "cf",   "banca", "abi",       "cab",
                   "cin",         "cc",   "email",     "sitoweb",   "data", "ora",   "ts"}},
    {"indirizzi_reso",
     {"indir_resoID", "fornitoreID", "nome", "indirizzo", "cap", "citta", "provincia", "nazione", "tel", "fax", "cell",
      "email", "data", "ora", "ts"}},
    {"servizi", {"servizioID", "articolo", "descrizione", "prezzo", "iva", "note", "data", "ora", "ts"}},
    {"tipi_articolo",
     {"tipo_articoloID",
      "descrizione",
      "_1",
      "_1m",
      "_2",
      "_2m",
      "_3",
      "_3m",
      "_4",
      "_4m",
      "_5",
      "_5m",
      "_6",
      "_6m",
      "_7",
      "_7m",
      "_8",
      "_8m",
      "_9",
      "_9m",
      "_10",
      "_10m",
      "_11",
      "_11m",
      "_12",
      "_12m",
      "_13",
      "_13m",
      "_14",
      "_14m",
      "_15",
      "_15m",
      "_16",
      "_16m",
      "_17",
      "_17m",
      "_18",
      "_18m",
      "_19",
      "_19m",
      "_20",
      "_20m",
      "_21",
      "_21m",
      "_22",
      "_22m",
      "_23",
      "_23m",
      "_24",
      "_24m",
      "_25",
      "_25m",
      "_26",
      "_26m",
      "_27",
      "_27m",
      "_28",
      "_28m",
      "_29",
      "_29m",
      "_30",
      "_30m",
      "_31",
      "_31m",
      "_32",
      "_33",
      "_34",
      "_34m",
      "_35",
      "_35m",
      "_36",
      "_36m",
      "_37",
      "_37m",
      "_38",
      "_38m",
      "_39",
      "_39m",
      "_40",
      "_40m",
      "_41",
      "_41m",
      "_42",
      "_42m",
      "_43",
      "_43m",
      "_44",
      "_44m",
      "_45",
      "_45m",
      "_46",
      "_46m",
      "_47",
      "_47m",
      "_48",
      "_49",
      "_50",
      "_XXXS",
      "_XXS",
      "_XS",
      "_S",
      "_M",
      "_L",
      "_XL",
      "_XXL",
      "_XXXL",
      "_QTA",
      "colore",
      "fondo",
      "tacco",
      "stagione",
      "iva",
      "sconto",
      "data",
      "ora",
      "ts"}},
    {"colori", {"coloreID", "codice", "descrizione", "etichetta", "deflt", "data", "ora", "ts"}},
    {"fondi", {"fondoID", "codice", "descrizione", "etichetta", "deflt", "data", "ora", "ts"}},
    {"tacchi", {"taccoID", "codice", "descrizione", "etichetta", "deflt", "data", "ora", "ts"}},
    {"stagioni", {"stagioneID", "codice", "descrizione", "etichetta", "deflt", "data", "ora", "ts"}},
    {"articoli", {"articoloID", "fornitoreID", "clienteID", "tipo_articoloID", "bollaID",    "fatturaID",  "codice",
                  "riservato",  "descrizione", "coloreID",  "colore",          "fondoID",    "fondo",      "taccoID",
                  "tacco",      "stagioneID",  "stagione",  "prezzo",          "prezzo_pub", "prezzo_lis", "iva",
                  "sconto",     "misura",      "stato",     "bolla",           "fatturato",  "data_sr",    "ora_sr",
                  "ts_sr",      "data_fat",    "ora_fat",   "ts_fat",          "data",       "ora",        "ts"}},
    {"fatture",
     {"fatturaID", "clienteID", "tipologia", "scontrino", "note", "data_fattura", "ora_fattura", "ts_fattura", "numero",
      "anno", "data", "ora", "ts"}},
    {"fatture_elementi_extra",
     {"elementoID", "fatturaID", "clienteID", "articolo", "descrizione", "quantita", "prezzo", "iva", "da_cancellare",
      "data", "ora", "ts"}},
    {"bolle", {"bollaID",  "fornitoreID", "indir_resoID", "causale",  "mezzo",    "aspetto", "colli",      "peso_kg",
               "porto",    "riservato",   "vettore1",     "vettore2", "vettore3", "note",    "data_bolla", "ora_bolla",
               "ts_bolla", "numero",      "anno",         "data",     "ora",      "ts"}},
    {"scadenze",
     {"scadenzaID", "fornitoreID", "descrizione", "note", "stato", "somma", "data_scadenza", "ora_scadenza",
      "ts_scadenza", "data", "ora", "ts"}},
    {"pref_stampante_in",
     {"prefID", "m_destro", "m_alto", "r_oriz", "m_sinistro", "m_basso", "r_vert", "num_r", "num_c", "title_cli",
      "title_for"}},
    {"pref_stampante_et",
     {"prefID", "m_destro", "m_alto", "r_oriz", "m_sinistro", "m_basso", "r_vert", "num_r", "num_c", "riservato",
      "bcodesmall", "bcodealt", "campi_vis"}},
    {"esiti", {"gettone", "tabella", "chiave", "quando"}},
    {"esiti_blocchi", {"gettone", "tabella", "chiave", "quando"}},
};

// The columns of one table, or nullptr for a table that is not listed.
inline const Columns* columnsOf(const std::string& table)
{
    for (const Table& t : tables) {
        if (t.first == table)
            return &t.second;
    }
    return nullptr;
}

// Position of a column in its table, or -1.
inline int position(const std::string& table, const std::string& column)
{
    if (const Columns* columns = columnsOf(table)) {
        for (std::size_t i = 0; i < columns->size(); ++i) {
            if ((*columns)[i] == column)
                return static_cast<int>(i);
        }
    }
    return -1;
}

// These tables also carry, after their columns, the invisible column
// `esito` varchar(32) NOT NULL DEFAULT '': the token of the last write whose
// outcome the program may have to look up. Invisible, it is neither in
// SELECT * nor among the columns an insert gives by position.
inline const std::vector<std::string> tokenTables = {"articoli",  "aziende",        "bolle",    "clienti", "fatture",
                                                     "fornitori", "indirizzi_reso", "scadenze", "servizi"};

} // namespace ExpectedSchema
