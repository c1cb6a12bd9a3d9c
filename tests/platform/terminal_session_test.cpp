// The real program in a real terminal: orifice runs in a tmux pane (a pseudo
// terminal and a terminal emulator), keys go in with send-keys and the screen
// comes back with capture-pane. Each test has its own tmux server on a private
// socket, killed at the end; every wait has a deadline, so nothing hangs.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

std::string shellQuoted(std::string_view s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

struct Result {
  int status = -1;
  std::string output;
};

// Runs a shell command with a time limit; stdout (and stderr when asked) captured.
Result run(const std::string& command, bool withStderr = false) {
  const std::string full = "timeout 20 sh -c " + shellQuoted(command) + (withStderr ? " 2>&1" : " 2>/dev/null");
  Result r;
  FILE* pipe = ::popen(full.c_str(), "r");
  if (pipe == nullptr) return r;
  char buffer[4096];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) r.output.append(buffer, n);
  const int status = ::pclose(pipe);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 5000ms) {
  const auto deadline = Clock::now() + limit;
  while (Clock::now() < deadline) {
    if (done()) return true;
    std::this_thread::sleep_for(20ms);
  }
  return done();
}

bool processExists(pid_t pid) { return ::kill(pid, 0) == 0 || errno != ESRCH; }

// The child of a process (the program started by the pane's shell), or 0.
pid_t childOf(pid_t parent) {
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 2));
    std::string state;
    pid_t ppid = 0;
    rest >> state >> ppid;
    if (ppid == parent) return static_cast<pid_t>(std::stoi(name));
  }
  return 0;
}

// One cell of a captured pane: its glyph and SGR colours (-1 = the terminal's default).
struct Shown {
  std::string glyph = " ";
  int fg = -1;
  int bg = -1;
};

// Parses `capture-pane -e -p -N` output (tmux carries the colours across lines).
std::vector<std::vector<Shown>> parseCapture(const std::string& text) {
  std::vector<std::vector<Shown>> rows(1);
  int fg = -1, bg = -1;
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b == 0x1b && i + 1 < text.size() && text[i + 1] == '[') {
      std::size_t end = text.find_first_of("ABCDEFGHJKSTfmnsu", i + 2);
      if (end == std::string::npos) break;
      if (text[end] == 'm') {
        std::stringstream params(text.substr(i + 2, end - i - 2));
        std::string item;
        while (std::getline(params, item, ';')) {
          const int code = item.empty() ? 0 : std::stoi(item);
          if (code == 0) fg = bg = -1;
          else if ((code >= 30 && code <= 37) || (code >= 90 && code <= 97)) fg = code;
          else if (code == 39) fg = -1;
          else if (code >= 40 && code <= 47) bg = code;
          else if (code == 49) bg = -1;
        }
      }
      i = end + 1;
    } else if (b == '\n') {
      rows.emplace_back();
      ++i;
    } else {
      const std::size_t len = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
      rows.back().push_back(Shown{text.substr(i, len), fg, bg});
      i += len;
    }
  }
  return rows;
}

class TmuxPane {
 public:
  // Starts `command` in a detached 80 x 24 window. The pane stays after the
  // command ends, so its exit status can be read.
  explicit TmuxPane(const std::string& command, int rows = 24, int columns = 80) {
    static int counter = 0;
    socket_ = "orifice-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
    tmux("set-option -g remain-on-exit on \\; new-session -d -x " + std::to_string(columns) + " -y " +
         std::to_string(rows) + " -s main " + shellQuoted(command));
  }
  ~TmuxPane() { tmux("kill-server"); }
  TmuxPane(const TmuxPane&) = delete;
  TmuxPane& operator=(const TmuxPane&) = delete;

  Result tmux(const std::string& args) const {
    return run("env -u TMUX LC_ALL=C.UTF-8 tmux -L " + socket_ + " -f /dev/null " + args);
  }
  void keys(const std::string& names) const { tmux("send-keys -t main " + names); }
  void text(const std::string& literal) const { tmux("send-keys -t main -l " + shellQuoted(literal)); }
  std::string screen() const { return tmux("capture-pane -t main -p -N").output; }
  std::vector<std::vector<Shown>> cells() const { return parseCapture(tmux("capture-pane -t main -p -e -N").output); }
  std::string format(const std::string& f) const {
    std::string out = tmux("display-message -p -t main " + shellQuoted(f)).output;
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  }
  bool waitForText(const std::string& wanted, std::chrono::milliseconds limit = 5000ms) const {
    return waitUntil([&] { return screen().find(wanted) != std::string::npos; }, limit);
  }
  // The line of the screen, 1-based.
  std::string line(int row) const {
    std::istringstream lines(screen());
    std::string l;
    for (int r = 1; r <= row && std::getline(lines, l); ++r) {
    }
    return l;
  }
  pid_t panePid() const { return static_cast<pid_t>(std::stoi("0" + format("#{pane_pid}"))); }
  bool dead() const { return format("#{pane_dead}") == "1"; }
  int deadStatus() const { return std::stoi("0" + format("#{pane_dead_status}")); }

