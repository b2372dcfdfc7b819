#include "recordmanager/test_records.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "recordmanager/open_record_writer.h"

namespace pf::recordmanager::testing {

std::string makeRecord(const RecordLayout& layout, const std::vector<std::string>& values) {
  std::string record;
  for (std::size_t i = 0; i < layout.fields.size(); ++i) {
    std::string value = i < values.size() ? values[i] : "";
    value.resize(layout.fields[i].width, ' ');
    record += value;
  }
  return record;
}

void writeRecords(const std::string& path, const RecordLayout& layout,
                  const std::vector<std::string>& records) {
  std::string error;
  std::unique_ptr<RecordWriter> writer = openRecordWriter(path, layout, error);
  ASSERT_TRUE(writer) << error;
  for (const std::string& record : records) ASSERT_TRUE(writer->add(record, error)) << error;
  ASSERT_TRUE(writer->commit(error)) << error;
}

std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace pf::recordmanager::testing
