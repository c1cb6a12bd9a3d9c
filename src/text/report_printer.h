// ReportPrinter: the line printer that the calculation sheet writes to.
//
// It composes the sheet in memory with its own column position (1 at the start
// of each line); newLine sends CR LF, formFeed sends FF CR LF. The printer never
// scrolls. takeOutput hands the composed bytes to whoever delivers them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orifice {

class ReportPrinter {
 public:
  void printText(std::string_view text);  // fit rule at 80 columns, as on the console
  void printNumber(float value);          // plain form and one space, fit rule
  void printUsing(std::string_view mask, float value);  // no fit rule
  void tab(int column);
  void spaces(int count);
  void newLine();   // "\r\n"
  void formFeed();  // "\f\r\n"
  int column() const { return column_; }

  // The bytes composed so far; takeOutput also starts a new, empty document.
  const std::string& output() const { return out_; }
  std::string takeOutput();

 private:
  void put(std::string_view text);
  std::string out_;
  int column_ = 1;
};

}  // namespace orifice

namespace orifice {

// Where a composed sheet goes. deliver writes the whole sheet in one go; on
// failure it returns ok = false and a short reason for the screen (upper case,
// in the program's style, e.g. "CANNOT OPEN orifice-sheets.txt: PERMISSION DENIED").
struct PrintResult {
  bool ok = true;
  std::string reason;
};

class PrinterOutput {
 public:
  virtual ~PrinterOutput() = default;
  virtual PrintResult deliver(std::string_view sheet) = 0;
};

// Keeps the delivered sheets in memory; tests and the fuzzers read them.
class MemoryPrinterOutput : public PrinterOutput {
 public:
  PrintResult deliver(std::string_view sheet) override {
    if (!failWith.empty()) return {false, failWith};
    sheets.emplace_back(sheet);
    return {};
  }
  std::vector<std::string> sheets;
  std::string failWith;  // when set, every delivery fails with this reason
};

}  // namespace orifice
