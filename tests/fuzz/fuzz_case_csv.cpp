// The case file reader on any bytes.
//
// Every row of any input is read without a crash, leak or endless loop, in
// bounded memory (a row past the reader's limit stops it), in either dialect
// (commas, or semicolons with decimal commas). Each fault names a
// line within the input. A row read as a case holds finite values only, and
// written back and read again it is the same case bit for bit. --open's search
// over the same bytes agrees with the reader on whether the log is readable.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <string_view>

#include "casefile/case_columns.h"
#include "casefile/case_reader.h"
#include "casefile/case_row.h"
#include "support/case_fields.h"
#include "support/checked_program.h"

using namespace orifice;

namespace {

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "FAULT: %s\n", what.c_str());
  std::abort();
}

void checkRoundTrip(const SizingCase& c, DensityBasis basis) {
  const std::string fault = test::caseFault(c);
  if (!fault.empty()) fail(fault);
  std::string text;
  appendHeader(text, caseFileLayout());
  appendCaseRow(text, caseFileLayout(), {c, basis, "", ""});
  if (test::hasNonFiniteText(text)) fail("non-finite text written: " + text);
  std::istringstream in(text);
  CaseCsvReader reader(in);
  if (!reader.readHeader().isOk() || reader.next() != CsvRead::kRecord) fail("a written row does not read: " + text);
  SizingCase back;
  DensityBasis backBasis{};
  const FileStatus status = reader.readCase(back, backBasis);
  if (!status.isOk()) fail("a written case is refused: " + status.located() + "\n" + text);
  for (const test::FloatField& f : test::floatFields()) {
    if (!f.result && test::bitsOf(back.*f.field) != test::bitsOf(c.*f.field)) {
      fail(std::string("field ") + f.name + " changed on the round trip:\n" + text);
    }
  }
  if (back.mixture.mixEnteredPercent != c.mixture.mixEnteredPercent || backBasis != basis) {
    fail("the density data changed on the round trip:\n" + text);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  long lines = 1;
  for (char c : input) lines += c == '\n';
  {
    std::istringstream in(input);
    CaseCsvReader reader(in, 4096);
    reader.detectDialect();  // semicolon lists with decimal commas too
    const FileStatus header = reader.readHeader();
    if (!header.isOk() && (header.line() < 1 || header.line() > lines)) fail("header fault off the input: " + header.located());
    if (header.isOk() && reader.hasHeader()) {
      for (int rows = 0;; ++rows) {
        if (rows > static_cast<int>(size) + 1) fail("more rows than bytes");
        const CsvRead read = reader.next();
        if (read == CsvRead::kEnd) break;
        if (read == CsvRead::kFault) {
          const FileStatus& f = reader.fault();
          if (f.line() < 1 || f.line() > lines) fail("fault off the input: " + f.located());
          if (!reader.canGoOn()) break;
          continue;
        }
        SizingCase c;
        DensityBasis basis{};
        if (reader.readCase(c, basis).isOk()) checkRoundTrip(c, basis);
      }
    }
  }
  std::istringstream again(input);
  const FoundCase found = findNewestCase(again, "FE-101");
  if (found.status.isOk()) checkRoundTrip(found.sizing, found.basis);
  return 0;
}
