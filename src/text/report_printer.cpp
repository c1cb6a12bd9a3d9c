// The printer: the sheet composed in memory with its own column position.
#include "text/report_printer.h"

#include <algorithm>

#include "text/numbers.h"

namespace orifice {
namespace {

constexpr int kPrinterColumns = 80;
constexpr int kMostSpaces = 2 * kPrinterColumns;  // more only adds blank wrapped lines
constexpr std::string_view kLineEnd = "\r\n";

// Control bytes in a text (a typed company name, say) would drive the printer.
char printable(char c) {
  const auto code = static_cast<unsigned char>(c);
  return (code < 32 || code == 127) ? '?' : c;
}

}  // namespace

void ReportPrinter::put(std::string_view text) {
  for (char c : text) {
    out_.push_back(printable(c));
    if (column_ < kPrinterColumns) {
      ++column_;
    } else {
      newLine();  // a character in column 80 ends the printer line at once
    }
  }
}

void ReportPrinter::printText(std::string_view text) {
  const auto columnsLeft = static_cast<std::size_t>(kPrinterColumns + 1 - column_);
  if (text.size() > columnsLeft && column_ != 1) newLine();
  put(text);
}

void ReportPrinter::printNumber(float value) { printText(numberText(value) + " "); }

void ReportPrinter::printUsing(std::string_view mask, float value) { put(usingText(mask, value)); }

void ReportPrinter::tab(int column) {
  column = std::clamp(column, 1, kPrinterColumns);
  if (column_ == column) return;
  if (column_ > column) {
    newLine();
    spaces(column - 1);
  } else {
    spaces(column - column_);
  }
}

void ReportPrinter::spaces(int count) {
  count = std::clamp(count, 0, kMostSpaces);
  put(std::string(static_cast<std::size_t>(count), ' '));
}

void ReportPrinter::newLine() {
  out_ += kLineEnd;
  column_ = 1;
}

void ReportPrinter::formFeed() {
  out_.push_back('\f');
  out_ += kLineEnd;
  column_ = 1;
}

std::string ReportPrinter::takeOutput() {
  std::string sheet = std::move(out_);
  out_.clear();
  column_ = 1;
  return sheet;
}

}  // namespace orifice
