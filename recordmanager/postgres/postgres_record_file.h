#ifndef PF_RECORDMANAGER_POSTGRES_POSTGRES_RECORD_FILE_H_
#define PF_RECORDMANAGER_POSTGRES_POSTGRES_RECORD_FILE_H_

#include <cstdint>
#include <memory>
#include <string>

#include "recordmanager/postgres/pointer_file.h"
#include "recordmanager/postgres/postgres_connection.h"
#include "recordmanager/record_file.h"
#include "recordmanager/record_layout.h"

namespace pf::recordmanager::postgres {

// A record file kept in a table on a PostgreSQL server, read-only, with
// the keys, orders and statuses of our SQLite files.
//
// Reads go in batches along the key (kBatchRows rows a query, fewer for
// the first after a positioning call, which often wants one record), each
// batch the rows after the last one handed out by (key, id). Once a full
// batch of kBatchRows is in, the next one is asked for at once, so that
// the server reads it while the caller works through this one; a
// positioning call before it is taken waits for it and drops it. A
// positioning call starts a read-only repeatable-read transaction and the
// Get Next calls after it read on in it: each run from a Get Greater or
// Equal (a symbol's history as an export reads it) comes whole from one
// state of the table, whatever is added meanwhile. The transaction ends
// when the run reaches the end of the table, at the next positioning
// call, or when the file is closed.
//
// The server not answering at open gives kIoError, as an unreadable file
// does; a connection lost between or during reads gives kIoError from the
// call that meets it, never kEndOfFile. A positioning call after that
// connects again. Every record read is checked against its stored key: a
// record of the wrong length or a key that is not the key of its bytes
// gives kIoError, never a record.
class PostgresRecordFile final : public RecordFile {
 public:
  static constexpr int kFirstBatchRows = 32;
  static constexpr int kBatchRows = 1000;

  // Connects to the server the pointer file names and reads the table's
  // layout. On failure returns null, sets `status` (kIoError when the
  // server cannot be reached or fails, kNotRecordFile when the table is
  // not a record file's) and, when given, `problem` to a sentence naming
  // the server and the table.
  static std::unique_ptr<PostgresRecordFile> open(const PointerFile& pointer, Status& status,
                                                  std::string* problem = nullptr);

  const RecordLayout& layout() const { return layout_; }

  std::size_t recordLength() const override { return layout_.recordLength(); }
  std::size_t keyLength(int keyNumber) const override;
  Status getGreaterOrEqual(int keyNumber, std::string_view key, std::string_view& record,
                           std::string_view& foundKey) override;
  Status getNext(std::string_view& record, std::string_view& foundKey) override;

 private:
  PostgresRecordFile(PointerFile pointer, Connection connection, RecordLayout layout);
  bool prepareStatements();
  // Ends the read transaction, if one is open.
  void endRead();
  // Reads the next batch: from `afterKey_` on (first), or after
  // (afterKey_, afterId_), or the one asked for ahead.
  Status fetchBatch(bool first);
  // Asks for a batch (the first after a positioning, or a full one) after
  // the key `afterKey` and the id `afterId` (8 bytes, big-endian), not
  // waiting for it.
  void askForBatch(bool first, std::string_view afterKey, const char* afterId);
  // Waits for the batch asked for, if any: null when none was asked for
  // or none came.
  Result takeBatchAhead();
  Status takeFromBatch(std::string_view& record, std::string_view& foundKey);

  PointerFile pointer_;
  Connection connection_;
  RecordLayout layout_;
  const KeyDefinition* key_ = nullptr;
  bool inRead_ = false;     // the read transaction is open
  bool lastBatch_ = false;  // the batch held reaches the end of the key
  // The place along key_: after the row (afterKey_, afterId_), or from
  // afterKey_ on before the first batch.
  std::string afterKey_;
  std::int64_t afterId_ = 0;
  Result batch_;
  int batchNext_ = 0;
  bool batchAhead_ = false;  // a batch is asked for, not yet taken
  std::string foundKey_;
};

}  // namespace pf::recordmanager::postgres

#endif  // PF_RECORDMANAGER_POSTGRES_POSTGRES_RECORD_FILE_H_
