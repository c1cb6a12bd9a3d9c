// The real program in a real terminal: orifice runs in a tmux pane (a pseudo
// terminal and a terminal emulator), keys go in with send-keys and the screen
// comes back with capture-pane. Each pane has its own tmux server on a private
// socket, killed by the destructor; every wait has a deadline, so nothing hangs.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace orifice::test {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

inline std::string shellQuoted(std::string_view s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

struct Result {
  int status = -1;
  std::string output;
};

// Runs a shell command with a time limit; stdout (and stderr when asked) captured.
inline Result run(const std::string& command, bool withStderr = false) {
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

inline bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 5000ms) {
  const auto deadline = Clock::now() + limit;
  while (Clock::now() < deadline) {
    if (done()) return true;
    std::this_thread::sleep_for(10ms);
  }
  return done();
}

inline bool processExists(pid_t pid) { return ::kill(pid, 0) == 0 || errno != ESRCH; }

// The child of a process (the program started by the pane's shell), or 0.
inline pid_t childOf(pid_t parent) {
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

// A file name in the temporary directory, unique to this process and call.
inline std::string tempPath(const std::string& stem) {
  static std::atomic<int> counter = 0;
  return (std::filesystem::temp_directory_path() /
          (stem + "-" + std::to_string(::getpid()) + "-" + std::to_string(++counter)))
      .string();
}

// One cell of a captured pane: its glyph and SGR colours (-1 = the terminal's default).
struct Shown {
  std::string glyph = " ";
  int fg = -1;
  int bg = -1;
  bool blink = false;
  friend bool operator==(const Shown&, const Shown&) = default;
};

// Parses `capture-pane -e -p -N` output (tmux carries the colours across lines).
inline std::vector<std::vector<Shown>> parseCapture(const std::string& text) {
  std::vector<std::vector<Shown>> rows(1);
  int fg = -1, bg = -1;
  bool blink = false;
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
          if (code == 0) fg = bg = -1, blink = false;
          else if (code == 5) blink = true;
          else if (code == 25) blink = false;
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
      rows.back().push_back(Shown{text.substr(i, len), fg, bg, blink});
      i += len;
    }
  }
  return rows;
}

// A snapshot of what a pane shows: the text, the cells with their colours and the cursor.
struct PaneView {
  std::string text;
  std::vector<std::vector<Shown>> cells;
  std::string cursor;  // "x,y", 0-based as tmux gives it
};

