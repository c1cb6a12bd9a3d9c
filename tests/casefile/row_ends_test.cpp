// The one quote scanner: where a quoted cell closes, and where rows end in a
// list (a line end in a quoted cell is part of it) and in the case log (every
// line end ends a row), however the bytes are cut into pieces.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "casefile/row_ends.h"

namespace orifice {
namespace {

TEST(QuotedCellEnd, ClosesAtTheFirstQuoteThatIsNotDoubled) {
  const QuotedCellEnd worked = quotedCellEnd("say \"\"hi\"\",x\",y", 0, false);
  EXPECT_EQ(worked.close, 12u);
  EXPECT_TRUE(worked.doubledQuotes);
  const QuotedCellEnd pending = quotedCellEnd("TAR\"", 0, false);
  EXPECT_EQ(pending.close, std::string_view::npos) << "the next byte says whether it is doubled";
  EXPECT_TRUE(pending.pendingQuote);
  EXPECT_EQ(quotedCellEnd("TAR\"", 0, true).close, 3u) << "no byte follows: it closes";
  EXPECT_EQ(quotedCellEnd("TAR, HE", 0, true).close, std::string_view::npos);
}

TEST(RowEnds, RowsAreCountedAsTheReaderEndsThem) {
  struct Case {
    const char* name;
    std::string bytes;
    bool singleLineRows;
    char separator;
    std::size_t rows;
  };
  const Case cases[] = {
      {"two rows", "a,b\r\nc,d\r\n", false, ',', 2},
      {"a last row without a line end", "a,b\r\nc,d", false, ',', 2},
      {"empty lines are no rows", "a,b\r\n\r\n\nc,d\r\n\r\n", false, ',', 2},
      {"a line end in a list's quoted cell", "a,\"two\r\nlines\"\r\nc,d\r\n", false, ',', 2},
      {"a line end in a log's quoted cell ends its row", "a,\"two\r\nlines\"\r\nc,d\r\n", true, ',', 3},
      {"doubled quotes", "a,\"say \"\"hi\"\"\r\nthere\"\r\n", false, ',', 1},
      {"a semicolon list's quoted cell", "a;\"two\nlines\"\nc;d\n", false, ';', 2},
      {"a stray quote spoils only its line", "a,b\"c\r\nd,e\r\n", false, ',', 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RowEnds whole(c.singleLineRows, c.separator);
    whole.take(c.bytes);
    EXPECT_EQ(whole.rows(), c.rows);
    // A byte at a time: the same rows and the same repair.
    RowEnds pieces(c.singleLineRows, c.separator);
    for (const char ch : c.bytes) pieces.take(std::string_view(&ch, 1));
    EXPECT_EQ(pieces.rows(), c.rows);
    EXPECT_EQ(pieces.repair(), whole.repair());
  }
}

}  // namespace
}  // namespace orifice
