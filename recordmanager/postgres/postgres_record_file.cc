/*
 * Reads a record file from a PostgreSQL table in key order, batch by batch. open connects, loads
 * the layout and prepares two statements for each stored key column. getGreaterOrEqual opens a
 * read-only repeatable-read transaction and fetches a small first batch from the encoded key;
 * getNext walks batch_ and fetches each later batch after the last (key, id) handed out.
 * fetchBatch checks every row before keeping it and, after a full batch other than the first,
 * sends the query for the next one without waiting. A result that is on its way must be taken
 * (takeBatchAhead) before any other statement runs on the connection, so endRead takes it first.
 */
#include "recordmanager/postgres/postgres_record_file.h"

#include <endian.h>

#include <cstring>

namespace pf::recordmanager::postgres {

namespace {

// Gives "seek<N>" or "next<N>"; askForBatch passes the storage column, so its names match those
// prepared here.
std::string statementName(bool first, int column) {
  return (first ? "seek" : "next") + std::to_string(column);
}

}  // namespace

std::unique_ptr<PostgresRecordFile> PostgresRecordFile::open(const PointerFile& pointer,
                                                             Status& status, std::string* problem) {
  std::string why;
  Connection connection = connect(pointer, why);
  RecordLayout layout;
  // loadLayout runs only on a live connection; when connect fails, `why` already holds its
  // sentence.
  status = connection ? loadLayout(connection.get(), pointer, layout, why) : kIoError;
  std::unique_ptr<PostgresRecordFile> file;
  if (status == kOk) {
    file.reset(new PostgresRecordFile(pointer, std::move(connection), std::move(layout)));
    if (!file->prepareStatements()) {
      status = kIoError;
      why = serverError(file->connection_.get(), pointer, "cannot read the");
      file.reset();
    }
  }
  if (problem) *problem = why;
  return file;
}

PostgresRecordFile::PostgresRecordFile(PointerFile pointer, Connection connection,
                                       RecordLayout layout)
    : pointer_(std::move(pointer)),
      connection_(std::move(connection)),
      layout_(std::move(layout)) {}

bool PostgresRecordFile::prepareStatements() {
  const std::string table = quotedIdentifier(pointer_.table);
  // One pair of statements per stored column, so keys that share a column share its statements.
  for (int number : storedKeys(layout_)) {
    const std::string column = keyColumnName(number);
    const std::string select = "SELECT data, " + column + ", id FROM " + table + " WHERE ";
    const std::string order = " ORDER BY " + column + ", id LIMIT $3";
    // $2 is unused by the first statement but typed alike, so one call
    // runs either.
    const std::string seek = select + column + " >= $1" + order;
    // The row comparison follows the (key<N>, id) index order, so a resumed read neither repeats
    // nor skips a row of equal keys.
    const std::string next = select + "(" + column + ", id) > ($1, $2)" + order;
    const Oid types[] = {17 /* bytea */, 20 /* int8 */, 20};
    for (bool first : {true, false}) {
      Result prepared(PQprepare(connection_.get(), statementName(first, number).c_str(),
                                (first ? seek : next).c_str(), 3, types));
      if (!prepared || PQresultStatus(prepared.get()) != PGRES_COMMAND_OK) return false;
    }
  }
  return true;
}

std::size_t PostgresRecordFile::keyLength(int keyNumber) const {
  const KeyDefinition* key = layout_.key(keyNumber);
  return key ? key->length() : 0;
}

void PostgresRecordFile::endRead() {
  takeBatchAhead();
  // Only the read-only transaction is ended; it comes after takeBatchAhead because libpq runs no
  // new statement while a sent query's result is pending.
  if (inRead_) run(connection_.get(), "COMMIT");
  inRead_ = false;
}

void PostgresRecordFile::askForBatch(bool first, std::string_view afterKey, const char* afterId) {
  const std::string limitText = std::to_string(first ? kFirstBatchRows : kBatchRows);
  const char* values[] = {afterKey.data(), afterId, limitText.c_str()};
  // The key and the id go as binary bytea and int8 (the id always 8 bytes); the limit goes as
  // text, whose length libpq ignores. The final 1 asks for binary results.
  const int lengths[] = {static_cast<int>(afterKey.size()), 8, 0};
  const int formats[] = {1, 1, 0};
  // key_ must already be set; keys with the same segments map to the lowest key's column.
  const int column = layout_.storageKey(key_->number);
  // A batch ahead that was not sent is asked for again when wanted; that
  // call meets what went wrong.
  batchAhead_ = PQsendQueryPrepared(connection_.get(), statementName(first, column).c_str(), 3,
                                    values, lengths, formats, 1) == 1;
}

Result PostgresRecordFile::takeBatchAhead() {
  if (!batchAhead_) return nullptr;
  batchAhead_ = false;
  Result result(PQgetResult(connection_.get()));
  // A query gives one result, then none: anything more is no batch.
  bool more = false;
  while (Result extra{PQgetResult(connection_.get())}) more = true;
  if (more) result.reset();
  return result;
}

Status PostgresRecordFile::getGreaterOrEqual(int keyNumber, std::string_view key,
                                             std::string_view& record, std::string_view& foundKey) {
  const KeyDefinition* definition = layout_.key(keyNumber);
  if (!definition) return kInvalidKeyNumber;
  // Cleared first, so a failure below leaves getNext returning kInvalidPositioning, and endRead
  // drops any batch still on its way.
  key_ = nullptr;
  batch_.reset();
  endRead();
  PGconn* connection = connection_.get();
  const char* begin = "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY";
  if (PQstatus(connection) != CONNECTION_OK || !run(connection, begin)) {
    // The server went away since: a new connection, with its statements.
    PQreset(connection);
    if (PQstatus(connection) != CONNECTION_OK || !prepareStatements() || !run(connection, begin))
      return kIoError;
  }
  inRead_ = true;
  key_ = definition;
  afterKey_ = encodeKey(*definition, key);
  // The seek statement ignores $2, so 0 only fills it.
  afterId_ = 0;
  Status status = fetchBatch(true);
  if (status != kOk) {
    key_ = nullptr;
    return status;
  }
  return takeFromBatch(record, foundKey);
}

Status PostgresRecordFile::getNext(std::string_view& record, std::string_view& foundKey) {
  if (!key_) return kInvalidPositioning;
  // A run cut short stays so until the next positioning.
  if (!batch_) return kIoError;
  if (batchNext_ == PQntuples(batch_.get())) {
    if (lastBatch_) return kEndOfFile;
    if (Status status = fetchBatch(false); status != kOk) return status;
  }
  return takeFromBatch(record, foundKey);
}

Status PostgresRecordFile::fetchBatch(bool first) {
  batch_.reset();
  batchNext_ = 0;
  const int limit = first ? kFirstBatchRows : kBatchRows;
  if (!batchAhead_) {
    // int8 in binary is big-endian on the wire.
    const std::uint64_t id = htobe64(static_cast<std::uint64_t>(afterId_));
    askForBatch(first, afterKey_, reinterpret_cast<const char*>(&id));
  }
  Result result = takeBatchAhead();
  // A cancelled statement, a wrong column count or an id that is not 8 bytes all count as a failed
  // batch.
  if (!result || PQresultStatus(result.get()) != PGRES_TUPLES_OK || PQnfields(result.get()) != 3 ||
      (PQntuples(result.get()) > 0 && PQgetlength(result.get(), 0, 2) != 8)) {
    // The connection may still stand (a statement cancelled by the
    // server): the transaction is over either way.
    endRead();
    return kIoError;
  }
  const int rows = PQntuples(result.get());
  const std::size_t length = layout_.recordLength();
  for (int row = 0; row < rows; ++row) {
    const std::string_view data(PQgetvalue(result.get(), row, 0),
                                static_cast<std::size_t>(PQgetlength(result.get(), row, 0)));
    const std::string_view stored(PQgetvalue(result.get(), row, 1),
                                  static_cast<std::size_t>(PQgetlength(result.get(), row, 1)));
    // Every row is checked before any is handed out: its length must be the layout's and its
    // stored key must be the encoding of its own key bytes.
    if (data.size() != length || PQgetlength(result.get(), row, 2) != 8 ||
        !isEncodedKeyOf(*key_, data, stored)) {
      endRead();
      return kIoError;
    }
  }
  // Fewer rows than asked means the key has no more. With 1000 asked and 1000 got the run goes on;
  // the next batch then comes back empty and takeFromBatch gives kEndOfFile.
  lastBatch_ = rows < limit;
  // The snapshot is needed no longer once the run reached the end.
  if (lastBatch_) endRead();
  batch_ = std::move(result);
  // The next batch is on its way while the caller reads this one.
  if (!lastBatch_ && !first) {
    PGresult* batch = batch_.get();
    const int last = rows - 1;
    askForBatch(false,
                std::string_view(PQgetvalue(batch, last, 1),
                                 static_cast<std::size_t>(PQgetlength(batch, last, 1))),
                PQgetvalue(batch, last, 2));
  }
  return kOk;
}

Status PostgresRecordFile::takeFromBatch(std::string_view& record, std::string_view& foundKey) {
  // Also covers an empty batch, as at the end of the table.
  if (!batch_ || batchNext_ == PQntuples(batch_.get())) return kEndOfFile;
  PGresult* batch = batch_.get();
  const int row = batchNext_++;
  record = std::string_view(PQgetvalue(batch, row, 0), layout_.recordLength());
  extractKey(*key_, record, foundKey_);
  foundKey = foundKey_;
  // The place is saved only at a batch's last row, the one the next fetch resumes after.
  if (batchNext_ < PQntuples(batch)) return kOk;
  // Remember the place: the next batch starts after this row.
  afterKey_.assign(PQgetvalue(batch, row, 1), static_cast<std::size_t>(PQgetlength(batch, row, 1)));
  std::uint64_t id;
  std::memcpy(&id, PQgetvalue(batch, row, 2), sizeof id);
  afterId_ = static_cast<std::int64_t>(be64toh(id));
  return kOk;
}

}  // namespace pf::recordmanager::postgres
