// What the terminal back end sends and how long it takes: the echo of one
// typed character (one cell and the cursor) and a full screen redraw.
// Each frame is encoded as the back end does it and written once to /dev/null.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "console/console.h"
#include "console/frame_encoder.h"

namespace orifice {
namespace {

// The back end's present(), without the terminal: encode, then one write.
class EncodingBackend : public ConsoleBackend {
 public:
  explicit EncodingBackend(bool utf8) : encoder_(utf8, {24, 80}), fd_(::open("/dev/null", O_WRONLY)) {}
  ~EncodingBackend() override { ::close(fd_); }
  void present(const ScreenState& screen) override {
    frame_.clear();
    encoder_.encode(screen, frame_);
    if (!frame_.empty()) benchmark::DoNotOptimize(::write(fd_, frame_.data(), frame_.size()));
    lastBytes_ = frame_.size();
  }
  Key readKey() override { return Key::named(KeyCode::EndOfInput); }
  void tone(int, int) override {}
  LocalTime localTime() override { return {}; }
  void invalidate() { encoder_.invalidate(); }
  std::size_t lastBytes() const { return lastBytes_; }

 private:
  FrameEncoder encoder_;
  int fd_;
  std::string frame_;
  std::size_t lastBytes_ = 0;
};

void drawOptionMenu(Console& con) {
  con.setNormalColours();
  con.clearScreen();
  con.locate(1, 1);
  con.printReverse("CALC.:");
  con.locate(1, 10);
  con.printText("ORIFICE BORE SIZE");
  con.locate(12, 20);
  con.printText("PLEASE CHOOSE CALCULATION METHOD--    ");
  con.locate(14, 25);
  con.printText("1.  SPINK UNIVERSAL CALCULATION");
  con.locate(15, 25);
  con.printText("2.  ISO/ASME (MILLER `Sm' METHOD)");
  con.locate(23, 1);
  con.printReverse("CHOOSE 1 OR 2 PLEASE");
  con.locate(17, 20);
  con.printText("? ");
}

void drawTitle(Console& con) {
  con.setNormalColours();
  con.clearScreen();
  con.setColour(kBlack, kCyan, kBrown);
  con.locate(5, 3);
  con.printText(std::string(76, glyph::kDarkShade));
  for (int r = 6; r <= 18; ++r) {
    con.locate(r, 3);
    con.printText(std::string(4, glyph::kDarkShade));
    con.locate(r, 75);
    con.printText(std::string(4, glyph::kDarkShade));
  }
  con.locate(19, 3);
  con.printText(std::string(76, glyph::kDarkShade));
  con.locate(7, 35);
  con.printText(std::string(1, glyph::kDoubleDownRight) + std::string(9, glyph::kDoubleHorizontal) +
                glyph::kDoubleDownLeft);
  con.locate(8, 35);
  con.printText(std::string(1, glyph::kDoubleVertical) + " ORIFICE " + glyph::kDoubleVertical);
  con.locate(9, 35);
  con.printText(std::string(1, glyph::kDoubleUpRight) + std::string(9, glyph::kDoubleHorizontal) +
                glyph::kDoubleUpLeft);
  con.locate(13, 28);
  con.printText(" VERSION 3.01");
  con.locate(15, 28);
  con.printText(" PRESS ANY KEY TO CONTINUE ");
}

// A review-like screen: text on every row, labels in reverse video.
void drawFullText(Console& con) {
  con.setNormalColours();
  con.clearScreen();
  for (int r = 1; r <= 24; ++r) {
    con.locate(r, 1);
    con.printReverse(r % 3 == 0 ? "LABEL:" : "");
    con.locate(r, 10);
    std::string text;
    for (int i = 0; static_cast<int>(text.size()) < 69; ++i) text += "FLOW " + std::to_string(r * 100 + i) + " ";
    con.printText(text.substr(0, 69));
  }
  con.locate(24, 1);
}

// Typing into a line input: each keystroke puts one character at the cursor
// and the console presents the screen.
void BM_KeystrokeEcho(benchmark::State& state) {
  EncodingBackend backend(true);
  Console con(backend);
  drawOptionMenu(con);
  con.present();
  std::size_t bytes = 0, most = 0;
  long echoes = 0;
  char typed = '0';
  for (auto _ : state) {
    if (con.cursorColumn() >= 79) {  // start the line again, uncounted
      state.PauseTiming();
      con.locate(17, 22);
      con.present();
      typed = typed == '9' ? '0' : static_cast<char>(typed + 1);
      state.ResumeTiming();
    }
    con.printText(std::string_view(&typed, 1));
    con.present();
    bytes += backend.lastBytes();
    most = std::max(most, backend.lastBytes());
    ++echoes;
  }
  state.counters["bytes_per_echo"] = static_cast<double>(bytes) / static_cast<double>(echoes);
  state.counters["max_bytes_per_echo"] = static_cast<double>(most);
}
BENCHMARK(BM_KeystrokeEcho);

void fullRedraw(benchmark::State& state, void (*draw)(Console&), bool utf8) {
  EncodingBackend backend(utf8);
  Console con(backend);
  draw(con);
  for (auto _ : state) {
    backend.invalidate();
    con.present();
  }
  state.counters["bytes_per_frame"] = static_cast<double>(backend.lastBytes());
}

void BM_FullRedrawTitleUtf8(benchmark::State& state) { fullRedraw(state, drawTitle, true); }
void BM_FullRedrawTitleAscii(benchmark::State& state) { fullRedraw(state, drawTitle, false); }
void BM_FullRedrawText(benchmark::State& state) { fullRedraw(state, drawFullText, true); }
BENCHMARK(BM_FullRedrawTitleUtf8);
BENCHMARK(BM_FullRedrawTitleAscii);
BENCHMARK(BM_FullRedrawText);

// A new screen over an old one (the disclaimer after the title): only the difference is sent.
void BM_ScreenChange(benchmark::State& state) {
  EncodingBackend backend(true);
  Console con(backend);
  std::size_t bytes = 0;
  long frames = 0;
  bool title = false;
  for (auto _ : state) {
    state.PauseTiming();
    title = !title;
    if (title) drawTitle(con); else drawOptionMenu(con);
    state.ResumeTiming();
    con.present();
    bytes += backend.lastBytes();
    ++frames;
  }
  state.counters["bytes_per_frame"] = static_cast<double>(bytes) / static_cast<double>(frames);
}
BENCHMARK(BM_ScreenChange);

}  // namespace
}  // namespace orifice
