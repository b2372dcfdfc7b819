#ifndef PF_PRNEXPORT_PRNEXPORT_HARNESS_H_
#define PF_PRNEXPORT_PRNEXPORT_HARNESS_H_

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_service.h"
#include "platform/headless_backend.h"
#include "prnexport/program_state.h"
#include "prnexport/suite_builder.h"
#include "recordmanager/open_record_file.h"
#include "recordmanager/record_manager.h"
#include "recordmanager/record_service.h"
#include "tests/test_util.h"

namespace pf::prnexport::testing {

// File services that can be told to fail: `fault` is asked before each
// open, create, write, start of write-back, start of a sync
// (startFinishWriteBack), flush (either way of making a file durable:
// flush or finishWriteBack), close, rename (with or without the sync) and
// directory sync with the operation's name ("open", "create", "write",
// "writeback", "startflush", "flush", "close", "rename", "sync") and the
// DOS path (the handle's path for write, writeback, startflush, flush and
// close;
// the new name for rename); a
// non-zero answer fails the operation. A temporary file (createTemporary)
// is named by the file it stands for: "create" and the operations on its
// handle are asked with C:\OUT\IBM.PRN, not its unguessable name.
class FaultyFiles : public platform::FileServiceWrapper {
 public:
  using FileServiceWrapper::FileServiceWrapper;
  std::function<platform::ErrorNumber(std::string_view operation, std::string_view path)> fault;

  platform::ErrorNumber openForReading(std::string_view path, platform::FileHandle& h) override;
  platform::ErrorNumber create(std::string_view path, platform::FileHandle& h) override;
  platform::ErrorNumber createTemporary(std::string_view path, std::string_view extension,
                                        std::string_view modeFrom, platform::FileHandle& h,
                                        std::string& temporaryPath) override;
  platform::ErrorNumber write(platform::FileHandle h, std::string_view bytes) override;
  platform::ErrorNumber startWriteBack(platform::FileHandle h) override;
  platform::ErrorNumber flush(platform::FileHandle h) override;
  platform::ErrorNumber startFinishWriteBack(platform::FileHandle h) override;
  platform::ErrorNumber finishWriteBack(platform::FileHandle h) override;
  platform::ErrorNumber close(platform::FileHandle h) override;
  platform::ErrorNumber rename(std::string_view from, std::string_view to) override;
  platform::ErrorNumber renameUnsynced(std::string_view from, std::string_view to) override;
  platform::ErrorNumber syncDirectory(std::string_view directory) override;

 private:
  platform::ErrorNumber ask(std::string_view operation, std::string_view path);
  std::map<platform::FileHandle, std::string> paths_;
};

// The record files the program opens, told to fail: each is wrapped
// (recordmanager::RecordFileWrapper), and `fault` is asked before each
// Get with the file's name ("HISTORY.DAT"), the operation (kGetNext or
// kGetGreaterOrEqual), which call of that operation on that file it is
// (1 for the first) and the search value (empty for Get Next). A non-zero
// answer is the call's status, and the file is not read.
class FaultyRecords {
 public:
  std::function<recordmanager::Status(std::string_view file, recordmanager::Operation operation,
                                      int call, std::string_view key)>
      fault;

  // The opener for the record manager: recordmanager::openRecordFile,
  // with what it opens wrapped.
  std::unique_ptr<recordmanager::RecordFile> open(const std::string& path,
                                                  recordmanager::Status& status);
  // Asked by the wrapped files.
  recordmanager::Status ask(const std::string& file, recordmanager::Operation operation,
                            std::string_view key);

 private:
  std::map<std::pair<std::string, recordmanager::Operation>, int> calls_;
};

// prnexport on a headless machine in a fresh current directory, with the
// real record manager on files wrapped by FaultyRecords and host files behind a
// FaultyFiles.
class Harness {
 public:
  explicit Harness(bool colour = true);

  pf::testing::TestMachine tm;
  FaultyFiles files{tm.files};
  platform::Machine machine{tm.display, tm.backend, files, tm.drives};
  console::Console console{machine};
  FaultyRecords records;
  recordmanager::ResidentRecordManager residentRecords{
      [this](const std::string& path, recordmanager::Status& status) {
        return records.open(path, status);
      }};
  ProgramState state{machine, console, &residentRecords};

  // CONFIG.DAT naming drive C: and the host directory `exportHost`.
  void writeConfig(const std::string& exportHost);
  // STOCK11.SCR: every cell '.' in 7 on 0.
  void writeScreen();
  void writeHistory(const std::vector<HistoryRow>& rows);
  void writePositions(const std::vector<PositionRow>& rows);
  // A suite with CONFIG.DAT exporting to <dir>/out (created), the screen,
  // and the given files.
  void writeSuite(const std::vector<PositionRow>& positions,
                  const std::vector<HistoryRow>& history);
  std::string exportDir() const { return tm.dir.path() + "/out"; }
  std::string exported(const std::string& name) const;  // "" when missing

  // Runs prnexport until it ends.
  platform::ProgramEnded run();
  // Runs `step` (a part of prnexport) until it returns (nullopt) or the
  // program ends.
  std::optional<platform::ProgramEnded> runStep(const std::function<void()>& step);

  void keys(std::initializer_list<std::string> keys) { tm.backend.typeKeys(keys); }
  std::vector<platform::Tone> tones() const { return tm.backend.tones(); }
  std::string row(int r) const { return tm.row(r); }
  std::string text(int r, int c, int length) const { return tm.text(r, c, length); }
  platform::ShownColours colours(int r, int c) const { return tm.display.shown(r, c); }
};

inline const std::string kUp = platform::extendedKey(platform::scan::kUp);
inline const std::string kDown = platform::extendedKey(platform::scan::kDown);
inline const std::string kLeft = platform::extendedKey(platform::scan::kLeft);
inline const std::string kRight = platform::extendedKey(platform::scan::kRight);
inline const std::string kPgDn = platform::extendedKey(platform::scan::kPgDn);
inline const std::string kPgUp = platform::extendedKey(platform::scan::kPgUp);
inline const std::string kEnter(1, platform::kEnter);
inline const std::string kEsc(platform::kEscKey);

}  // namespace pf::prnexport::testing

#endif  // PF_PRNEXPORT_PRNEXPORT_HARNESS_H_
