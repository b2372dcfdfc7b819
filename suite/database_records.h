#ifndef PF_SUITE_DATABASE_RECORDS_H_
#define PF_SUITE_DATABASE_RECORDS_H_

#include <chrono>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "recordmanager/record_layout.h"

namespace pf::suite {

// A suite may keep the records of PORT.DAT and HISTORY.DAT in tables on a
// database server, each data file then a small text file that names its
// table (doc/record-files.md). A backup holds such records as record files
// of our own, so that a backup is a plain set of files wherever the suite
// keeps its records; a restore puts them back into the tables.

// The longest data file that may name a table.
std::size_t tableNameFileLimit();

// Whether a data file whose bytes begin with `firstBytes` names a table
// instead of holding records.
bool namesTable(std::string_view firstBytes);

// Where the records named by the data file `text` are, for the user:
// "table history on the PostgreSQL server (service office)". Names no
// password (the file holds none). Empty when `text` does not name a
// table that can be used.
std::string tablePlace(std::string_view text);

// tablePlace of the data file at the host path `hostPath`, read at most
// tableNameFileLimit() bytes; empty when it names no table.
std::string tablePlaceOfFile(const std::string& hostPath);

// The bytes of a record file of our own that holds the records of the
// table the data file `text` names, all read in one state of the table,
// in the order of key 0 (records of equal key 0 in the order they were
// added). The file is made in a new private directory under the host's
// temporary directory and removed again. False with `error` set (naming
// the table and the server) when the table cannot be read whole.
bool recordFileOfTable(std::string_view text, const recordmanager::RecordLayout& layout,
                       std::string& bytes, std::string& error);

// Runs `work` while no writer of any table that the data files
// `tableFiles` name is between its first change and its commit, so that
// what `work` reads of the tables is one state of them all, never half of
// a restore or of an import. Writers of a table take turns by a lock on
// the server (see the engine's writer); this takes each table's, on one
// connection per server, in the order of the tables' names, as a restore
// does, so that the two never wait for each other, and holds them until
// `work` returns. Waits at most `wait` for each; `busy` then says that a
// writer kept it. False with `error` set when a lock cannot be had
// (`error` empty when busy) or `work` fails (it sets `error`).
bool whileWritersWait(std::span<const std::string> tableFiles, std::chrono::milliseconds wait,
                      bool& busy, std::string& error, const std::function<bool()>& work);

// One table a restore refills: the text of the data file that names it,
// the layout of its records, and the host path of the record file whose
// records it is to hold.
struct TableRefill {
  std::string tableFile;
  recordmanager::RecordLayout layout;
  std::string hostPath;
};

// Replaces the records of each table by those of its record file, all
// tables or none: one transaction on one connection, which takes each
// table's writers' lock (writers of a table take turns) and creates a
// table that is missing. Readers see the old records until the commit.
// Every table must be on one server (the same connection settings);
// otherwise nothing is changed and `error` says so. Waits at most `wait`
// for a writer of each table to finish, as whileWritersWait does, `busy`
// then set and `error` empty. False with `error` set on any failure, the
// tables then as they were (a connection lost during the commit itself
// leaves it to the server).
bool refillTables(std::span<const TableRefill> tables, std::chrono::milliseconds wait, bool& busy,
                  std::string& error);

}  // namespace pf::suite

#endif  // PF_SUITE_DATABASE_RECORDS_H_
