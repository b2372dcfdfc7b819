/*
 * Checks convertPrice and readPrice against worked prices. The machine's backend records tones, so
 * counting them tells how many rejection reports a conversion made, and row 25, its colours and
 * the cursor show what the conversion displayed. The last tests compare PriceConversions, through
 * convert, read and readInto, with fresh readings.
 */
#include "pricing/convert_price.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "pricing/price_conversions.h"
#include "tests/test_util.h"

namespace pf::pricing {
namespace {

class ConvertPriceTest : public ::testing::Test {
 protected:
  pf::testing::TestMachine tm;
  ConvertedPrice convert(std::string_view price) { return convertPrice(tm.console, price); }
  // Each rejection report ends in one alertBeep, so the recorded tones count reports; tests
  // compare counts taken before and after a conversion.
  std::size_t beeps() const { return tm.backend.tones().size(); }

  // Each price converts to its decimal text, silently.
  void expectRead(std::span<const std::pair<const char*, const char*>> cases) {
    const std::size_t before = beeps();
    for (const auto& [price, decimal] : cases) {
      const auto result = convert(price);
      EXPECT_EQ(result.text(), decimal) << '"' << price << '"';
      EXPECT_FALSE(result.priceRejected) << price;
    }
    EXPECT_EQ(beeps(), before);
  }
};

TEST_F(ConvertPriceTest, ReadsWholeNumbersAndFractions) {
  // Traced: in "5 1/32 " the slash is at 4. Position 5 tries "1/3", which is not in the table,
  // then " 1/32" from position 2, which restarts the text with the 5 before it: "5.0313". In "3/16
  // " the five characters start at position 0, a padding blank. In "123456/" the slash is the
  // seventh position, so no fraction is read and the 6 before it stays dropped.
  const std::pair<const char*, const char*> cases[] = {
      {"12 3/8 ", "12.375"}, {"1 11/16", "1.6875"},  {"12 1/2 ", "12.500"}, {"5 1/32 ", "5.0313"},
      {"5 5/32 ", "5.1563"}, {" 3/8   ", ".375"},    {"0 1/2  ", "0.500"},  {"101    ", "101"},
      {"1 2 3  ", "123"},    {"1/2xyz ", ".500"},    {"12 3/8", "12.375"},  {"3/16   ", ".1875"},
      {" 63/64 ", ".9844"},  {"1234567", "1234567"}, {"123456/", "12345"},
  };
  expectRead(cases);
}

TEST_F(ConvertPriceTest, RejectsUnreadablePricesOnceOrTwice) {
  // " 3/17  " and "/2     " report twice: the fraction is rejected, and no digit was written. "12
  // 3/" reports once: its fraction would run past the end of the text, but "12" was kept.
  const std::pair<const char*, std::size_t> cases[] = {
      {"12 2/8 ", 1}, {"12 3/10", 1}, {"12 3/17", 1}, {" 3/17  ", 2},
      {"       ", 1}, {"/2     ", 2}, {"", 1},        {"12 3/", 1},
  };
  for (const auto& [price, reports] : cases) {
    const std::size_t before = beeps();
    EXPECT_TRUE(convert(price).priceRejected) << '"' << price << '"';
    EXPECT_EQ(beeps() - before, reports) << '"' << price << '"';
  }
}

// A decimal is its digits and point as they stand. A point in any other
// text is dropped as a blank would be where no whole digit follows it, and
// rejects the price where one does.
TEST_F(ConvertPriceTest, ReadsDecimalsAsTheyStand) {
  // In "12.3/8 " the point is met after "12", and twelve plus the four characters of ".375" leave
  // exactly two digits counted before it, so the price is accepted as "12.375". "1234.5678" is cut
  // to its first seven positions before it is taken as a decimal.
  const std::pair<const char*, const char*> read[] = {
      {"12.50  ", "12.50"}, {" 185.56", "185.56"}, {".75    ", ".75"},
      {"0.5", "0.5"},       {"3.     ", "3."},     {"1234.5678", "1234.56"},
      {"1/2.5  ", ".500"},  {"12.3/8 ", "12.375"}, {"1.11/16", "1.6875"},
  };
  expectRead(read);
  // In "1 2.5  " the point is met with "12" written, and the 5 after it makes three whole digits:
  // rejected once, since digits remain.
  for (const char* price : {"1.2.3  ", "$12.50 ", "1 2.5  ", ".5 1/2 ", "x.5    "}) {
    const std::size_t before = beeps();
    EXPECT_TRUE(convert(price).priceRejected) << '"' << price << '"';
    EXPECT_EQ(beeps() - before, 1u) << '"' << price << '"';
  }
}

// Filling the row with '#' first shows which cells the report leaves alone: column 12 between
// label and message, and everything past column 50.
TEST_F(ConvertPriceTest, RejectionReportKeepsColumn12AndTheRestOfTheRow) {
  tm.console.setTextColor(7, 0);
  tm.console.moveCursor(25, 1);
  tm.console.writeText(std::string(80, '#'), false);
  convert("       ");
  EXPECT_EQ(tm.row(25),
            "####ERROR :#Invalid price,         price rejected." + std::string(80 - 50, '#'));
  EXPECT_EQ(tm.display.shown(25, 5), (platform::ShownColours{12, 0, true}));
  EXPECT_EQ(tm.display.shown(25, 13), (platform::ShownColours{15, 0, false}));
  EXPECT_EQ(tm.backend.tones().back(), (platform::Tone{500, 2}));
}

TEST_F(ConvertPriceTest, ABlankShowsTheCursor) {
  tm.console.moveCursor(std::nullopt, std::nullopt, false);
  // Positions 4 to 7 of "101" lie past its end and hold '\0', neither digit nor slash, so the
  // cursor is shown; every position of "1234567" is a digit, so it stays hidden.
  convert("101");
  EXPECT_TRUE(tm.display.cursor.visible);
  tm.console.moveCursor(std::nullopt, std::nullopt, false);
  convert("1234567");
  EXPECT_FALSE(tm.display.cursor.visible);
}

// The reading alone gives what the conversion gives, and shows nothing.
TEST_F(ConvertPriceTest, ReadingAloneShowsNothing) {
  const char* const prices[] = {"12 3/8 ", "101    ", "1234567", " 3/17  ",
                                "/2     ", "       ", ""};
  tm.console.moveCursor(25, 1, false);
  const std::string before = tm.row(25);
  std::vector<ConvertedPrice> readings;
  for (const char* price : prices) readings.push_back(readPrice(price));
  EXPECT_EQ(beeps(), 0u);
  EXPECT_EQ(tm.row(25), before);
  EXPECT_FALSE(tm.display.cursor.visible);
  for (std::size_t i = 0; i < readings.size(); ++i) {
    const ConvertedPrice converted = convert(prices[i]);
    EXPECT_EQ(readings[i].text(), converted.text()) << '"' << prices[i] << '"';
    EXPECT_EQ(readings[i].priceRejected, converted.priceRejected) << '"' << prices[i] << '"';
  }
}

// Remembered conversions behave as converting again: the same text, the
// cursor made visible again, and a rejection reported every time.
TEST_F(ConvertPriceTest, RememberedConversionsHaveTheSameEffect) {
  PriceConversions prices;
  for (const char* price : {"12 3/8 ", "101    ", "1234567", "12.50  "}) {
    const ConvertedPrice direct = convert(price);
    for (int pass = 0; pass < 2; ++pass) {
      // Hiding the cursor before each pass shows that the remembered second conversion still makes
      // it visible.
      tm.display.cursor.visible = false;
      const ConvertedPrice remembered = prices.convert(tm.console, price);
      EXPECT_EQ(remembered.text(), direct.text()) << price;
      EXPECT_EQ(tm.display.cursor.visible, direct.cursorShown) << price;
    }
  }
  // A rejected price is never kept, so each convert reads and reports it afresh: two beeps.
  const std::size_t before = beeps();
  EXPECT_TRUE(prices.convert(tm.console, "12 2/8 ").priceRejected);
  EXPECT_TRUE(prices.convert(tm.console, "12 2/8 ").priceRejected);
  EXPECT_EQ(beeps(), before + 2);
}

// Far more prices than the memory has room for, each asked for twice and
// written into a slot: every answer is the price's own.
TEST_F(ConvertPriceTest, ManyPricesAreEachRememberedAsTheirOwn) {
  static const char* const kFractions[] = {"",       " 1/2",   " 3/8", " 1/16",
                                           " 11/16", " 63/64", ".5",   ".25"};
  std::vector<std::string> prices;
  for (int whole = 0; whole < 5000; ++whole) {
    for (const char* fraction : kFractions) {
      std::string price = std::to_string(whole) + fraction;
      price.resize(7, ' ');  // some are cut, and rejected
      prices.push_back(price);
    }
  }
  PriceConversions remembered;
  for (int round = 0; round < 2; ++round) {
    for (const std::string& price : prices) {
      const ConvertedPrice fresh = readPrice(price);
      const ConvertedPrice read = remembered.read(price);
      ASSERT_EQ(read.text(), fresh.text()) << price;
      ASSERT_EQ(read.priceRejected, fresh.priceRejected) << price;
      ASSERT_EQ(read.cursorShown, fresh.cursorShown) << price;
      // A rejected price must leave the eight '#' untouched; an accepted one must fill all eight
      // with its text, then blanks.
      std::string slot = "########";
      const PriceFindings findings = remembered.readInto(price, slot.data());
      ASSERT_EQ(findings.priceRejected, fresh.priceRejected) << price;
      ASSERT_EQ(findings.cursorShown, fresh.cursorShown) << price;
      ASSERT_EQ(findings.noDigit, fresh.noDigit) << price;
      std::string expected = fresh.priceRejected ? "########" : std::string(fresh.text());
      expected.resize(8, ' ');
      ASSERT_EQ(slot, expected) << price;
    }
  }
}

}  // namespace
}  // namespace pf::pricing
