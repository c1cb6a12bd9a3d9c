// The real program in a real terminal (tmux_pane.h): start-up screen, drawing
// characters, quitting with Ctrl+C, unknown keys, a small window, the command line.
#include <gtest/gtest.h>

#include "platform/tmux_pane.h"

namespace {

using namespace orifice::test;

// Drives the built program from outside and checks only what a user or a calling shell could see:
// screen text, cell colours, terminal state, messages and exit statuses. Interactive cases start a
// TmuxPane, wait for a known text, send keys and then read the screen again. The wait has to come
// first, because the program draws in its own time and a capture taken too early shows an
// unfinished screen. Cases that need no screen go through run(), which collects output and status
// once the command has ended.
TEST(TerminalSession, TitleScreenColoursAndBoxCharacters) {
  TmuxPane pane(kUtf8 + kBinary);
  ASSERT_TRUE(pane.waitForText("PRESS ANY KEY TO CONTINUE ")) << pane.screen();
  const auto cells = pane.cells();
  // Rows up to 19 are indexed below without a bounds check, so a short capture must stop the test
  // here.
  ASSERT_GE(cells.size(), 19u);
  // Takes rows and columns counted from 1, while cells counts from 0: glyphs(5, 3, 76) reads
  // cells[4][2] to cells[4][77].
  auto glyphs = [&](int row, int column, int count) {
    std::string s;
    for (int c = column; c < column + count; ++c) s += cells[row - 1][c - 1].glyph;
    return s;
  };
  std::string shades;
  // The shade takes several bytes in UTF-8, so the string is built by appending, not with the
  // count-and-char constructor.
  for (int i = 0; i < 76; ++i) shades += "▓";
  EXPECT_EQ(glyphs(5, 3, 76), shades);
  EXPECT_EQ(glyphs(19, 3, 76), shades);
  for (int c = 3; c <= 78; ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(cells[4][c - 1].fg, 30);  // black
    EXPECT_EQ(cells[4][c - 1].bg, 46);  // on cyan
  }
  EXPECT_EQ(cells[4][1].bg, 40);  // the rest of the screen is black
  EXPECT_EQ(glyphs(7, 35, 11), "╔═════════╗");
  EXPECT_EQ(glyphs(8, 35, 11), "║ ORIFICE ║");
  EXPECT_EQ(glyphs(9, 35, 11), "╚═════════╝");
  for (int r = 7; r <= 9; ++r) {
    EXPECT_EQ(cells[r - 1][34].bg, 46);
    EXPECT_EQ(cells[r - 1][34].fg, 30);
  }
  EXPECT_EQ(glyphs(13, 28, 13), " VERSION 3.01");
  EXPECT_EQ(pane.format("#{alternate_on}"), "1");
  // The cursor stands after the prompt.
  EXPECT_EQ(pane.format("#{cursor_y},#{cursor_x}"), "14,54");
}

TEST(TerminalSession, BreakAtAQuestionEndsAndRestoresTheTerminal) {
  TmuxPane pane(kShell);
  ASSERT_TRUE(pane.waitForText("$ "));
  // The shell echoes this line with a literal $?, so waiting for STATUS=0 can match only the
  // result, not the typed command.
  pane.text(kBinary + "; echo STATUS=$?");
  pane.keys("Enter");
  toOptionMenu(pane);
  // No Enter follows, so Ctrl+C arrives while an answer is half typed. Status 0 then shows a
  // normal exit; a death by SIGINT would be reported as 130.
  pane.text("12");
  pane.keys("C-c");
  ASSERT_TRUE(pane.waitForText("STATUS=0")) << pane.screen();
  // The main screen is back with the command line on it and the shell's prompt, the cursor shown.
  EXPECT_NE(pane.screen().find("orifice; echo STATUS=$?"), std::string::npos) << pane.screen();
  // The prompt gets its own wait because it is printed after the status, and
  // expectTerminalRestored types its commands at that prompt.
  EXPECT_TRUE(pane.waitForText("STATUS=0\n$ ")) << pane.screen();
  expectTerminalRestored(pane);
}

TEST(TerminalSession, UnknownKeysAndForeignCharactersAreNotTyped) {
  TmuxPane pane(kUtf8 + kBinary);
  toOptionMenu(pane);
  pane.keys("F5 Home PageUp C-Left Up");
  pane.text("é€");
  // Had an earlier key entered the answer, it would no longer be a plain 2, and the menu would not
  // move on to MAX FLOW RATE.
  pane.text("2");
  pane.keys("Enter");
  ASSERT_TRUE(pane.waitForText("PLEASE CHOOSE CALCULATION METHOD--")) << pane.screen();
  EXPECT_EQ(pane.line(1).substr(0, 22), "CALC.:   MAX FLOW RATE");
  EXPECT_EQ(pane.screen().find("CHOOSE 1,2, OR 3 PLEASE"), std::string::npos) << pane.screen();
}

TEST(TerminalSession, SmallWindowShowsANoticeUntilEnlarged) {
  TmuxPane pane(kUtf8 + kBinary);
  ASSERT_TRUE(pane.waitForText("PRESS ANY KEY TO CONTINUE ")) << pane.screen();
  pane.tmux("resize-window -t main -x 60 -y 20");
  ASSERT_TRUE(pane.waitForText("WINDOW TOO SMALL")) << pane.screen();
  // The notice gives the size as columns x rows, matching the resize to 60 by 20.
  EXPECT_NE(pane.screen().find("THIS ONE IS 60 x 20."), std::string::npos) << pane.screen();
  pane.tmux("resize-window -t main -x 80 -y 24");
  ASSERT_TRUE(pane.waitForText("║ ORIFICE ║")) << pane.screen();
  EXPECT_NE(pane.screen().find(" PRESS ANY KEY TO CONTINUE "), std::string::npos);
  EXPECT_EQ(pane.screen().find("WINDOW TOO SMALL"), std::string::npos);
  // Still waiting for its key, and it takes it.
  pane.keys("x");
  EXPECT_TRUE(pane.waitForText("NOTICE OF DISCLAIMER")) << pane.screen();
}

TEST(TerminalSession, StandardStreamsThatAreNotATerminal) {
  // Here input is /dev/null and output is the pipe of run(), so neither is a terminal.
  const Result noInput = run(kBinary + " < /dev/null", true);
  EXPECT_EQ(noInput.status, 2);
  EXPECT_EQ(noInput.output, "orifice: standard input and output must be a terminal (80 x 24 or larger)\n");

  // Output redirected from a terminal session.
  TmuxPane pane(kShell);
  ASSERT_TRUE(pane.waitForText("$ "));
  // Input is still the pane and only stdout is redirected, so the message can reach the screen
  // only through stderr.
  pane.text(kBinary + " > /dev/null; echo STATUS=$?");
  pane.keys("Enter");
  ASSERT_TRUE(pane.waitForText("STATUS=2")) << pane.screen();
  EXPECT_NE(pane.screen().find("orifice: standard input and output must be a terminal"), std::string::npos);
}

TEST(TerminalSession, ATerminalThatCannotPlaceTheCursorIsRefused) {
  struct Case {
    const char* environment;
    const char* reason;
  };
  for (const Case& c : {Case{"env -u TERM ", "TERM is not set"}, Case{"env TERM= ", "TERM is empty"},
                        Case{"env TERM=dumb ", "TERM is dumb"}}) {
    SCOPED_TRACE(c.environment);
    TmuxPane pane(kShell);
    ASSERT_TRUE(pane.waitForText("$ "));
    pane.text(std::string(c.environment) + kBinary + "; echo STATUS=$?");
    pane.keys("Enter");
    ASSERT_TRUE(pane.waitForText("STATUS=2")) << pane.screen();
    // The capture keeps wrapped lines apart, so a reason can be found only if it isn't split at
    // column 80. The longest message, with "TERM is not set", takes 73 columns.
    EXPECT_NE(pane.screen().find(c.reason), std::string::npos) << pane.screen();
    EXPECT_EQ(pane.format("#{alternate_on}"), "0") << "the screen was never taken";
    // The pane shows only the end state. script gives the program a pseudo terminal of its own and
    // passes on its raw bytes and, with -e, its exit status, so a stray escape sequence would
    // break the exact comparison. The \r\n comes from that terminal's newline conversion.
    const Result refused = run(std::string(c.environment) + "script -qec '" + kBinary + "' /dev/null", true);
    EXPECT_EQ(refused.output, "orifice: a terminal that can place the cursor is needed (" + std::string(c.reason) +
                                  ")\r\n")
        << "one line and no control sequence";
    EXPECT_EQ(refused.status, 2);
  }
  // The other commands need no such terminal.
  EXPECT_EQ(run("env TERM=dumb " + kBinary + " --version < /dev/null").status, 0);
}

// Arguments repeated in a message come back cut at 40 characters, with no
// control byte in them.
TEST(TerminalSession, ArgumentsAreEchoedCutAndWithoutControls) {
  // 63 characters in all. The cut at 40 keeps "FE-" and 37 nines, and the ellipsis comes on top of
  // the 40.
  const std::string longTag = "FE-" + std::string(60, '9');
  struct Case {
    std::string arguments;
    std::string line;
  };
  const Case cases[] = {
      {"--open '" + longTag + "' --cases /nonexistent.csv",
       "orifice: cannot open case FE-" + std::string(37, '9') + "\u2026 from /nonexistent.csv: No such file or directory\n"},
      {"\"$(printf 'x\\r\\033[2J')\"", "orifice: unexpected argument 'x\\x0D\\x1B[2J'\n"},
      {"batch \"$(printf 'in\\001.csv')\"", "orifice batch: cannot open in\\x01.csv: No such file or directory\n"},
      {"batch --bogus\"$(printf '\\033')\" in.csv", "orifice batch: unknown option '--bogus\\x1B'\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    // The order of redirections matters: stderr is first pointed at the pipe, then stdout is
    // discarded, so head sees only the messages. The status would be that of head, so it isn't
    // checked.
    const Result said = run(kBinary + " " + c.arguments + " < /dev/null 2>&1 >/dev/null | head -1", false);
    EXPECT_EQ(said.output, c.line);
  }
}

TEST(TerminalSession, CommandLine) {
  const Result help = run(kBinary + " --help < /dev/null", true);
  EXPECT_EQ(help.status, 0);
  for (const char* part : {"usage: orifice", "orifice plates", "Enter", "Backspace", "Ctrl+C", "ORIFICE_PRINTER",
                           "orifice-sheets.txt", "|command"}) {
    EXPECT_NE(help.output.find(part), std::string::npos) << part;
  }
  const Result version = run(kBinary + " --version < /dev/null", true);
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.output, "orifice 3.01\n");

  struct Case {
    const char* args;
    const char* named;
  };
  // "--help extra" must complain about the surplus word instead of printing the help, and -h is
  // not accepted as a short form of --help.
  for (const Case& c : {Case{"--bogus", "'--bogus'"}, Case{"file.dat", "'file.dat'"}, Case{"--help extra", "'extra'"},
                        Case{"-h", "'-h'"}}) {
    SCOPED_TRACE(c.args);
    const Result bad = run(kBinary + " " + c.args + " < /dev/null", true);
    // A missing terminal also gives status 2, and input is /dev/null here, so it is the quoted
    // argument and the usage line that prove the argument was the reason.
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.output.find(c.named), std::string::npos) << bad.output;
    EXPECT_NE(bad.output.find("usage: orifice [--help | --version]"), std::string::npos) << bad.output;
  }
}

}  // namespace