class TmuxPane {
 public:
  // Starts `command` in a detached window of the given size. The pane stays
  // after the command ends, so its exit status can be read.
  explicit TmuxPane(const std::string& command, int rows = 24, int columns = 80) {
    static std::atomic<int> counter = 0;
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
  // Exact bytes as keys, all in one send-keys: tmux writes them to the
  // terminal together, faster than the program draws.
  void bytes(std::string_view raw) const {
    if (raw.empty()) return;
    std::string hex;
    char item[4];
    for (const char c : raw) {
      std::snprintf(item, sizeof item, " %02x", static_cast<unsigned char>(c));
      hex += item;
    }
    tmux("send-keys -t main -H" + hex);
  }
  // Pasted as one block (tmux turns line feeds into carriage returns, as a terminal does).
  void paste(const std::string& block) const {
    tmux("set-buffer -b burst -- " + shellQuoted(block) + " \\; paste-buffer -d -b burst -t main");
  }
  void resize(int columns, int rows) const {
    tmux("resize-window -t main -x " + std::to_string(columns) + " -y " + std::to_string(rows));
  }
  // Writes bytes onto the pane's display behind the program's back, as another
  // program writing to the same terminal would.
  void scribble(std::string_view raw) const {
    const int fd = ::open(format("#{pane_tty}").c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    [[maybe_unused]] const ssize_t n = ::write(fd, raw.data(), raw.size());
    ::close(fd);
  }

  std::string screen() const { return tmux("capture-pane -t main -p -N").output; }
  std::vector<std::vector<Shown>> cells() const { return parseCapture(tmux("capture-pane -t main -p -e -N").output); }
  PaneView view() const {
    return PaneView{screen(), cells(), format("#{cursor_x},#{cursor_y}")};
  }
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

inline const std::string kBinary = ORIFICE_BINARY;
inline const std::string kUtf8 = "env LC_ALL=C.UTF-8 ";
inline const std::string kShell = "env PS1='$ ' LC_ALL=C.UTF-8 sh";

// From the title screen through the disclaimer to the option menu's question.
inline void toOptionMenu(const TmuxPane& pane) {
  ASSERT_TRUE(pane.waitForText("PRESS ANY KEY TO CONTINUE ")) << pane.screen();
  pane.keys("x");
  ASSERT_TRUE(pane.waitForText("NOTICE OF DISCLAIMER")) << pane.screen();
  pane.keys("Space");
  ASSERT_TRUE(pane.waitForText("PLEASE CHOOSE CALCULATION OPTION--")) << pane.screen();
}

inline std::vector<std::string> words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

inline bool has(const std::vector<std::string>& ws, const std::string& w) {
  return std::find(ws.begin(), ws.end(), w) != ws.end();
}

// Starts the program from the shell in the pane with a command line; returns its process id.
inline pid_t startFromShell(const TmuxPane& pane, const std::string& commandLine = kBinary + "; echo STATUS=$?") {
  EXPECT_TRUE(pane.waitForText("$ "));
  pane.text(commandLine);
  pane.keys("Enter");
  EXPECT_TRUE(pane.waitForText("PRESS ANY KEY TO CONTINUE ")) << pane.screen();
  pid_t pid = 0;
  waitUntil([&] { return (pid = childOf(pane.panePid())) != 0; });
  return pid;
}

// The shell's terminal after the program ended: the line discipline in normal
// mode (echo, line editing, signals) and the file blocking again, as the shell
// and the programs after it expect.
inline void expectNormalLineDiscipline(const TmuxPane& pane) {
  // The marker is typed with a quote inside it, so that the echoed command
  // line never matches before the commands have run.
  pane.text("clear; grep ^flags /proc/self/fdinfo/0; stty -a; echo STTY-\"\"DONE");
  pane.keys("Enter");
  std::string shown;
  ASSERT_TRUE(waitUntil([&] { return (shown = pane.screen()).find("STTY-DONE\n") != std::string::npos; }, 5000ms))
      << pane.screen();
  const auto ws = words(shown);
  const auto flags = std::find(ws.begin(), ws.end(), "flags:");
  ASSERT_NE(flags, ws.end()) << pane.screen();
  ASSERT_NE(flags + 1, ws.end());
  EXPECT_EQ(std::stol(*(flags + 1), nullptr, 8) & O_NONBLOCK, 0) << "the terminal left non-blocking";
  for (const char* flag : {"icanon", "echo", "isig", "icrnl", "opost", "ixon", "iexten"}) {
    SCOPED_TRACE(flag);
    EXPECT_TRUE(has(ws, flag));
    EXPECT_FALSE(has(ws, std::string("-") + flag));
  }
}

// After the program ended in a pane that runs a shell: the main screen is back,
// the cursor shown, the colours the terminal's own, and the line discipline in
// normal mode (echo, line editing, signals).
inline void expectTerminalRestored(const TmuxPane& pane) {
  EXPECT_EQ(pane.format("#{alternate_on}"), "0");
  EXPECT_EQ(pane.format("#{cursor_flag}"), "1");
  int coloured = 0;
  for (const auto& row : pane.cells()) {
    for (const Shown& cell : row) coloured += cell.fg != -1 || cell.bg != -1 || cell.blink;
  }
  EXPECT_EQ(coloured, 0) << "cells still in the program's colours";
  expectNormalLineDiscipline(pane);
}

}  // namespace orifice::test
