// The real program against a terminal that misbehaves: taken away at every
// kind of prompt (hang-up, SIGTERM, end of input, the window killed), resized
// in the middle of a screen, made too small, set to a locale that is not UTF-8,
// flooded with keys faster than the screen is drawn, and stopped from taking
// output. Runs in tmux panes (tmux_pane.h); the cases of a table run side by
// side, each with its own tmux server.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <termios.h>

#include <cstdint>
#include <thread>

#include "console/console.h"
#include "console/frame_encoder.h"
#include "platform/model_screen.h"
#include "platform/tmux_pane.h"

namespace {

using namespace orifice::test;

const std::string kProgram = "env LC_ALL=C.UTF-8 ORIFICE_PRINTER=/dev/null " + kBinary;

// The answers of a natural gas bore case (option 1, Spink) from the fluid type
// to the density, computed from MW 18 and Z 0.98; kToDensityBasis stops at the
// density basis menu.
const std::string kToPressure = "1\rNATURAL GAS\rFE-101\r";
const std::string kAfterPressureToDensityBasis =
    "100\r0.012\r1.3\r2\r150000\r120000\r4\r40\r4.026\r1\r1\r100\r2\r";
const std::string kDensityFromMolecularWeight = "1\r18\r0.98\r";
const std::string kToDensityBasis = kToPressure + "250\r" + kAfterPressureToDensityBasis;
const std::string kCaseAnswers = kToDensityBasis + kDensityFromMolecularWeight;
// Title key, disclaimer key, option 1, method 1.
const std::string kToFirstDialog = "x 1\r1\r";

// The review screen of that case, as it must show after any way of typing it.
const std::vector<std::string> kReviewLines = {
    "1.  Calc. Method    Spink",          "2.  Fluid Name      NATURAL GAS",
    "3.  Tag Number      FE-101",         "4.  Temperature     100  Deg F.",
    "5.  Pressure        250  PSIG",      "6.  Viscosity       0.0120 Centipoise",
    "7.  Sp. Heat Ratio  1.3",            "8.  Max Flow        150000  SCFH",
    "9.  Normal Flow     120000  SCFH",   "10. Nom. Pipe Size  4  Inches",
    "11. Pipe Schedule   40",             "12. Pipe I.D.       4.026  Inches",
    "13. Plate Material  304/316 SS",     "14. Tap Location    FLANGE",
    "15. Max Diff. W.C.  100  Inches Water", "16. Flow. Density   0.8095 Lb/CF",
};

void expectReviewOfTheCase(const TmuxPane& pane) {
  ASSERT_TRUE(pane.waitForText("TO CHANGE VALUE, ENTER LINE #")) << pane.screen();
  for (std::size_t i = 0; i < kReviewLines.size(); ++i) {
    SCOPED_TRACE(kReviewLines[i]);
    std::string shown = pane.line(static_cast<int>(i) + 3);
    shown.erase(shown.find_last_not_of(' ') + 1);
    EXPECT_EQ(shown.substr(std::min<std::size_t>(19, shown.size())), kReviewLines[i]);
  }
}

// Runs f(0) ... f(count - 1) at the same time and waits for all of them.
template <typename F>
void inParallel(std::size_t count, F f) {
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < count; ++i) threads.emplace_back([&f, i] { f(i); });
  for (std::thread& t : threads) t.join();
}

// Running, not a zombie waiting for a parent that may never reap it.
bool running(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  const std::size_t close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z' && line[close + 2] != 'X';
}

std::string fileText(const std::string& path) {
  std::ifstream in(path);
  std::string text;
  std::getline(in, text);
  return text;
}

// A pseudo terminal of the test's own, used as the program's standard input
// while its output goes to the pane: closing it ends the input and leaves the
// screen there to be looked at.
class InputTerminal {
 public:
  InputTerminal() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);  // no tmux server may inherit it
    if (master_ >= 0 && (::grantpt(master_) != 0 || ::unlockpt(master_) != 0)) close();
  }
  ~InputTerminal() { close(); }
  InputTerminal(const InputTerminal&) = delete;
  InputTerminal& operator=(const InputTerminal&) = delete;

  bool ok() const { return master_ >= 0; }
  std::string slaveName() const {
    char name[128] = {};
    return ok() && ::ptsname_r(master_, name, sizeof name) == 0 ? name : "";
  }
  void type(std::string_view bytes) const {
    if (ok()) [[maybe_unused]] const ssize_t n = ::write(master_, bytes.data(), bytes.size());
  }
  void close() {
    if (master_ >= 0) ::close(master_);
    master_ = -1;
  }

 private:
  int master_ = -1;
};

