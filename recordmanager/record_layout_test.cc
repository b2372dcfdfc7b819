/*
 * Checks the history and positions layouts against fixed byte positions: each one's record length,
 * the name, offset and width of every field in order, and the segments of one key of each. A
 * second test checks that putField writes into one field only. Offsets come from fieldOffset, so
 * each expected offset is the running sum of the widths before it; for example, history's "quoteA"
 * starts at 7 + 10 = 17.
 */
#include "recordmanager/record_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pf::recordmanager {
namespace {

// One expected field: its name, its offset in bytes from the start of the record and its width in
// bytes.
struct Place {
  const char* name;
  std::size_t offset;
  std::size_t width;
};

// The fields stay where the suite's files (and the original DOS files
// that pfdata converts byte for byte) have always had them.
TEST(RecordLayoutTest, FieldsLieWhereTheFilesHaveThem) {
  struct Case {
    RecordLayout layout;
    std::size_t length;
    std::vector<Place> places;
  };
  for (const Case& c :
       {Case{historyLayout(),
             63,
             {{"symbol", 0, 7},
              {"date", 7, 10},
              {"quoteA", 17, 7},
              {"quoteB", 24, 7},
              {"quoteC", 31, 7},
              {"quoteD", 38, 7},
              {"quoteE", 45, 7},
              {"amount", 52, 11}}},
        Case{positionsLayout(),
             60,
             {{"symbol", 0, 7}, {"kind", 7, 1}, {"longText", 8, 40}, {"shortText", 48, 12}}}}) {
    EXPECT_EQ(c.layout.recordLength(), c.length) << c.layout.recordType;
    // ASSERT rather than EXPECT, because the loop below indexes both vectors by i and unequal
    // counts would read past the shorter one.
    ASSERT_EQ(c.layout.fields.size(), c.places.size()) << c.layout.recordType;
    for (std::size_t i = 0; i < c.places.size(); ++i) {
      EXPECT_EQ(c.layout.fields[i].name, c.places[i].name);
      EXPECT_EQ(c.layout.fieldOffset(i), c.places[i].offset) << c.places[i].name;
      EXPECT_EQ(c.layout.fields[i].width, c.places[i].width) << c.places[i].name;
    }
  }
  EXPECT_EQ(historyLayout().key(2)->segments,
            (std::vector<KeySegment>{{0, 7, SegmentType::kText}, {7, 10, SegmentType::kDate}}));
  // Positions key 1 begins with the one-byte kind at offset 7 and only then the symbol, so its
  // records sort by kind before symbol.
  EXPECT_EQ(positionsLayout().key(1)->segments,
            (std::vector<KeySegment>{{7, 1, SegmentType::kText}, {0, 7, SegmentType::kText}}));
}

TEST(RecordLayoutTest, PutFieldPadsOrCutsToTheFieldAndTouchesNothingElse) {
  constexpr FieldPlace date = placeOf(kHistoryFields, "date");
  // The record is filled with '#' so that any byte the put touches outside the field shows: 7 + 10
  // + 46 = 63 bytes.
  std::string record(recordLengthOf(kHistoryFields), '#');
  putField(record, date, "01-02");
  // A short value is padded with blanks to the field's 10 bytes; the next put shows a long one cut
  // to them.
  EXPECT_EQ(record, std::string(7, '#') + "01-02     " + std::string(46, '#'));
  putField(record, date, "01-02-1989 and more");
  EXPECT_EQ(record, std::string(7, '#') + "01-02-1989" + std::string(46, '#'));
}

}  // namespace
}  // namespace pf::recordmanager
