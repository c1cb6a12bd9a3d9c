// The one check of a text cell (a tag, a name) that every reader makes: the
// batch run, the case log's --open and --list, the data sheets.
#include <gtest/gtest.h>

#include <string>

#include "text/utf8.h"

namespace orifice {
namespace {

TEST(TextCellFault, ControlCharactersAndBrokenUtf8AreNamed) {
  struct Case {
    const char* what;
    std::string text;
    std::string fault;
  };
  const Case cases[] = {
      {"plain", "FE-101", ""},
      {"letters beyond ASCII", "D\xC3\xA9" "bit \xE2\x80\xA6", ""},
      {"U+00A0, just past the C1 controls", "FE\xC2\xA0" "1", ""},
      {"a tab", "FE\t1", "CONTROL CHARACTER IN THE TEXT"},
      {"DEL", "FE\x7F", "CONTROL CHARACTER IN THE TEXT"},
      {"NEL, U+0085", "FE\xC2\x85" "1", "CONTROL CHARACTER IN THE TEXT"},
      {"CSI, U+009B", "\xC2\x9B" "2J", "CONTROL CHARACTER IN THE TEXT"},
      {"U+0080", "\xC2\x80", "CONTROL CHARACTER IN THE TEXT"},
      {"a byte that is not UTF-8", "FE-\xFF", "NOT UTF-8 AT BYTE 4"},
      {"a lone C1 byte, not UTF-8", "FE\x85", "NOT UTF-8 AT BYTE 3"},
      {"a control before broken UTF-8", "\xFF\t", "CONTROL CHARACTER IN THE TEXT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Status status = textCellStatus(c.text);
    EXPECT_EQ(status.text(), c.fault);
    EXPECT_EQ(status.isOk(), std::string(c.fault).empty());
    if (!status.isOk()) {
      EXPECT_EQ(status.code(), StatusCode::kBadText);
    }
  }
}

}  // namespace
}  // namespace orifice