// A prompt of each kind: the keys that lead there from the title screen, and
// texts on the screen once the program waits there.
struct Prompt {
  const char* name;
  std::string keys;
  std::vector<std::string> shows;
  friend void PrintTo(const Prompt& p, std::ostream* os) { *os << p.name; }
};

const std::vector<Prompt>& prompts() {
  static const std::vector<Prompt> table = {
      {"TitleKey", "", {"PRESS ANY KEY TO CONTINUE "}},
      {"DisclaimerKey", "x", {"PRESS ANY KEY TO CONTINUE--"}},
      {"OptionMenuLine", "x 12", {"PLEASE CHOOSE CALCULATION OPTION--", "? 12"}},
      {"PressureLineHalfTyped", kToFirstDialog + kToPressure + "25",
       {"INPUT UPSTREAM PRESSURE PSIG", "? 25"}},
      {"ReviewLine", kToFirstDialog + kCaseAnswers, {"TO CHANGE VALUE, ENTER LINE #"}},
      {"PostResultLine", kToFirstDialog + kCaseAnswers + "0\r", {"'2'=PRINT CALC. SHEET"}},
      {"PrinterKey", kToFirstDialog + kCaseAnswers + "0\r2\rACME\r", {"PRESS ANY KEY WHEN READY"}},
      {"MixtureBasisKey", kToFirstDialog + kToDensityBasis + "4\r", {"Select <W>eight % or <V>olume %"}},
      {"MixtureGasLine", kToFirstDialog + kToDensityBasis + "4\rv", {"Select Gas by NUMBER", "(VOLUME %)"}},
      {"MixtureResultKey", kToFirstDialog + kToDensityBasis + "4\rv2\r100\r0\r",
       {"OR ANY OTHER KEY TO CONTINUE--"}},
  };
  return table;
}

// The ways the terminal goes away.
enum class Ending {
  HangUpSignal,       // SIGHUP: the status is 129
  TerminateSignal,    // SIGTERM: 143
  EndOfInput,         // the input terminal closed, the screen still there: 1
  WindowKilled,       // tmux kills the window: hang-up and the terminal gone
  ClosedHangUpIgnored,  // the terminal closed under nohup: read() tells, status 1
};

const char* nameOf(Ending e) {
  switch (e) {
    case Ending::HangUpSignal: return "SIGHUP";
    case Ending::TerminateSignal: return "SIGTERM";
    case Ending::EndOfInput: return "end of input";
    case Ending::WindowKilled: return "window killed";
    case Ending::ClosedHangUpIgnored: return "closed, hang-ups ignored";
  }
  return "";
}

constexpr Ending kEndings[] = {Ending::HangUpSignal, Ending::TerminateSignal, Ending::EndOfInput,
                               Ending::WindowKilled, Ending::ClosedHangUpIgnored};

