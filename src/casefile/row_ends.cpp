/*
 * Scans case file bytes for quotes and line ends without building cells. RowEnds keeps its state
 * from one take() to the next, so a piece may stop anywhere, even inside a doubled quote, but the
 * pieces must come in order. Quoted text is jumped over with quotedCellEnd. The state and last
 * byte left at the end decide what repair() returns.
 */
#include "casefile/row_ends.h"

#include <cstring>

namespace orifice {

QuotedCellEnd quotedCellEnd(std::string_view bytes, std::size_t from, bool lastBytes) {
  QuotedCellEnd end;
  const char* b = bytes.data();
  std::size_t q = from;
  while (q < bytes.size()) {
    const void* found = std::memchr(b + q, '"', bytes.size() - q);
    if (found == nullptr) return end;
    const auto p = static_cast<std::size_t>(static_cast<const char*>(found) - b);
    if (p + 1 == bytes.size() && !lastBytes) {
      end.pendingQuote = true;
      return end;
    }
    // The pair is stepped over whole, so its second quote is not taken for a closing one: in a""b"
    // from 0, the quote at 1 moves q to 3 and the quote at 4 closes.
    if (p + 1 < bytes.size() && b[p + 1] == '"') {
      end.doubledQuotes = true;
      q = p + 2;
      continue;
    }
    end.close = p;
    return end;
  }
  return end;
}

void RowEnds::endLine() {
  if (lineHasBytes_) ++rows_;
  lineHasBytes_ = false;
  state_ = State::kCellStart;
}

void RowEnds::take(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char ch = bytes[i];
    // A CR does not count, so a line of only CR LF is no row.
    if (ch != '\n' && ch != '\r') lineHasBytes_ = true;
    switch (state_) {
      case State::kCellStart:
        if (ch == '"') state_ = State::kQuoted;
        else if (ch == '\n') endLine();
        else if (ch != separator_) state_ = State::kUnquoted;
        break;
      case State::kUnquoted:
        if (ch == separator_) state_ = State::kCellStart;
        if (ch == '\n') endLine();
        if (ch == '"') state_ = State::kSpoiledLine;
        break;
      case State::kQuoted: {
        // The quoted text at once, to its closing quote (or a line end that ends a log's row).
        const QuotedCellEnd end = quotedCellEnd(bytes, i, false);
        const std::size_t upTo = end.close != std::string_view::npos ? end.close : bytes.size();
        lineHasBytes_ = true;
        if (singleLineRows_) {
          const void* lineEnd = std::memchr(bytes.data() + i, '\n', upTo - i);
          if (lineEnd != nullptr) {
            // Scanning resumes after this line end at a cell start, so a quote left open in one
            // log row cannot swallow the next rows.
            i = static_cast<std::size_t>(static_cast<const char*>(lineEnd) - bytes.data());
            endLine();
            break;
          }
        }
        if (end.close != std::string_view::npos) {
          i = end.close;
          state_ = State::kQuoteInQuoted;
        } else {
          i = bytes.size() - 1;  // a pending quote is the last byte: the next piece says what it is
          if (end.pendingQuote) state_ = State::kQuoteInQuoted;
        }
        break;
      }
      case State::kQuoteInQuoted:
        // Reached only when the quote before ended the previous piece; quotedCellEnd steps over
        // pairs within one piece.
        if (ch == '"') state_ = State::kQuoted;
        else if (ch == separator_) state_ = State::kCellStart;
        else if (ch == '\n') endLine();
        else state_ = ch == '\r' ? State::kCloseThenCr : State::kSpoiledLine;
        break;
      case State::kCloseThenCr:
        if (ch == '\n') endLine();
        else state_ = State::kSpoiledLine;
        break;
      case State::kSpoiledLine:
        if (ch == '\n') endLine();
        break;
    }
  }
  if (!bytes.empty()) last_ = bytes.back();
}

std::string_view RowEnds::repair() const {
  switch (state_) {
    case State::kQuoted: return "\"\r\n";
    case State::kCloseThenCr: return "\n";
    case State::kCellStart:
      // last_ is still NUL when nothing was taken; otherwise a cell start without an LF follows a
      // separator, as in "A,".
      if (last_ == '\n' || last_ == '\0') return {};
      return "\r\n";
    default: return last_ == '\r' ? "\n" : "\r\n";  // a CR in an unquoted cell ends the line with an LF
  }
}

std::string_view lineEndRepair(std::string_view tail) {
  // With single-line rows each LF leads back to a cell start, so a tail that begins inside a row
  // is read correctly from its next line on.
  RowEnds ends(true);
  ends.take(tail);
  return ends.repair();
}

}  // namespace orifice
