// The spool's record of a sheet: its byte count, then each text as a length
// and its bytes and each list as a count and its items, in the order of the
// DataSheet members; the plot's numbers as the bytes of their doubles. The
// file is the program's own, read back by the same program: no version.
#include "pdf/pdf_data_sheet_spool.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

namespace orifice {
namespace {

// Appends to the caller's string and keeps no state of its own. Counts and doubles go out as raw
// bytes in the machine's own order, so on a little-endian machine the text "AB" becomes 02 00 00
// 00 41 42.
class Writer {
 public:
  explicit Writer(std::string& out) : out_(out) {}
  void count(std::size_t n) {
    const auto value = static_cast<std::uint32_t>(n);
    out_.append(reinterpret_cast<const char*>(&value), sizeof value);
  }
  void text(const std::string& s) {
    count(s.size());
    out_ += s;
  }
  void number(double value) { out_.append(reinterpret_cast<const char*>(&value), sizeof value); }
  void texts(const std::vector<std::string>& list) {
    count(list.size());
    for (const std::string& s : list) text(s);
  }

 private:
  std::string& out_;
};

// Failure is sticky: once a read finds too few bytes, ok_ stays false and every later read gives
// zero or an empty text or list. That lets decode() read many fields in a row and look at ok()
// only now and then.
class Reader {
 public:
  explicit Reader(std::string_view in) : in_(in) {}
  bool ok() const { return ok_; }
  std::size_t count() {
    std::uint32_t value = 0;
    take(&value, sizeof value);
    return ok_ ? value : 0;
  }
  std::string text() {
    const std::size_t n = count();
    // The length is checked against the bytes left after the count itself, so a damaged length
    // fails here instead of giving a shortened text.
    if (!ok_ || n > in_.size()) {
      ok_ = false;
      return {};
    }
    // Copied, not viewed: the sheet outlives the spool's buffer, which the next record overwrites.
    std::string s(in_.substr(0, n));
    in_.remove_prefix(n);
    return s;
  }
  double number() {
    double value = 0;
    take(&value, sizeof value);
    return value;
  }
  std::vector<std::string> texts() {
    std::vector<std::string> list(count());
    for (std::string& s : list) s = text();
    return list;
  }

