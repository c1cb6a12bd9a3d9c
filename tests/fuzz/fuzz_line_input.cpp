// Line input on any key stream, from any cursor position: the line never
// exceeds its 255 characters, the editor's cursor stays within the line, the
// screen's cursor on rows 1 to 24 and columns 1 to 80, row 25 is never
// written, and the answer taken from a line is part of that line.
//
// The first two bytes place the cursor; the rest are keys (support/key_bytes.h).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/line_editor.h"
#include "console/memory_backend.h"
#include "support/key_bytes.h"

using namespace orifice;
using namespace orifice::test;

namespace {

[[noreturn]] void fail(const char* what, const Console& con, const std::string& line) {
  std::fprintf(stderr, "FAULT: %s\nline (%zu): %s\n%s", what, line.size(), line.c_str(),
               screenDump(con.screen()).c_str());
  std::abort();
}

// The frame after every key, the whole screen after every line.
void checkScreen(const Console& con, const std::string& line, bool whole = false) {
  const std::string fault = whole ? screenFault(con.screen()) : frameFault(con.screen());
  if (!fault.empty()) fail(fault.c_str(), con, line);
}

// Checks the frame each time lineInput shows the screen to wait for a key.
class FrameCheckingBackend : public MemoryBackend {
 public:
  void present(const ScreenState& screen) override {
    MemoryBackend::present(screen);
    const std::string fault = frameFault(screen);
    if (!fault.empty()) {
      std::fprintf(stderr, "FAULT: %s\n%s", fault.c_str(), screenDump(screen).c_str());
      std::abort();
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  FrameCheckingBackend backend;
  Console con{backend};
  con.locate(1 + data[0] % kScreenRows, 1 + data[1] % kScreenColumns);
  // Half of the runs edit through the editor key by key, checking every state;
  // the other half through lineInput as the dialogs call it.
  if (data[0] & 0x80) {
    for (std::size_t i = 2; i < size; ++i) backend.push(keyFromByte(data[i]));
    for (;;) {
      try {
        const std::string answer = con.lineInput();
        if (answer.size() > LineEditor::kMaxLength) fail("answer longer than the line", con, answer);
        checkScreen(con, answer, true);
        if (con.cursorColumn() != 1) fail("cursor not at column 1 after the answer", con, answer);
      } catch (const SessionEnded&) {
        break;
      }
    }
    return 0;
  }
  std::size_t i = 2;
  while (i < size) {
    con.printText("? ");
    LineEditor editor{con};
    try {
      for (; i < size; ++i) {
        const LineEditor::Outcome outcome = editor.feed(keyFromByte(data[i]));
        const std::string& line = editor.line();
        if (line.size() > LineEditor::kMaxLength) fail("line longer than 255", con, line);
        if (editor.cursor() > line.size()) fail("editor cursor beyond the line", con, line);
        for (char c : line) {
          if (c < 0x20 || c > 0x7E) fail("non-printable character in the line", con, line);
        }
        checkScreen(con, line);
        if (outcome == LineEditor::Outcome::Done) {
          checkScreen(con, line, true);
          const auto answer = takeInputText(line);
          if (answer && (answer->size() > line.size() || line.find(*answer) == std::string::npos)) {
            fail("answer not taken from the line", con, line);
          }
          ++i;
          break;
        }
      }
    } catch (const SessionEnded&) {
      ++i;  // Break: a new line after it
    }
  }
  return 0;
}
