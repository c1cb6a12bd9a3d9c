// The printer: its own column, fit rule and wrap at 80, line ends and form feed.
#include "text/report_printer.h"

#include <gtest/gtest.h>

#include <string>

namespace orifice {
namespace {

TEST(ReportPrinter, LinesEndWithCarriageReturnAndLineFeed) {
  ReportPrinter p;
  p.printText("ORIFICE");
  EXPECT_EQ(p.column(), 8);
  p.newLine();
  EXPECT_EQ(p.column(), 1);
  p.formFeed();
  EXPECT_EQ(p.output(), "ORIFICE\r\n\f\r\n");
  EXPECT_EQ(p.column(), 1);
}

TEST(ReportPrinter, TabAndSpacesCountPrinterColumns) {
  ReportPrinter p;
  p.tab(10);
  p.printText("Tag");
  p.tab(40);
  p.printNumber(150.0f);
  p.printText(" Deg. F.");
  EXPECT_EQ(p.takeOutput(), std::string(9, ' ') + "Tag" + std::string(27, ' ') + " 150  Deg. F.");
  p.spaces(3);
  p.tab(3);  // from column 4: a new line, then 2 spaces
  EXPECT_EQ(p.takeOutput(), "   \r\n  ");
  p.spaces(2);
  p.tab(3);  // its own column: nothing
  EXPECT_EQ(p.takeOutput(), "  ");
}

TEST(ReportPrinter, FitRuleAndWrapAtColumn80) {
  ReportPrinter p;
  p.tab(76);
  p.printNumber(25.4f);  // 6 columns, 5 left
  EXPECT_EQ(p.takeOutput(), std::string(75, ' ') + "\r\n 25.4 ");

  p.printText(std::string(85, 'Q'));
  EXPECT_EQ(p.column(), 6);
  EXPECT_EQ(p.takeOutput(), std::string(80, 'Q') + "\r\n" + std::string(5, 'Q'));

  p.printText(std::string(80, 'Q'));  // fills the line: the next newLine leaves an empty line
  p.newLine();
  EXPECT_EQ(p.takeOutput(), std::string(80, 'Q') + "\r\n\r\n");

  p.tab(78);
  p.printUsing("#.####", 0.5f);  // no fit rule
  EXPECT_EQ(p.takeOutput(), std::string(77, ' ') + "0.5\r\n000");
}

TEST(ReportPrinter, TakeOutputStartsANewDocument) {
  ReportPrinter p;
  p.printText("AB");
  EXPECT_EQ(p.takeOutput(), "AB");
  EXPECT_EQ(p.output(), "");
  EXPECT_EQ(p.column(), 1);
}

TEST(ReportPrinter, ControlBytesNeverReachThePrinter) {
  ReportPrinter p;
  p.printText("ACME\f\x1b" "E\r");
  EXPECT_EQ(p.takeOutput(), "ACME??E?");
}

}  // namespace
}  // namespace orifice