 private:
  // All or nothing: when fewer than n bytes are left, the target keeps the zero its caller gave
  // it.
  void take(void* to, std::size_t n) {
    if (!ok_ || in_.size() < n) {
      ok_ = false;
      return;
    }
    // A number can start at any offset after a text, so its bytes are copied rather than read
    // through a cast pointer.
    std::memcpy(to, in_.data(), n);
    in_.remove_prefix(n);
  }
  std::string_view in_;
  bool ok_ = true;
};

// decode() must read exactly this order with the same types. A member added here has to be added
// there at the same place, or every field after it is misread.
void encode(const DataSheet& sheet, std::string& out) {
  Writer w(out);
  w.text(sheet.tag);
  w.count(sheet.sections.size());
  for (const DataSheetSection& s : sheet.sections) {
    w.text(s.title);
    w.count(s.rows.size());
    for (const DataSheetRow& row : s.rows) {
      w.text(row.label);
      w.text(row.value);
      w.text(row.unit);
    }
    w.count(s.tables.size());
    for (const DataSheetTable& table : s.tables) {
      w.texts(table.headings);
      w.count(table.rows.size());
      for (const std::vector<std::string>& cells : table.rows) w.texts(cells);
    }
  }
  w.text(sheet.remarks);
  w.count(sheet.revisions.size());
  for (const DataSheetRevision& r : sheet.revisions) {
    for (const std::string* s : {&r.revision, &r.date, &r.note, &r.preparedBy, &r.checkedBy, &r.approvedBy}) w.text(*s);
  }
  w.texts(sheet.warnings);
  // The optional plot is marked by a count of 0 or 1, and its fields follow only after a 1.
  w.count(sheet.plot ? 1 : 0);
  if (sheet.plot) {
    const DataSheetPlot& p = *sheet.plot;
    w.text(p.flowUnit);
    w.text(p.diffUnit);
    for (const double value : {p.maxFlow, p.maxDiff, p.normalFlow, p.normalDiff, p.uncertaintyPct}) w.number(value);
  }
  w.text(sheet.source);
}

// Each list is resized to its count first and its items are then filled in place. False means the
// record ended too early, and the sheet is then only partly filled.
bool decode(std::string_view in, DataSheet& sheet) {
  Reader r(in);
  sheet.tag = r.text();
  sheet.sections.resize(r.ok() ? r.count() : 0);
  for (DataSheetSection& s : sheet.sections) {
    s.title = r.text();
    s.rows.resize(r.ok() ? r.count() : 0);
    for (DataSheetRow& row : s.rows) {
      row.label = r.text();
      row.value = r.text();
      row.unit = r.text();
    }
    s.tables.resize(r.ok() ? r.count() : 0);
    for (DataSheetTable& table : s.tables) {
      table.headings = r.texts();
      table.rows.resize(r.ok() ? r.count() : 0);
      for (std::vector<std::string>& cells : table.rows) cells = r.texts();
    }
    // Stops at the first damaged section, instead of going through all the others the count
    // promised.
    if (!r.ok()) return false;
  }
  sheet.remarks = r.text();
  sheet.revisions.resize(r.ok() ? r.count() : 0);
  for (DataSheetRevision& rev : sheet.revisions) {
    for (std::string* s : {&rev.revision, &rev.date, &rev.note, &rev.preparedBy, &rev.checkedBy, &rev.approvedBy}) {
      *s = r.text();
    }
  }
  sheet.warnings = r.texts();
  if (r.ok() && r.count() == 1) {
    DataSheetPlot p;
    p.flowUnit = r.text();
    p.diffUnit = r.text();
    for (double* value : {&p.maxFlow, &p.maxDiff, &p.normalFlow, &p.normalDiff, &p.uncertaintyPct}) *value = r.number();
    sheet.plot = p;
  }
  sheet.source = r.text();
  return r.ok();
}

// Reads errno, so it must come right after the call that failed. The word given completes the
// sentence: "make" gives "cannot make the data sheets' temporary file: " and the system's reason.
Status spoolFailure(const char* what) {
  return Status::error(StatusCode::kIoFailed,
                       std::string("cannot ") + what + " the data sheets' temporary file: " + std::strerror(errno));
}

}  // namespace

Result<DataSheetSpool> DataSheetSpool::create() {
  // The system removes a tmpfile when it is closed, so the fclose in the destructor is all the
  // cleanup needed.
  std::FILE* file = std::tmpfile();
  if (!file) return spoolFailure("make");
  return DataSheetSpool(file);
}

// The source is left with a null file, which its destructor skips, so the file is closed once.
DataSheetSpool::DataSheetSpool(DataSheetSpool&& other) noexcept
    : file_(std::exchange(other.file_, nullptr)), buffer_(std::move(other.buffer_)) {}
DataSheetSpool& DataSheetSpool::operator=(DataSheetSpool&& other) noexcept {
  // Without this test a self-move would close the file and then keep the closed pointer.
  if (this != &other) {
    if (file_) std::fclose(file_);
    file_ = std::exchange(other.file_, nullptr);
    buffer_ = std::move(other.buffer_);
  }
  return *this;
}
DataSheetSpool::~DataSheetSpool() {
  if (file_) std::fclose(file_);
}

Status DataSheetSpool::add(const DataSheet& sheet) {
  // Eight bytes are held free for the size, which is known only after encoding, so that size and
  // record go out in one write. A record of 100 bytes makes a buffer of 108 with 100 stored in
  // front.
  buffer_.assign(sizeof(std::uint64_t), '\0');
  encode(sheet, buffer_);
  const std::uint64_t size = buffer_.size() - sizeof(std::uint64_t);
  std::memcpy(buffer_.data(), &size, sizeof size);
  if (std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size()) return spoolFailure("write");
  return Status::ok();
}

Status DataSheetSpool::rewind() {
  // A stream must be flushed or repositioned between writing and reading. The explicit flush also
  // brings out an error in writing bytes that were still buffered.
  if (std::fflush(file_) != 0 || std::fseek(file_, 0, SEEK_SET) != 0) return spoolFailure("read");
  return Status::ok();
}

Result<std::optional<DataSheet>> DataSheetSpool::next() {
  std::uint64_t size = 0;
  const std::size_t got = std::fread(&size, 1, sizeof size, file_);
  // Only an end exactly between two records is the normal end; a size cut short goes on to the
  // failure below.
  if (got == 0 && std::feof(file_)) return std::optional<DataSheet>();
  buffer_.resize(static_cast<std::size_t>(size));
  DataSheet sheet;
  // The tests run in order, so decode() sees the buffer only when the size and the whole record
  // have been read.
  if (got != sizeof size || std::fread(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size() ||
      !decode(buffer_, sheet)) {
    return spoolFailure("read");
  }
  return std::optional<DataSheet>(std::move(sheet));
}

}  // namespace orifice
