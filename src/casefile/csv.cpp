#include "casefile/csv.h"

#include "casefile/row_ends.h"
#include "text/number_cell.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace orifice {
namespace {

constexpr std::size_t kFirstBufferBytes = 64 * 1024;
constexpr std::string_view kTorn = "TORN ROW: NO LINE END AT THE END OF THE FILE";

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Bytes that end an unquoted cell or need a closer look, for each separator.
constexpr std::array<bool, 256> specialBytes(char separator) {
  std::array<bool, 256> special{};
  for (char c : {separator, '\n', '\r', '"'}) special[static_cast<unsigned char>(c)] = true;
  return special;
}
constexpr std::array<bool, 256> kCommaSpecial = specialBytes(',');
constexpr std::array<bool, 256> kSemicolonSpecial = specialBytes(';');

const std::array<bool, 256>* specialOf(const CsvDialect& dialect) {
  return dialect.separator == ';' ? &kSemicolonSpecial : &kCommaSpecial;
}

bool needsQuotes(std::string_view cell, const std::array<bool, 256>& special) {
  return std::any_of(cell.begin(), cell.end(), [&](char c) { return special[static_cast<unsigned char>(c)]; });
}

}  // namespace

CsvReader::CsvReader(std::istream& in, std::size_t maxRowBytes)
    : in_(in), maxRowBytes_(std::max<std::size_t>(maxRowBytes, 16)), special_(specialOf(dialect_)) {
  buf_.resize(std::min(kFirstBufferBytes, maxRowBytes_));
}

