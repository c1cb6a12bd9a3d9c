// Line input: the edited line, its echo, and the answer taken from it.
#include <algorithm>

#include "console/console.h"
#include "console/line_editor.h"

namespace orifice {
namespace {

constexpr std::string_view kPrompt = "? ";
constexpr std::string_view kRedo = "?Redo from start";

bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

// startRow_ copies originRow_, which works because originRow_ is declared earlier in the class and
// so is initialised first.
LineEditor::LineEditor(Console& con)
    : con_(con), originRow_(con.cursorRow()), originColumn_(con.cursorColumn()), startRow_(originRow_) {}

// Counts cells from column 1 of the origin row. With 80 columns and originColumn_ 3, index 77
// falls in column 80 of that row and index 78 in column 1 of the next.
int LineEditor::rowOf(std::size_t index) const {
  return originRow_ + (originColumn_ - 1 + static_cast<int>(index)) / kScreenColumns;
}

int LineEditor::columnOf(std::size_t index) const {
  return (originColumn_ - 1 + static_cast<int>(index)) % kScreenColumns + 1;
}

void LineEditor::makeVisible(std::size_t index) {
  // Each scroll moves the text up one row, so the origin moves with it and every index keeps
  // pointing at its own character.
  while (rowOf(index) > kScrollRows) {
    con_.scrollUp();
    --originRow_;
  }
}

void LineEditor::draw(std::size_t from) {
  for (std::size_t i = from; i < line_.size(); ++i) {
    makeVisible(i);
    con_.putCell(rowOf(i), columnOf(i), static_cast<unsigned char>(line_[i]));
  }
}

void LineEditor::blank(std::size_t from, std::size_t to) {
  for (std::size_t i = from; i < to; ++i) con_.putCell(rowOf(i), columnOf(i), ' ');
}

void LineEditor::placeCursor() {
  // The cursor may stand one past the last character, which can be on a row that nothing has been
  // drawn on yet.
  makeVisible(cursor_);
  con_.screen_.cursorRow = rowOf(cursor_);
  con_.screen_.cursorColumn = columnOf(cursor_);
}

LineEditor::Outcome LineEditor::refuse() {
  con_.beep();
  return Outcome::Refused;
}

LineEditor::Outcome LineEditor::typeCharacter(char c) {
  // At the end of the line overtyping also appends, so the length limit applies there too;
  // replacing a character inside a full line is still accepted.
  if (inserting_ || cursor_ == line_.size()) {
    if (line_.size() >= kMaxLength) return refuse();
    line_.insert(cursor_, 1, c);
    draw(cursor_);
  } else {
    line_[cursor_] = c;
    makeVisible(cursor_);
    con_.putCell(rowOf(cursor_), columnOf(cursor_), static_cast<unsigned char>(c));
  }
  ++cursor_;
  return Outcome::Editing;
}

void LineEditor::eraseAt(std::size_t index) {
  line_.erase(index, 1);
  draw(index);
  // The tail has moved one cell left, leaving its old last cell behind: erasing index 1 of "ABCD"
  // redraws "CD" at 1 and 2 and blanks 3.
  blank(line_.size(), line_.size() + 1);
}

LineEditor::Outcome LineEditor::feed(Key key) {
  Outcome outcome = Outcome::Editing;
  switch (key.code) {
    case KeyCode::Char:
      // Checked on the full char32_t, before the cast to char could cut a larger value down to a
      // printable one.
      if (key.ch < 32 || key.ch > 126) return refuse();
      outcome = typeCharacter(static_cast<char>(key.ch));
      break;
    case KeyCode::Enter:
      // Going to the end first makes newLine start from the line's last row, wherever the cursor
      // was. It may also scroll, so it must precede the originRow_ test.
      cursor_ = line_.size();
      placeCursor();
      // A line that scrolled the screen no longer stands where an earlier answer did.
      if (originRow_ == startRow_) con_.endTypedLine(originRow_, originColumn_, line_);
      con_.newLine();
      return Outcome::Done;
    case KeyCode::Left:
      if (cursor_ > 0) --cursor_;
      break;
    case KeyCode::Right:
      if (cursor_ < line_.size()) ++cursor_;
      break;
    case KeyCode::Backspace:
      if (cursor_ > 0) {
        --cursor_;
        eraseAt(cursor_);
      }
      break;
    case KeyCode::Delete:
      if (cursor_ < line_.size()) eraseAt(cursor_);
      break;
    case KeyCode::Insert:
      inserting_ = !inserting_;
      break;
    case KeyCode::End:
      cursor_ = line_.size();
      break;
    case KeyCode::CtrlEnd:
      // Must run before the resize, while line_.size() still tells how far the old text reaches.
      blank(cursor_, line_.size());
      line_.resize(cursor_);
      break;
    case KeyCode::Escape:
      blank(0, line_.size());
      line_.clear();
      cursor_ = 0;
      break;
    case KeyCode::Break:
    case KeyCode::EndOfInput:
    case KeyCode::Terminate:
    case KeyCode::HangUp:
      throw SessionEnded{key.code};
    case KeyCode::Home:
    case KeyCode::CtrlHome:
    case KeyCode::Up:
    case KeyCode::Down:
    case KeyCode::CtrlLeft:
    case KeyCode::CtrlRight:
    case KeyCode::CtrlEnter:
    case KeyCode::Tab:
    case KeyCode::PageUp:
    case KeyCode::PageDown:
    case KeyCode::Function:
    case KeyCode::Unknown:
      return refuse();
  }
  placeCursor();
  return outcome;
}

// An empty line gives an empty string, not nullopt, so it counts as an answer. A quote matters
// only as the first non-blank: "A, B" in quotes gives A, B, while A"B,C" is rejected for its
// comma.
std::optional<std::string> takeInputText(std::string_view line) {
  std::size_t start = 0;
  while (start < line.size() && isBlank(line[start])) ++start;
  if (start < line.size() && line[start] == '"') {
    const std::size_t close = line.find('"', start + 1);
    if (close == std::string_view::npos) return std::string(line.substr(start + 1));
    const std::string_view rest = line.substr(close + 1);
    if (!std::all_of(rest.begin(), rest.end(), isBlank)) return std::nullopt;
    return std::string(line.substr(start + 1, close - start - 1));
  }
  if (line.find(',', start) != std::string_view::npos) return std::nullopt;
  std::string_view text = line.substr(start);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return std::string(text);
}

std::string Console::lineInput() {
  for (;;) {
    printText(kPrompt);
    // Built anew for each attempt and only after the prompt is printed, since the constructor
    // takes the console's cursor as the line's origin.
    LineEditor editor(*this);
    while (editor.feed(nextKey()) != LineEditor::Outcome::Done) {
    }
    if (std::optional<std::string> text = takeInputText(editor.line())) return *text;
    printText(kRedo);
    newLine();
  }
}

}  // namespace orifice