void endAtPrompt(const Prompt& prompt, Ending ending) {
  SCOPED_TRACE(nameOf(ending));
  InputTerminal input;
  ASSERT_TRUE(input.ok());
  const std::string statusFile = tempPath("orifice-status");
  std::string commandLine;
  switch (ending) {
    case Ending::HangUpSignal:
    case Ending::TerminateSignal: commandLine = kProgram + "; echo STATUS=$?"; break;
    case Ending::EndOfInput: commandLine = kProgram + " < " + input.slaveName() + "; echo STATUS=$?"; break;
    case Ending::WindowKilled: commandLine = kProgram; break;
    case Ending::ClosedHangUpIgnored: break;
  }
  // Under nohup: a shell script that ignores hang-ups (an interactive shell
  // would leave with its terminal) and writes the status where it can be read.
  const bool underNohup = ending == Ending::ClosedHangUpIgnored;
  TmuxPane pane(underNohup ? "sh -c " + shellQuoted("trap '' HUP; " + kProgram + "; echo $? > " + statusFile) : kShell);
  pid_t pid = 0;
  if (underNohup) {
    ASSERT_TRUE(pane.waitForText("PRESS ANY KEY TO CONTINUE ")) << pane.screen();
    waitUntil([&] { return (pid = childOf(pane.panePid())) != 0; });
  } else {
    pid = startFromShell(pane, commandLine);
  }
  ASSERT_GT(pid, 0);
  if (ending == Ending::EndOfInput) input.type(prompt.keys); else pane.bytes(prompt.keys);
  for (const std::string& text : prompt.shows) ASSERT_TRUE(pane.waitForText(text)) << text << "\n" << pane.screen();

  switch (ending) {
    case Ending::HangUpSignal: ::kill(pid, SIGHUP); break;
    case Ending::TerminateSignal: ::kill(pid, SIGTERM); break;
    case Ending::EndOfInput: input.close(); break;
    case Ending::WindowKilled: pane.tmux("kill-window -t main"); break;
    case Ending::ClosedHangUpIgnored: pane.tmux("kill-pane -t main"); break;
  }
  EXPECT_TRUE(waitUntil([&] { return !running(pid); }, 1000ms)) << "still running a second later";

  const char* status = ending == Ending::HangUpSignal ? "STATUS=129\n"
                       : ending == Ending::TerminateSignal ? "STATUS=143\n"
                       : ending == Ending::EndOfInput ? "STATUS=1\n" : nullptr;
  if (status != nullptr) {
    ASSERT_TRUE(pane.waitForText(status)) << pane.screen();
    expectTerminalRestored(pane);
  }
  if (ending == Ending::ClosedHangUpIgnored) {
    EXPECT_TRUE(waitUntil([&] { return !fileText(statusFile).empty(); }, 1000ms));
    EXPECT_EQ(fileText(statusFile), "1");
  }
  std::filesystem::remove(statusFile);
}

class TerminalTakenAway : public ::testing::TestWithParam<Prompt> {};

TEST_P(TerminalTakenAway, EndsWithinASecondWithTheTerminalRestored) {
  inParallel(std::size(kEndings), [&](std::size_t i) { endAtPrompt(GetParam(), kEndings[i]); });
}

INSTANTIATE_TEST_SUITE_P(EveryKindOfPrompt, TerminalTakenAway, ::testing::ValuesIn(prompts()),
                         [](const ::testing::TestParamInfo<Prompt>& param) { return std::string(param.param.name); });