bool CsvReader::refill() {
  if (eof_) return false;
  if (begin_ > 0) {
    std::memmove(buf_.data(), buf_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  if (end_ == buf_.size()) {
    if (buf_.size() >= maxRowBytes_) return false;
    buf_.resize(std::min(buf_.size() * 2, maxRowBytes_));
  }
  in_.read(buf_.data() + end_, static_cast<std::streamsize>(buf_.size() - end_));
  const auto got = static_cast<std::size_t>(std::max<std::streamsize>(in_.gcount(), 0));
  end_ += got;
  if (got == 0) {
    eof_ = true;
    readFailed_ = in_.bad();
  }
  return true;
}

CsvReader::Scan CsvReader::fault(FileCode code, std::string_view text, long line, std::size_t at) {
  fault_ = FileStatus::error(code, {}, std::string(text), line);
  faultCell_ = cells_.size();
  faultAt_ = at;
  return Scan::kFault;
}

inline void CsvReader::addCell(std::size_t begin, std::size_t end, bool doubled) {
  if (doubled) doubled_.push_back(cells_.size());
  cells_.emplace_back(buf_.data() + begin, end - begin);
}

// Scans one record from begin_. kMore: the bytes read so far end inside it
// (scan again after refill). The record's cells are left in cells_.
CsvReader::Scan CsvReader::scanRecord() {
  const char* b = buf_.data();
  const char separator = dialect_.separator;
  const std::array<bool, 256>& special = *special_;
  // Empty lines are skipped for good.
  while (begin_ < end_) {
    if (b[begin_] == '\n') {
      ++begin_;
      ++line_;
    } else if (b[begin_] == '\r' && begin_ + 1 < end_ && b[begin_ + 1] == '\n') {
      begin_ += 2;
      ++line_;
    } else if (b[begin_] == '\r' && begin_ + 1 == end_ && !eof_) {
      return Scan::kMore;
    } else {
      break;
    }
  }
  if (begin_ == end_) return eof_ ? Scan::kEnd : Scan::kMore;

  recordLine_ = line_;
  cells_.clear();
  doubled_.clear();
  long lines = 0;  // line ends inside quoted cells so far
  std::size_t pos = begin_;
  for (;;) {
    if (pos < end_ && b[pos] == '"') {
      const std::size_t open = pos;
      const long openLine = line_ + lines;
      const QuotedCellEnd quoted = quotedCellEnd({b, end_}, open + 1, eof_);
      const std::size_t close = quoted.close;
      const bool doubled = quoted.doubledQuotes;
      const std::size_t upTo = close == std::string_view::npos ? end_ : close;
      // A line end before the closing quote of a log's row: the row is damaged, and ends there.
      if (singleLineRows_ && open + 1 < upTo && std::memchr(b + open + 1, '\n', upTo - open - 1) != nullptr) {
        return fault(FileCode::kUnbalancedQuote, "QUOTE NOT CLOSED", recordLine_, open);
      }
      if (close == std::string_view::npos) {
        if (!eof_) return Scan::kMore;
        // A quoted cell cut off on its own line is a torn row; one that ran
        // over line ends to the end of the file lost its closing quote.
        if (!lastRowMayLackLineEnd_ && std::find(b + open, b + end_, '\n') == b + end_) {
          return fault(FileCode::kTornRow, kTorn, recordLine_, end_);
        }
        return fault(FileCode::kUnbalancedQuote, "QUOTE NOT CLOSED", openLine, open);
      }
      lines += std::count(b + open + 1, b + close, '\n');
      pos = close + 1;
      if (pos == end_) {
        if (lastRowMayLackLineEnd_) {
          addCell(open + 1, close, doubled);
          break;
        }
        // No line end after the last cell: torn, and the cell may be cut short.
        return fault(FileCode::kTornRow, kTorn, recordLine_, end_);
      }
      const char c = b[pos];
      if (c == '\r' && pos + 1 == end_ && !eof_) return Scan::kMore;
      const bool lineEnd = c == '\n' || (c == '\r' && pos + 1 < end_ && b[pos + 1] == '\n');
      if (c != separator && !lineEnd) {
        return fault(FileCode::kStrayQuote, "TEXT AFTER A CLOSING QUOTE", line_ + lines, pos);
      }
      addCell(open + 1, close, doubled);
      if (c == separator) {
        ++pos;
        continue;
      }
      pos += c == '\r' ? 2 : 1;
      break;
    }
    const std::size_t start = pos;
    while (pos < end_) {
      const char c = b[pos];
      if (!special[static_cast<unsigned char>(c)]) {
        ++pos;
        continue;
      }
      if (c != '\r') break;
      if (pos + 1 == end_ && !eof_) return Scan::kMore;
      if (pos + 1 < end_ && b[pos + 1] == '\n') break;
      ++pos;  // a lone CR is part of the cell
    }
    if (pos == end_) {
      if (!eof_) return Scan::kMore;
      if (lastRowMayLackLineEnd_) {
        addCell(start, pos, false);
        break;
      }
      return fault(FileCode::kTornRow, kTorn, recordLine_, end_);
    }
    const char c = b[pos];
    if (c == '"') return fault(FileCode::kStrayQuote, "QUOTE INSIDE AN UNQUOTED CELL", line_ + lines, pos);
    addCell(start, pos, false);
    if (c == separator) {
      ++pos;
      continue;
    }
    pos += c == '\r' ? 2 : 1;
    break;
  }
  begin_ = pos;
  line_ += lines + 1;
  return Scan::kRecord;
}

// The quoted cells' doubled quotes undone in place, once the record is whole.
void CsvReader::undoDoubledQuotes() {
  for (const std::size_t n : doubled_) {
    char* const cell = buf_.data() + (cells_[n].data() - buf_.data());
    std::size_t w = 0;
    for (std::size_t r = 0; r < cells_[n].size(); ++r) {
      cell[w++] = cell[r];
      if (cell[r] == '"') ++r;  // the second quote of a pair
    }
    cells_[n] = std::string_view(cell, w);
  }
  doubled_.clear();
}

bool CsvReader::skipRestOfLine() {
  const char* b = buf_.data();
  const void* found = begin_ < end_ ? std::memchr(b + begin_, '\n', end_ - begin_) : nullptr;
  if (found == nullptr) {
    if (!eof_) {
      begin_ = end_;  // nothing of this line is needed
      return false;
    }
    begin_ = end_;
    return true;
  }
  begin_ = static_cast<std::size_t>(static_cast<const char*>(found) - b) + 1;
  ++line_;
  return true;
}

// Takes a byte order mark off the start of the input, and the dialect from
// the first line when it is to be detected. False while more input is needed.
bool CsvReader::lookAtStart() {
  const std::string_view read(buf_.data() + begin_, end_ - begin_);
  const std::size_t lineEnd = read.find('\n');
  const bool whole = eof_ || lineEnd != std::string_view::npos;
  if (!whole && (read.size() < kByteOrderMark.size() || detectDialect_)) return false;
  std::string_view line = read.substr(0, lineEnd);
  if (line.starts_with(kByteOrderMark)) {
    begin_ += kByteOrderMark.size();
    line.remove_prefix(kByteOrderMark.size());
  }
  if (detectDialect_ && line.find(';') != std::string_view::npos && line.find(',') == std::string_view::npos) {
    dialect_ = kSemicolonDialect;
    special_ = specialOf(dialect_);
  }
  atStart_ = false;
  return true;
}

CsvRead CsvReader::next() {
  if (broken_) return CsvRead::kFault;
  cells_.clear();
  doubled_.clear();
  while (atStart_ && !lookAtStart()) {
    if (!refill()) atStart_ = false;  // a first line longer than a row may be: the scan says so
  }
  for (;;) {
    if (skipLine_) {
      if (!skipRestOfLine()) {
        if (!refill()) skipLine_ = false;
        continue;
      }
      skipLine_ = false;
    }
    const Scan scan = scanRecord();
    switch (scan) {
      case Scan::kRecord:
        undoDoubledQuotes();
        return CsvRead::kRecord;
      case Scan::kEnd:
        if (readFailed_) {
          fault_ = FileStatus::error(FileCode::kReadFailed, {}, "THE FILE CANNOT BE READ", line_);
          broken_ = true;
          return CsvRead::kFault;
        }
        return CsvRead::kEnd;
      case Scan::kFault:
        undoDoubledQuotes();
        if (fault_.code() == FileCode::kStrayQuote ||
            (fault_.code() == FileCode::kUnbalancedQuote && singleLineRows_)) {
          begin_ = faultAt_;
          line_ = fault_.line();
          skipLine_ = true;
        } else if (fault_.code() == FileCode::kTornRow) {
          begin_ = end_;
        } else {
          broken_ = true;
        }
        return CsvRead::kFault;
      case Scan::kMore:
        if (!refill()) {
          // The limit is crossed in the cell after the whole ones.
          faultCell_ = cells_.size();
          cells_.clear();
          doubled_.clear();
          fault_ = FileStatus::error(FileCode::kRowTooLong,
                                     {}, "ROW LONGER THAN " + std::to_string(maxRowBytes_) + " BYTES", line_);
          broken_ = true;
          return CsvRead::kFault;
        }
        break;
    }
  }
}

CsvRowWriter::CsvRowWriter(std::string& out, CsvDialect dialect, NumberTexts* texts)
    : out_(out), dialect_(dialect), special_(specialOf(dialect)), texts_(texts) {}

void CsvRowWriter::separate() {
  if (!first_) out_ += dialect_.separator;
  first_ = false;
}

void CsvRowWriter::markDecimals(std::size_t start) {
  if (dialect_.decimalMark == '.') return;
  std::replace(out_.begin() + static_cast<std::ptrdiff_t>(start), out_.end(), '.', dialect_.decimalMark);
}

void CsvRowWriter::text(std::string_view cell) {
  separate();
  if (!needsQuotes(cell, *special_)) {
    out_ += cell;
    return;
  }
  out_ += '"';
  // Each quote doubled: the text up to and with it, then the quote again.
  for (std::size_t at = 0; at < cell.size();) {
    const std::size_t quote = cell.find('"', at);
    if (quote == std::string_view::npos) {
      out_.append(cell, at);
      break;
    }
    out_.append(cell, at, quote + 1 - at);
    out_ += '"';
    at = quote + 1;
  }
  out_ += '"';
}

namespace {

// The text of a value the calculation rounded to places (0 to 6), at out:
// the value lies within a float's step of a whole number of places, and that
// number, found in double precision, is its text. Returns the length.
std::size_t writeDecimals(float value, int places, char* out) {
  constexpr double kPowers[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
  const double scaled = static_cast<double>(value) * kPowers[places];
  if (std::fabs(scaled) >= 0x1p53) {
    const auto [end, ec] = std::to_chars(out, out + 64, value, std::chars_format::fixed, places);
    return ec == std::errc() ? static_cast<std::size_t>(end - out) : 0;
  }
  const long long units = std::llround(scaled);
  char digits[32];
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, units < 0 ? -units : units);
  const std::string_view whole(digits, static_cast<std::size_t>(end - digits));
  std::size_t n = 0;
  if (value < 0 || (units == 0 && std::signbit(value))) out[n++] = '-';
  const auto placesCount = static_cast<std::size_t>(places);
  const auto put = [&](std::string_view text) {
    std::memcpy(out + n, text.data(), text.size());
    n += text.size();
  };
  if (placesCount == 0) {
    put(whole);
  } else if (whole.size() <= placesCount) {
    put("0.");
    for (std::size_t z = whole.size(); z < placesCount; ++z) out[n++] = '0';
    put(whole);
  } else {
    put(whole.substr(0, whole.size() - placesCount));
    out[n++] = '.';
    put(whole.substr(whole.size() - placesCount));
  }
  return n;
}


// The text of value at out: the shortest plain form (places -1) or that many places.
std::size_t writeNumber(float value, int places, char* out) {
  return places < 0 ? writePlainShortest(value, out) : writeDecimals(value, places, out);
}

}  // namespace

NumberTexts::NumberTexts()
    : slots_(std::make_unique<std::array<Slot, std::size_t{1} << kSlotBits>>()),
      longText_(std::make_unique<char[]>(kPlainTextMax)) {}

std::string_view NumberTexts::of(float value, int places) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  const auto kind = static_cast<std::int8_t>(places);
  Slot& slot = (*slots_)[((bits + static_cast<std::uint32_t>(places + 1)) * 2654435761u) >> (32 - kSlotBits)];
  if (slot.length == 0 || slot.bits != bits || slot.places != kind) {
    char* const plain = longText_.get();
    const std::size_t length = writeNumber(value, places, plain);
    if (length > sizeof slot.text) return {plain, length};
    std::memcpy(slot.text, plain, length);
    slot.length = static_cast<std::uint8_t>(length);
    slot.bits = bits;
    slot.places = kind;
  }
  return {slot.text, slot.length};
}

void CsvRowWriter::number(float value) {
  separate();
  if (!std::isfinite(value)) return;
  const std::size_t start = out_.size();
  if (texts_) {
    out_ += texts_->of(value, -1);
  } else {
    char plain[kPlainTextMax];
    out_.append(plain, writePlainShortest(value, plain));
  }
  markDecimals(start);
}

void CsvRowWriter::real(double value) {
  separate();
  if (!std::isfinite(value)) return;
  char digits[kPlainTextMax];
  const std::size_t start = out_.size();
  out_.append(digits, writePlainShortest(value, digits));
  markDecimals(start);
}


void CsvRowWriter::decimals(float value, int places) {
  separate();
  if (!std::isfinite(value) || places < 0 || places > 6) return;
  // Every batch row writes five such results, mostly of few distinct values:
  // their texts are kept as the shortest forms are (NumberTexts).
  const std::size_t start = out_.size();
  if (texts_) {
    out_ += texts_->of(value, places);
  } else {
    char plain[kPlainTextMax];
    out_.append(plain, writeDecimals(value, places, plain));
  }
  markDecimals(start);
}

void CsvRowWriter::whole(int value) {
  separate();
  char digits[16];
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
  if (ec == std::errc()) out_.append(digits, end);
}

void CsvRowWriter::empty() { separate(); }

void CsvRowWriter::endRow() {
  out_ += "\r\n";
  first_ = true;
}

std::string floatText(float value) {
  std::string out;
  CsvRowWriter(out).number(value);
  return out;
}

}  // namespace orifice
