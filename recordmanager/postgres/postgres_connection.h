#ifndef PF_RECORDMANAGER_POSTGRES_POSTGRES_CONNECTION_H_
#define PF_RECORDMANAGER_POSTGRES_POSTGRES_CONNECTION_H_

#include <libpq-fe.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "recordmanager/postgres/pointer_file.h"
#include "recordmanager/record_layout.h"
#include "recordmanager/status.h"

namespace pf::recordmanager::postgres {

struct ConnectionCloser {
  void operator()(PGconn* connection) const { PQfinish(connection); }
};
using Connection = std::unique_ptr<PGconn, ConnectionCloser>;

struct ResultClearer {
  void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultClearer>;

// Connects to the server `pointer` names, with libpq's own sources of
// credentials and its defaults (and, unless the file gives them, a
// connect_timeout of 10 s and TCP keepalives that give up on a silent
// server after a minute). The server's notices are dropped rather than printed over
// the programs' screens. Null with `error` set (naming the server, never
// a password) when no connection is made.
Connection connect(const PointerFile& pointer, std::string& error);

// A sentence for a failure of the server `pointer` names: `what` and
// libpq's message, one line.
std::string serverError(PGconn* connection, const PointerFile& pointer, std::string_view what);

// Runs one statement without parameters; true when it gives `expected`.
bool run(PGconn* connection, const std::string& sql, ExecStatusType expected = PGRES_COMMAND_OK);

// The tables of a record file named `table` (see doc/record-files.md):
//   <table>_layout(record_type, record_length)   one row
//   <table>(id, data, key<N> for each stored key N)
// key<N> holds the sort form of key N (encodeKey); keys with the same
// segments share the lowest one's column (RecordLayout::storageKey). id
// counts the records in the order they were added; each key column has
// a unique index <table>_key<N> on (key<N>, id), so equal keys come in
// that order and a read resumes after (key<N>, id) without skipping any.
// A table whose id is a primary key as well reads alike. The layout is
// one of the suite's record types, by name.
std::string layoutTableName(std::string_view table);
std::string keyColumnName(int number);
// The layout of the record type `recordType` (HistoryRecord,
// PositionRecord), or none.
std::optional<RecordLayout> knownLayout(std::string_view recordType);
// The statements that create the tables for `layout`, the record table
// without its indexes, and those that then add them (a table filled first
// and indexed after is made several times faster).
// REQUIRES: isTableName(table).
std::string createTablesSql(std::string_view table, const RecordLayout& layout);
std::string createIndexesSql(std::string_view table, const RecordLayout& layout);

// Reads the layout of the record file `table` from its layout table and
// checks that the record table has its columns. kNotRecordFile with
// `problem` set when the tables are not a record file's; kIoError when
// the server failed.
Status loadLayout(PGconn* connection, const PointerFile& pointer, RecordLayout& layout,
                  std::string& problem);

// In the transaction open on `connection`: when the tables of `pointer`
// are there, checks that they hold records of `layout` (`made` false);
// when not, creates them, the record table not yet indexed (`made` true).
// False with `error` a sentence naming the table and the server.
bool findOrMakeTables(PGconn* connection, const PointerFile& pointer, const RecordLayout& layout,
                      bool& made, std::string& error);

}  // namespace pf::recordmanager::postgres

#endif  // PF_RECORDMANAGER_POSTGRES_POSTGRES_CONNECTION_H_
