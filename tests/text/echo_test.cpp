// Input repeated in messages: cut at 40 characters, never inside one, and no
// control byte or broken UTF-8 passed through.
#include "text/echo.h"

#include <gtest/gtest.h>

#include <string>

namespace orifice {
namespace {

struct EchoCase {
  const char* what;
  std::string input;
  std::string shown;
};

TEST(EchoText, ControlsAndBrokenBytesAreWrittenAsHex) {
  const EchoCase cases[] = {
      {"plain text as it is", "FE-101", "FE-101"},
      {"empty", "", ""},
      {"a NUL", std::string("FE\0X", 4), "FE\\x00X"},
      {"a CR that would rewrite the line", "tag\rpressure", "tag\\x0Dpressure"},
      {"an escape sequence", "\x1b[2J", "\\x1B[2J"},
      {"a tab and DEL", "a\tb\x7f", "a\\x09b\\x7F"},
      {"UTF-8 passes", "\xC2\xB0" "F \xE2\x80\xA6 \xF0\x9F\x94\xA5", "\xC2\xB0" "F \xE2\x80\xA6 \xF0\x9F\x94\xA5"},
      {"a C1 control (CSI) written as its bytes", "a\xC2\x9B" "2J", "a\\xC2\\x9B2J"},
      {"a stray continuation byte", "a\x80z", "a\\x80z"},
      {"Latin-1, not UTF-8", "caf\xE9", "caf\\xE9"},
      {"an overlong slash", "\xC0\xAF", "\\xC0\\xAF"},
      {"a surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
      {"a sequence cut at the end", "ab\xE2\x80", "ab\\xE2\\x80"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
  };
  for (const EchoCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(echoText(c.input), c.shown);
  }
}

TEST(EchoText, LongInputIsCutAtFortyCharactersWithAnEllipsis) {
  const std::string forty(40, 'x');
  EXPECT_EQ(echoText(forty), forty) << "exactly 40 is not cut";
  EXPECT_EQ(echoText(forty + "y"), forty + "\u2026");
  EXPECT_EQ(echoText(std::string(1'000'000, 'q')), std::string(40, 'q') + "\u2026");

  // Characters, not bytes: 40 degree signs (80 bytes) are whole; a cut never
  // splits one.
  std::string degrees;
  for (int i = 0; i < 41; ++i) degrees += "\xC2\xB0";
  EXPECT_EQ(echoText(degrees), degrees.substr(0, 80) + "\u2026");
  const std::string mixed = std::string(39, 'a') + "\xF0\x9F\x94\xA5" + "b";
  EXPECT_EQ(echoText(mixed), std::string(39, 'a') + "\xF0\x9F\x94\xA5" + "\u2026");

  // A control counts as one character of the input, whatever its escape.
  EXPECT_EQ(echoText(std::string(41, '\r')), [] {
    std::string shown;
    for (int i = 0; i < 40; ++i) shown += "\\x0D";
    return shown + "\u2026";
  }());
}

}  // namespace
}  // namespace orifice