 private:
  std::string socket_;
};

const std::string kBinary = ORIFICE_BINARY;
const std::string kUtf8 = "env LC_ALL=C.UTF-8 ";
const std::string kShell = "env PS1='$ ' LC_ALL=C.UTF-8 sh";

// From the title screen through the disclaimer to the option menu's question.
void toOptionMenu(const TmuxPane& pane) {
  ASSERT_TRUE(pane.waitForText("PRESS ANY KEY TO CONTINUE ")) << pane.screen();
  pane.keys("x");
  ASSERT_TRUE(pane.waitForText("NOTICE OF DISCLAIMER")) << pane.screen();
  pane.keys("Space");
  ASSERT_TRUE(pane.waitForText("PLEASE CHOOSE CALCULATION OPTION--")) << pane.screen();
}

std::vector<std::string> words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

bool has(const std::vector<std::string>& ws, const std::string& w) {
  return std::find(ws.begin(), ws.end(), w) != ws.end();
}

TEST(TerminalSession, TitleScreenColoursAndBoxCharacters) {
  TmuxPane pane(kUtf8 + kBinary);
  ASSERT_TRUE(pane.waitForText("PRESS ANY KEY TO CONTINUE ")) << pane.screen();
  const auto cells = pane.cells();
  ASSERT_GE(cells.size(), 19u);
  auto glyphs = [&](int row, int column, int count) {
    std::string s;
    for (int c = column; c < column + count; ++c) s += cells[row - 1][c - 1].glyph;
    return s;
  };
  std::string shades;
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

TEST(TerminalSession, PlainAsciiDrawingWhenTheLocaleIsNotUtf8) {
  TmuxPane pane("env LC_ALL=C " + kBinary);
  ASSERT_TRUE(pane.waitForText("PRESS ANY KEY TO CONTINUE ")) << pane.screen();
  EXPECT_EQ(pane.line(5).substr(2, 76), std::string(76, '#'));
  EXPECT_EQ(pane.line(7).substr(34, 11), "+=========+");
  EXPECT_EQ(pane.line(8).substr(34, 11), "| ORIFICE |");
  EXPECT_EQ(pane.line(9).substr(34, 11), "+=========+");
}

TEST(TerminalSession, BreakAtAQuestionEndsAndRestoresTheTerminal) {
  TmuxPane pane(kShell);
  ASSERT_TRUE(pane.waitForText("$ "));
  pane.text(kBinary + "; echo STATUS=$?");
  pane.keys("Enter");
  toOptionMenu(pane);
  pane.text("12");
  pane.keys("C-c");
  ASSERT_TRUE(pane.waitForText("STATUS=0")) << pane.screen();
  // The main screen is back with the command line on it and the shell's prompt, the cursor shown.
  EXPECT_NE(pane.screen().find("orifice; echo STATUS=$?"), std::string::npos) << pane.screen();
  EXPECT_TRUE(pane.waitForText("STATUS=0\n$ ")) << pane.screen();
  EXPECT_EQ(pane.format("#{alternate_on}"), "0");
  EXPECT_EQ(pane.format("#{cursor_flag}"), "1");
  // Colours reset: the shell's text is in the terminal's default colours.
  const auto cells = pane.cells();
  for (const auto& row : cells) {
    for (const Shown& cell : row) {
      EXPECT_EQ(cell.fg, -1);
      EXPECT_EQ(cell.bg, -1);
    }
  }
  // Normal mode: the line discipline echoes, edits lines and makes signals again.
  pane.text("stty -a; echo DONE");
  pane.keys("Enter");
  ASSERT_TRUE(pane.waitForText("DONE\n")) << pane.screen();
  const auto ws = words(pane.screen());
  for (const char* flag : {"icanon", "echo", "isig", "icrnl", "opost", "ixon", "iexten"}) {
    SCOPED_TRACE(flag);
    EXPECT_TRUE(has(ws, flag));
    EXPECT_FALSE(has(ws, std::string("-") + flag));
  }
}

// Starts the program from a shell in the pane; returns its process id.
pid_t startFromShell(const TmuxPane& pane) {
  EXPECT_TRUE(pane.waitForText("$ "));
  pane.text(kBinary + "; echo STATUS=$?");
  pane.keys("Enter");
  EXPECT_TRUE(pane.waitForText("PRESS ANY KEY TO CONTINUE ")) << pane.screen();
  pid_t pid = 0;
  waitUntil([&] { return (pid = childOf(pane.panePid())) != 0; });
  return pid;
}

TEST(TerminalSession, SignalsEndTheProgramAtOnceAndRestoreTheTerminal) {
  struct Case {
    int sig;
    const char* status;
  };
  for (const Case& c : {Case{SIGHUP, "STATUS=129"}, Case{SIGTERM, "STATUS=143"}}) {
    SCOPED_TRACE(c.status);
    TmuxPane pane(kShell);
    const pid_t pid = startFromShell(pane);
    ASSERT_GT(pid, 0);
    if (c.sig == SIGTERM) toOptionMenu(pane);  // at a line input this time
    ASSERT_EQ(::kill(pid, c.sig), 0);
    EXPECT_TRUE(waitUntil([&] { return !processExists(pid); }, 1000ms)) << "still running a second later";
    ASSERT_TRUE(pane.waitForText(c.status)) << pane.screen();
    EXPECT_EQ(pane.format("#{alternate_on}"), "0");
    EXPECT_EQ(pane.format("#{cursor_flag}"), "1");
  }
}

TEST(TerminalSession, ClosedTerminalIsTheEndOfInput) {
  // With hang-ups ignored (as under nohup) the program learns from read() that
  // the terminal has gone, and ends instead of spinning on it.
  const std::string statusFile =
      (std::filesystem::temp_directory_path() / ("orifice-eof-" + std::to_string(::getpid()))).string();
  std::filesystem::remove(statusFile);
  {
    TmuxPane pane("sh -c " + shellQuoted("trap '' HUP; " + kUtf8 + kBinary + "; echo $? > " + statusFile));
    ASSERT_TRUE(pane.waitForText("PRESS ANY KEY TO CONTINUE ")) << pane.screen();
    pane.tmux("kill-pane -t main");
    EXPECT_TRUE(waitUntil([&] { return std::filesystem::exists(statusFile) && std::filesystem::file_size(statusFile) > 0; },
                          1000ms));
  }
  std::ifstream in(statusFile);
  std::string status;
  std::getline(in, status);
  EXPECT_EQ(status, "1");
  std::filesystem::remove(statusFile);
}

TEST(TerminalSession, UnknownKeysAndForeignCharactersAreNotTyped) {
  TmuxPane pane(kUtf8 + kBinary);
  toOptionMenu(pane);
  pane.keys("F5 Home PageUp C-Left Up");
  pane.text("é€");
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
  const Result noInput = run(kBinary + " < /dev/null", true);
  EXPECT_EQ(noInput.status, 2);
  EXPECT_EQ(noInput.output, "orifice: standard input and output must be a terminal (80 x 24 or larger)\n");

  // Output redirected from a terminal session.
  TmuxPane pane(kShell);
  ASSERT_TRUE(pane.waitForText("$ "));
  pane.text(kBinary + " > /dev/null; echo STATUS=$?");
  pane.keys("Enter");
  ASSERT_TRUE(pane.waitForText("STATUS=2")) << pane.screen();
  EXPECT_NE(pane.screen().find("orifice: standard input and output must be a terminal"), std::string::npos);
}

TEST(TerminalSession, CommandLine) {
  const Result help = run(kBinary + " --help < /dev/null", true);
  EXPECT_EQ(help.status, 0);
  for (const char* part : {"usage: orifice", "orifice plates", "Enter", "Backspace", "Ctrl+C", "ORIFICE_PRINTER",
                           "README"}) {
    EXPECT_NE(help.output.find(part), std::string::npos) << part;
  }
  const Result version = run(kBinary + " --version < /dev/null", true);
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.output, "orifice 3.01\n");

  struct Case {
    const char* args;
    const char* named;
  };
  for (const Case& c : {Case{"--bogus", "'--bogus'"}, Case{"file.dat", "'file.dat'"}, Case{"--help extra", "'extra'"},
                        Case{"-h", "'-h'"}}) {
    SCOPED_TRACE(c.args);
    const Result bad = run(kBinary + " " + c.args + " < /dev/null", true);
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.output.find(c.named), std::string::npos) << bad.output;
    EXPECT_NE(bad.output.find("usage: orifice [--help | --version]"), std::string::npos) << bad.output;
  }
}

}  // namespace
