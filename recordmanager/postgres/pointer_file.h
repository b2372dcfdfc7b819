#ifndef PF_RECORDMANAGER_POSTGRES_POINTER_FILE_H_
#define PF_RECORDMANAGER_POSTGRES_POINTER_FILE_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "recordmanager/status.h"

namespace pf::recordmanager::postgres {

// A record file kept on a PostgreSQL server is named in the suite's
// directory by a small text file in its place (HISTORY.DAT, PORT.DAT):
//
//   PFSUITE-POSTGRES 1
//   service=office
//   table=history
//
// The first line is the signature. Each line after it is `keyword=value`:
// `table` names the table (required), every other keyword is one of
// libpq's connection keywords (kConnectionKeywords). Blank lines and lines
// that begin with # are left alone. The file never holds a password: a
// `password` keyword is refused, and so is a database name that is a URI
// or a connection string. Passwords come from libpq's own places only: the
// service file, the password file, the PG* environment.
inline constexpr std::string_view kPointerSignature = "PFSUITE-POSTGRES 1";
// A pointer file is read whole or not at all; a longer one is refused.
inline constexpr std::size_t kPointerFileLimit = 4096;
// The longest table name: the table's own name and "<name>_layout" both
// fit PostgreSQL's 63 bytes.
inline constexpr std::size_t kTableNameLimit = 56;

// The connection keywords a pointer file may give.
inline constexpr std::string_view kConnectionKeywords[] = {
    "service",
    "host",
    "hostaddr",
    "port",
    "dbname",
    "user",
    "sslmode",
    "sslrootcert",
    "sslcert",
    "sslkey",
    "sslcrl",
    "sslcrldir",
    "sslsni",
    "gssencmode",
    "krbsrvname",
    "channel_binding",
    "connect_timeout",
    "application_name",
    "target_session_attrs",
    "keepalives",
    "keepalives_idle",
    "keepalives_interval",
    "keepalives_count",
    "tcp_user_timeout",
};

struct PointerFile {
  // libpq keywords and values, in the file's order.
  std::vector<std::pair<std::string, std::string>> connection;
  std::string table;

  // The value of `keyword`, or empty.
  std::string value(std::string_view keyword) const;
  // Where the records are, for messages: the server (service, host and
  // port, database) and the table. Holds nothing secret.
  std::string description() const;
};

// True when `firstBytes` begin with the signature line.
bool isPointerFile(std::string_view firstBytes);

// True when `name` is a table name we use: a lower-case letter or an
// underscore, then up to kTableNameLimit - 1 lower-case letters, digits
// and underscores.
bool isTableName(std::string_view name);

// `name` quoted as an SQL identifier. REQUIRES: isTableName(name), or a
// name made of one by adding plain characters.
std::string quotedIdentifier(std::string_view name);

// Reads the text of a pointer file. False with `error` set ("line 3: ...")
// when it is not one we can use.
bool parsePointerFile(std::string_view text, PointerFile& pointer, std::string& error);

// Reads the pointer file `path` (at most kPointerFileLimit bytes). False
// with `status` (kNotRecordFile for a file we cannot use, else the
// status of the failed read) and `error` set.
bool readPointerFile(const std::string& path, PointerFile& pointer, Status& status,
                     std::string& error);

}  // namespace pf::recordmanager::postgres

#endif  // PF_RECORDMANAGER_POSTGRES_POINTER_FILE_H_
