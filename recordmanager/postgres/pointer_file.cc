/*
 * Reads a pointer file: a signature line, then keyword=value lines naming a PostgreSQL table and
 * how to reach its server. parsePointerFile checks each line with settingProblem and keeps the
 * table apart from the connection keywords. It refuses password keywords, unknown or repeated
 * keywords and a missing table. readPointerFile feeds it the start of the file, and error texts
 * never quote a value.
 */
#include "recordmanager/postgres/pointer_file.h"

#include <algorithm>

#include "recordmanager/status_from_errno.h"

namespace pf::recordmanager::postgres {

namespace {

// The longest value of a keyword; host lists and certificate paths fit.
constexpr std::size_t kValueLimit = 1024;

bool isPlainText(std::string_view text) {
  // Bytes below 20h and 7Fh are refused, tab among them; bytes from 80h up pass, so UTF-8 text is
  // allowed.
  return std::all_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x20 && byte != 0x7f;
  });
}

std::string_view trimmed(std::string_view text) {
  // Carriage returns are stripped only at the end, so lines ending in CR LF parse like plain ones.
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
    text.remove_suffix(1);
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  return text;
}

bool isConnectionKeyword(std::string_view keyword) {
  return std::find(std::begin(kConnectionKeywords), std::end(kConnectionKeywords), keyword) !=
         std::end(kConnectionKeywords);
}

// A value that libpq could read as more than one setting, a password
// among them: a URI or a connection string where a name belongs.
bool looksLikeConnectionString(std::string_view value) {
  return value.find('=') != std::string_view::npos || value.starts_with("postgresql:") ||
         value.starts_with("postgres:");
}

// Checks one keyword and its value; empty when they are usable.
std::string settingProblem(std::string_view keyword, std::string_view value) {
  // Checked before the keyword list, so a password line gets this message even with an empty
  // value.
  if (keyword == "password" || keyword == "sslpassword" || keyword == "passfile")
    return "a pointer file holds no password: give it in the service file, the password file "
           "or the PG* environment";
  if (keyword != "table" && !isConnectionKeyword(keyword)) return "unknown keyword";
  if (value.empty()) return "the value is empty";
  if (value.size() > kValueLimit) return "the value is too long";
  if (!isPlainText(value)) return "the value holds a control character";
  // E.g. "orders_2" passes, while "2orders" or "Orders" does not.
  if (keyword == "table" && !isTableName(value))
    return "a table name is a lower-case letter or _, then up to " +
           std::to_string(kTableNameLimit - 1) + " lower-case letters, digits and _";
  if ((keyword == "dbname" || keyword == "service" || keyword == "host" || keyword == "user") &&
      looksLikeConnectionString(value))
    return "a name here is a name, not a connection string or URI";
  return {};
}

}  // namespace

std::string PointerFile::value(std::string_view keyword) const {
  // The first match wins. A parsed pointer holds each keyword once and never an empty value, so an
  // empty result means absent.
  for (const auto& [name, value] : connection) {
    if (name == keyword) return value;
  }
  return {};
}

std::string PointerFile::description() const {
  std::string server;
  if (std::string service = value("service"); !service.empty()) server = "service " + service;
  std::string host = value("host");
  if (host.empty()) host = value("hostaddr");
  if (!host.empty()) server += (server.empty() ? "" : ", ") + ("host " + host);
  if (std::string port = value("port"); !port.empty())
    server += (server.empty() ? "" : ", ") + ("port " + port);
  if (std::string dbname = value("dbname"); !dbname.empty())
    server += (server.empty() ? "" : ", ") + ("database " + dbname);
  // E.g. service x and dbname d give "table t on the PostgreSQL server (service x, database d)".
  if (server.empty()) server = "as the PG* environment says";
  return "table " + table + " on the PostgreSQL server (" + server + ")";
}

bool isPointerFile(std::string_view firstBytes) {
  if (!firstBytes.starts_with(kPointerSignature)) return false;
  std::string_view rest = firstBytes.substr(kPointerSignature.size());
  // A signature followed by anything but a line end, such as a longer word, is not a pointer file.
  return rest.starts_with("\n") || rest.starts_with("\r\n");
}

bool isTableName(std::string_view name) {
  if (name.empty() || name.size() > kTableNameLimit) return false;
  const auto plain = [](char c) { return (c >= 'a' && c <= 'z') || c == '_'; };
  return plain(name.front()) && std::all_of(name.begin(), name.end(), [&](char c) {
           return plain(c) || (c >= '0' && c <= '9');
         });
}

std::string quotedIdentifier(std::string_view name) {
  std::string quoted = "\"";
  for (char c : name) {
    quoted += c;
    // E.g. a"b becomes "a""b".
    if (c == '"') quoted += c;
  }
  return quoted + "\"";
}

bool parsePointerFile(std::string_view text, PointerFile& pointer, std::string& error) {
  // Reset first, so fields of an earlier parse never survive.
  pointer = PointerFile();
  if (text.size() > kPointerFileLimit) {
    error = "the pointer file is longer than " + std::to_string(kPointerFileLimit) + " bytes";
    return false;
  }
  if (!isPointerFile(text)) {
    error = "line 1: not \"" + std::string(kPointerSignature) + "\"";
    return false;
  }
  std::vector<std::string> seen;
  std::size_t lineNumber = 1;
  // isPointerFile guaranteed a line feed, so this skips exactly the signature line.
  text.remove_prefix(text.find('\n') + 1);
  while (!text.empty()) {
    ++lineNumber;
    const std::size_t end = text.find('\n');
    std::string_view line = trimmed(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty() || line.front() == '#') continue;
    const std::string where = "line " + std::to_string(lineNumber) + ": ";
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      error = where + "not keyword=value";
      return false;
    }
    const std::string keyword(trimmed(line.substr(0, equals)));
    const std::string_view value = trimmed(line.substr(equals + 1));
    if (std::string problem = settingProblem(keyword, value); !problem.empty()) {
      // The keyword is shown only when it is a plain word; never the value.
      const bool plain = isTableName(keyword);
      error = where + (plain ? keyword + ": " : "") + problem;
      return false;
    }
    // Repeats are refused, table included, whatever their order.
    if (std::find(seen.begin(), seen.end(), keyword) != seen.end()) {
      error = where + keyword + " is given twice";
      return false;
    }
    seen.push_back(keyword);
    if (keyword == "table") {
      pointer.table = value;
    } else {
      pointer.connection.emplace_back(keyword, value);
    }
  }
  if (pointer.table.empty()) {
    error = "the pointer file names no table (table=NAME)";
    return false;
  }
  return true;
}

bool readPointerFile(const std::string& path, PointerFile& pointer, Status& status,
                     std::string& error) {
  std::string text;
  // One byte past the limit is read, so parsePointerFile can tell a file over the limit from one
  // exactly at it.
  status = readStartOfFile(path, kPointerFileLimit + 1, text);
  if (status != kOk) {
    error = "cannot read the pointer file";
    return false;
  }
  if (!parsePointerFile(text, pointer, error)) {
    // A readable file that does not parse is reported as no record file; read failures keep the
    // read's own status.
    status = kNotRecordFile;
    return false;
  }
  return true;
}

}  // namespace pf::recordmanager::postgres