TEST(TerminalTakenAway, SigtermEndsTheProgramWhileTheTerminalTakesNoOutput) {
  // A terminal stopped by flow control (or a stalled connection) never takes
  // the frame, nor the bytes that restore it: the program must not wait for it.
  TmuxPane pane(kShell);
  const pid_t pid = startFromShell(pane, kProgram + "; echo STATUS=$?");
  ASSERT_GT(pid, 0);
  const int tty = ::open(pane.format("#{pane_tty}").c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(tty, 0);
  ASSERT_EQ(::tcflow(tty, TCOOFF), 0);
  pane.keys("x");  // the disclaimer: a whole frame that cannot be written
  std::this_thread::sleep_for(100ms);
  ::kill(pid, SIGTERM);
  EXPECT_TRUE(waitUntil([&] { return !running(pid); }, 1000ms)) << "still running a second later";
  ::tcflow(tty, TCOON);
  ::close(tty);
  ASSERT_TRUE(pane.waitForText("STATUS=143")) << pane.screen();
  // The screen part of the restore was given up; the modes were not.
  expectNormalLineDiscipline(pane);
}

TEST(TerminalTakenAway, EndsWithinASecondAlsoWhilePrinting) {
  // The printer waits up to a minute for a slow print command; an ending
  // signal does not. The command, in a session of its own, is left to finish.
  constexpr std::pair<int, const char*> kSignals[] = {{SIGTERM, "STATUS=143\n"}, {SIGHUP, "STATUS=129\n"}};
  inParallel(std::size(kSignals), [&](std::size_t i) {
    const auto [sig, status] = kSignals[i];
    SCOPED_TRACE(status);
    TmuxPane pane(kShell);
    const pid_t pid = startFromShell(
        pane, "env LC_ALL=C.UTF-8 ORIFICE_PRINTER='|sleep 2' " + kBinary + "; echo STATUS=$?");
    ASSERT_GT(pid, 0);
    pane.bytes(kToFirstDialog + kCaseAnswers + "0\r2\rACME\r");
    ASSERT_TRUE(pane.waitForText("PRESS ANY KEY WHEN READY")) << pane.screen();
    pane.keys("x");
    ASSERT_TRUE(waitUntil([&] { return childOf(pid) != 0; })) << "the print command did not start";
    ::kill(pid, sig);
    EXPECT_TRUE(waitUntil([&] { return !running(pid); }, 1000ms)) << "still running a second later";
    ASSERT_TRUE(pane.waitForText(status)) << pane.screen();
    expectTerminalRestored(pane);
  });
}

// Every other signal whose default ends the program (user signals, timers,
// limits, real-time signals) ends it as before, by that signal, but with the
// terminal given back: out of the alternate screen, out of raw mode.
TEST(TerminalTakenAway, EverySignalThatEndsTheProgramRestoresTheTerminal) {
  const int signals[] = {SIGUSR1, SIGUSR2, SIGVTALRM, SIGPROF, SIGXCPU, SIGRTMIN + 2};
  inParallel(std::size(signals), [&](std::size_t i) {
    const int sig = signals[i];
    SCOPED_TRACE(sig);
    TmuxPane pane(kShell);
    const pid_t pid = startFromShell(pane, kProgram + "; echo STATUS=$?");
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(pane.waitForText("PRESS ANY KEY TO CONTINUE ")) << pane.screen();
    ::kill(pid, sig);
    EXPECT_TRUE(waitUntil([&] { return !running(pid); }, 1000ms)) << "still running a second later";
    ASSERT_TRUE(pane.waitForText("STATUS=" + std::to_string(128 + sig) + "\n")) << pane.screen();
    EXPECT_EQ(pane.format("#{alternate_on}"), "0");
    expectTerminalRestored(pane);
  });
}

TEST(TerminalTakenAway, KilledOutrightTheShellStillReadsItsTerminal) {
  // SIGKILL cannot be caught: the terminal stays in raw mode, but the shell's
  // file must not be left non-blocking, or its next read fails.
  TmuxPane pane(kShell);
  const pid_t pid = startFromShell(pane, kProgram);
  ASSERT_GT(pid, 0);
  ::kill(pid, SIGKILL);
  ASSERT_TRUE(waitUntil([&] { return !running(pid); }, 1000ms));
  pane.text("stty sane; grep ^flags /proc/self/fdinfo/0; echo AL''IVE");
  pane.keys("C-j");  // the terminal still sends Enter as CR, which a shell in raw mode does not end a line with
  ASSERT_TRUE(pane.waitForText("ALIVE")) << pane.screen();
  const auto ws = words(pane.screen());
  const auto flags = std::find(ws.begin(), ws.end(), "flags:");
  ASSERT_TRUE(flags != ws.end() && flags + 1 != ws.end()) << pane.screen();
  EXPECT_EQ(std::stol(*(flags + 1), nullptr, 8) & O_NONBLOCK, 0) << "the shell's terminal left non-blocking";
  // A shell that met a non-blocking terminal says so ("sh: turning off NDELAY mode").
  EXPECT_EQ(pane.screen().find("sh: "), std::string::npos) << pane.screen();
}

// The same look: glyphs and backgrounds everywhere, foreground and blinking
// where there is a glyph to show them. Outside 80 x 24 the screen is blank.
bool looksLike(const PaneView& shown, const PaneView& wanted) {
  if (shown.cursor != wanted.cursor) return false;
  for (std::size_t r = 0; r < shown.cells.size(); ++r) {
    for (std::size_t c = 0; c < shown.cells[r].size(); ++c) {
      const Shown& got = shown.cells[r][c];
      if (r >= 24 || c >= 80) {
        if (got.glyph != " ") return false;
        continue;
      }
      if (r >= wanted.cells.size() || c >= wanted.cells[r].size()) return false;
      const Shown& want = wanted.cells[r][c];
      if (got.glyph != want.glyph || got.bg != want.bg) return false;
      if (want.glyph != " " && (got.fg != want.fg || got.blink != want.blink)) return false;
    }
  }
  return shown.cells.size() >= 24;
}

// What the screen must hold after these key bytes, as a UTF-8 terminal of
// 80 x 24 shows it.
PaneView modelViewAfter(const std::string& bytes) {
  const orifice::ScreenState screen = modelScreenAfter({bytes});
  PaneView view;
  for (int r = 1; r <= orifice::kScrollRows; ++r) {
    std::vector<Shown> row;
    for (int c = 1; c <= orifice::kScreenColumns; ++c) {
      const orifice::Cell& cell = screen.at(r, c);
      row.push_back(Shown{std::string(orifice::glyphBytes(cell.ch, true)), sgrForeground(cell), sgrBackground(cell),
                          blinks(cell)});
      view.text += row.back().glyph;
    }
    view.text += '\n';
    view.cells.push_back(std::move(row));
  }
  view.cursor = std::to_string(screen.cursorColumn - 1) + "," + std::to_string(screen.cursorRow - 1);
  return view;
}

// The view once two captures in a row agree (the frame fully drawn).
PaneView settledView(const TmuxPane& pane) {
  PaneView last = pane.view();
  waitUntil([&] {
    PaneView next = pane.view();
    const bool same = next.text == last.text && next.cells == last.cells && next.cursor == last.cursor;
    last = std::move(next);
    return same;
  }, 2000ms);
  return last;
}

// Scribbles over the screen behind the program's back, so that only a full
// redraw can bring the screen back.
void scribbleOver(const TmuxPane& pane) {
  pane.scribble("\033[0m\033[2J\033[3;3H\033[41mSCRIBBLED\033[0m\033[H");
  EXPECT_TRUE(pane.waitForText("SCRIBBLED")) << pane.screen();
}

struct ResizeCase {
  const char* name;
  std::string keys;                // from the title screen to the screen resized
  std::vector<std::string> shows;  // on that screen
  std::string next;                // keys that go on from there after the resizes
  std::string nextShows;           // and what they lead to
};

TEST(WindowResized, RedrawsTheWholeScreenAndGoesOn) {
  const std::vector<ResizeCase> cases = {
      {"half-typed pressure", kToFirstDialog + kToPressure + "25", {"INPUT UPSTREAM PRESSURE PSIG", "? 25"}, "0\r",
       "INPUT FLOWING TEMPERATURE FAHRENHEIT"},
      {"mixture basis key", kToFirstDialog + kToDensityBasis + "4\r", {"Select <W>eight % or <V>olume %"}, "w",
       "(WEIGHT %)"},
      {"mixture gas number", kToFirstDialog + kToDensityBasis + "4\rv2\r60\r3\r",
       {"Enter Ethane VOLUME Percent", "Remaining =  40.0000 %"}, "40\r0\r", "OR ANY OTHER KEY TO CONTINUE--"},
      {"review", kToFirstDialog + kCaseAnswers, {"TO CHANGE VALUE, ENTER LINE #"}, "0\r", "'2'=PRINT CALC. SHEET"},
  };
  struct Size {
    int columns, rows;
  };
  constexpr Size kSizes[] = {{100, 30}, {80, 24}, {81, 25}, {80, 24}};
  inParallel(cases.size(), [&](std::size_t i) {
    const ResizeCase& k = cases[i];
    SCOPED_TRACE(k.name);
    TmuxPane pane(kProgram);
    ASSERT_TRUE(pane.waitForText("PRESS ANY KEY TO CONTINUE ")) << pane.screen();
    pane.bytes(k.keys);
    for (const std::string& text : k.shows) ASSERT_TRUE(pane.waitForText(text)) << text << "\n" << pane.screen();
    const PaneView model = modelViewAfter(k.keys);
    EXPECT_TRUE(looksLike(settledView(pane), model)) << "wanted:\n" << model.text << "shown:\n" << pane.screen();
    for (const Size& size : kSizes) {
      SCOPED_TRACE(std::to_string(size.columns) + " x " + std::to_string(size.rows));
      scribbleOver(pane);
      pane.resize(size.columns, size.rows);
      EXPECT_TRUE(waitUntil([&] { return looksLike(pane.view(), model); }, 2000ms))
          << "wanted:\n" << model.text << "shown:\n" << pane.screen();
    }
    pane.bytes(k.next);
    EXPECT_TRUE(pane.waitForText(k.nextShows)) << pane.screen();
  });
}

TEST(WindowTooSmall, ShowsItsNoticeAndTheSameDialogGoesOnWhenEnlarged) {
  struct Size {
    int columns, rows;
  };
  constexpr Size kSizes[] = {{60, 20}, {80, 23}, {79, 24}, {40, 30}};
  inParallel(std::size(kSizes), [&](std::size_t i) {
    const Size size = kSizes[i];
    const std::string shape = std::to_string(size.columns) + " x " + std::to_string(size.rows);
    SCOPED_TRACE(shape);
    TmuxPane pane(kProgram);
    ASSERT_TRUE(pane.waitForText("PRESS ANY KEY TO CONTINUE ")) << pane.screen();
    pane.bytes(kToFirstDialog + kToPressure + "25");
    ASSERT_TRUE(pane.waitForText("? 25")) << pane.screen();
    const PaneView before = modelViewAfter(kToFirstDialog + kToPressure + "25");
    EXPECT_TRUE(looksLike(settledView(pane), before)) << "wanted:\n" << before.text << "shown:\n" << pane.screen();
    pane.resize(size.columns, size.rows);
    ASSERT_TRUE(pane.waitForText("THIS ONE IS " + shape + ".")) << pane.screen();
    EXPECT_NE(pane.screen().find("WINDOW TOO SMALL"), std::string::npos) << pane.screen();
    EXPECT_NE(pane.screen().find("ORIFICE NEEDS 80 x 24,"), std::string::npos) << pane.screen();
    pane.keys("9");  // typed blind: not taken
    pane.resize(80, 24);
    EXPECT_TRUE(waitUntil([&] { return looksLike(pane.view(), before); }, 2000ms))
        << "wanted:\n" << before.text << "shown:\n" << pane.screen();
    // The same line input, still holding "25": the rest of the case goes in.
    pane.bytes("0\r" + kAfterPressureToDensityBasis + kDensityFromMolecularWeight);
    expectReviewOfTheCase(pane);
  });
}

TEST(WindowTooSmall, AtStartUpTheNoticeThenTheTitleScreen) {
  TmuxPane pane(kProgram, 20, 70);
  ASSERT_TRUE(pane.waitForText("THIS ONE IS 70 x 20.")) << pane.screen();
  pane.resize(80, 24);
  ASSERT_TRUE(pane.waitForText("PRESS ANY KEY TO CONTINUE ")) << pane.screen();
  EXPECT_EQ(pane.screen().find("WINDOW TOO SMALL"), std::string::npos) << pane.screen();
  pane.keys("x");
  EXPECT_TRUE(pane.waitForText("NOTICE OF DISCLAIMER")) << pane.screen();
}

TEST(Locale, DrawingCharactersFollowTheLocaleInForce) {
  struct Case {
    const char* settings;  // after LC_ALL, LC_CTYPE and LANG are removed
    bool utf8;
  };
  const Case cases[] = {
      {"LC_ALL=C", false},
      {"LC_ALL=POSIX", false},
      {"LC_ALL=C LANG=C.UTF-8", false},        // LC_ALL wins
      {"LC_CTYPE=C LANG=C.UTF-8", false},      // LC_CTYPE wins over LANG
      {"LANG=en_US.ISO-8859-1", false},        // installed or not: not UTF-8
      {"LANG=de_DE@euro", false},
      {"", false},                             // nothing set: the C locale
      {"LC_ALL=C.UTF-8", true},
      {"LC_CTYPE=C.UTF-8 LANG=C", true},
      {"LC_ALL= LANG=C.utf8", true},           // an empty variable does not count
      {"LANG=en_US.UTF-8", true},              // UTF-8 even where that locale is not installed
      {"LC_ALL=xx_XX.utf8@variant", true},
  };
  inParallel(std::size(cases), [&](std::size_t i) {
    const Case& k = cases[i];
    SCOPED_TRACE(k.settings);
    TmuxPane pane(std::string("env -u LC_ALL -u LC_CTYPE -u LANG ") + k.settings + " " + kBinary);
    ASSERT_TRUE(pane.waitForText("PRESS ANY KEY TO CONTINUE ")) << pane.screen();
    const auto cells = pane.cells();
    ASSERT_GE(cells.size(), 19u);
    auto glyphs = [&](int row, int column, int count) {
      std::string text;
      for (int c = column; c < column + count; ++c) text += cells[row - 1][c - 1].glyph;
      return text;
    };
    std::string shades;
    for (int c = 0; c < 76; ++c) shades += k.utf8 ? "\u2593" : "#";
    EXPECT_EQ(glyphs(5, 3, 76), shades);
    EXPECT_EQ(glyphs(7, 35, 11), k.utf8 ? "\u2554\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2557" : "+=========+");
    EXPECT_EQ(glyphs(8, 35, 11), k.utf8 ? "\u2551 ORIFICE \u2551" : "| ORIFICE |");
    EXPECT_EQ(glyphs(9, 35, 11), k.utf8 ? "\u255A\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u255D" : "+=========+");
  });
}

TEST(KeyBurst, EveryKeyTakenInOrder) {
  // Line editing inside the burst: Backspace, the arrows and Delete, Escape
  // (erases the line) right before a digit, Ctrl+End, Insert, a CR LF line end,
  // and a line far longer than the 255 characters a line holds.
  const std::string edited = std::string("1\r") + std::string(300, 'Q') + "\x1b" + "NATURAL GA\x7f" + "AS\r" +
                             "FE-1X01\x1b[D\x1b[D\x1b[D\x1b[3~\r" + "999\x1b" + "250\r" + "100\r\n" +
                             "0.012999\x1b[D\x1b[D\x1b[D\x1b[1;5F\r" + "13\x1b[D\x1b[2~.\r" +
                             "2\r150000\r120000\r4\r40\r4.026\r1\r1\r100\r2\r" + kDensityFromMolecularWeight;
  struct Case {
    const char* name;
    std::function<void(const TmuxPane&)> send;
  };
  const Case cases[] = {
      // Typed ahead of start-up, in the same burst as the command line.
      {"typed ahead",
       [](const TmuxPane& pane) { pane.bytes(kProgram + "; echo STATUS=$?\r" + kToFirstDialog + kCaseAnswers); }},
      {"pasted at the option menu",
       [](const TmuxPane& pane) {
         pane.text(kProgram);
         pane.keys("Enter");
         ASSERT_TRUE(pane.waitForText("PRESS ANY KEY TO CONTINUE ")) << pane.screen();
         pane.bytes("x ");
         ASSERT_TRUE(pane.waitForText("PLEASE CHOOSE CALCULATION OPTION--")) << pane.screen();
         std::string block = "1\n1\n" + kCaseAnswers;
         std::replace(block.begin(), block.end(), '\r', '\n');
         pane.paste(block);
       }},
      {"edited in one burst",
       [&edited](const TmuxPane& pane) {
         pane.text(kProgram);
         pane.keys("Enter");
         ASSERT_TRUE(pane.waitForText("PRESS ANY KEY TO CONTINUE ")) << pane.screen();
         pane.bytes(kToFirstDialog + edited);
       }},
  };
  inParallel(std::size(cases), [&](std::size_t i) {
    SCOPED_TRACE(cases[i].name);
    TmuxPane pane(kShell);
    ASSERT_TRUE(pane.waitForText("$ "));
    cases[i].send(pane);
    expectReviewOfTheCase(pane);
  });
}

TEST(Suspended, TerminalRestoredWhileStoppedAndTheScreenBackAfterFg) {
  // SIGTSTP from outside (Ctrl+Z is a plain key in the program): the shell
  // gets a normal terminal; fg brings back the same screen, also when the
  // window was resized meanwhile, a change only the shell was told about.
  struct Case {
    const char* name;
    int columns, rows;  // the window while stopped
  };
  const Case cases[] = {{"same window", 80, 24}, {"resized while stopped", 100, 30}, {"too small while stopped", 60, 20}};
  inParallel(std::size(cases), [&](std::size_t i) {
    const Case& k = cases[i];
    SCOPED_TRACE(k.name);
    TmuxPane pane(kShell);
    const pid_t pid = startFromShell(pane, kProgram);
    ASSERT_GT(pid, 0);
    pane.bytes(kToFirstDialog + kToPressure + "25");
    ASSERT_TRUE(pane.waitForText("? 25")) << pane.screen();
    const PaneView before = modelViewAfter(kToFirstDialog + kToPressure + "25");
    EXPECT_TRUE(looksLike(settledView(pane), before)) << "wanted:\n" << before.text << "shown:\n" << pane.screen();
    ::kill(pid, SIGTSTP);
    ASSERT_TRUE(pane.waitForText("Stopped")) << pane.screen();
    expectTerminalRestored(pane);
    pane.resize(k.columns, k.rows);
    pane.text("fg");
    pane.keys("Enter");
    if (k.columns < 80) {
      ASSERT_TRUE(pane.waitForText("THIS ONE IS 60 x 20.")) << pane.screen();
      pane.resize(80, 24);
    }
    EXPECT_TRUE(waitUntil([&] { return looksLike(pane.view(), before); }, 2000ms))
        << "wanted:\n" << before.text << "shown:\n" << pane.screen();
    pane.bytes("0\r" + kAfterPressureToDensityBasis + kDensityFromMolecularWeight);
    expectReviewOfTheCase(pane);
  });
}

}  // namespace
