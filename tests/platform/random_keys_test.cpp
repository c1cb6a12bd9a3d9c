// Random key sessions fed to the real program on a pseudo terminal of the
// test's own, read back through the small terminal model (vt_screen.h): after
// every burst the terminal must show exactly the screen that the program on
// the in-memory console holds after the same keys, with nothing outside the
// back end's escape vocabulary, and SIGTERM at the end must still end it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "console/console.h"
#include "console/frame_encoder.h"
#include "platform/model_screen.h"
#include "support/vt_screen.h"

namespace {

using namespace std::chrono_literals;
using namespace orifice::test;

// The program on a pseudo terminal of 80 x 24, in a session of its own.
class PtyProgram {
 public:
  PtyProgram() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
    char slaveName[128] = {};
    if (::ptsname_r(master_, slaveName, sizeof slaveName) != 0) return;
    const winsize size{24, 80, 0, 0};
    ::ioctl(master_, TIOCSWINSZ, &size);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    // Everything the child needs is made before fork: after it, only exec.
    const std::string binary = ORIFICE_BINARY;
    char* argv[] = {const_cast<char*>(binary.c_str()), nullptr};
    char lcAll[] = "LC_ALL=C.UTF-8";
    char printer[] = "ORIFICE_PRINTER=/dev/null";
    char term[] = "TERM=xterm";  // a terminal that places the cursor, as the program needs
    char* envp[] = {lcAll, printer, term, nullptr};
    pid_ = ::fork();
    if (pid_ == 0) {
      ::setsid();
      const int slave = ::open(slaveName, O_RDWR);  // the controlling terminal of the new session
      if (slave < 0) ::_exit(127);
      ::dup2(slave, 0);
      ::dup2(slave, 1);
      ::dup2(slave, 2);
      if (slave > 2) ::close(slave);
      ::execve(argv[0], argv, envp);
      ::_exit(127);
    }
  }
  ~PtyProgram() {
    if (pid_ > 0 && !exited_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) ::close(master_);
  }
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;

  bool started() const { return master_ >= 0 && pid_ > 0; }
  void closeTerminal() {
    if (master_ >= 0) ::close(master_);
    master_ = -1;
  }
  pid_t pid() const { return pid_; }

  // One write: a burst far under the terminal's input buffer arrives whole.
  void type(std::string_view bytes) const {
    std::size_t done = 0;
    const auto deadline = std::chrono::steady_clock::now() + 2s;
    while (done < bytes.size() && std::chrono::steady_clock::now() < deadline) {
      const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
      if (n > 0) done += static_cast<std::size_t>(n);
      else std::this_thread::sleep_for(1ms);
    }
  }

  // Feeds whatever the program wrote to the terminal model; an escape sequence
  // or a character cut by the end of a read waits for the rest.
  void pump(VtScreen& vt) {
    std::array<char, 16384> buffer{};
    for (;;) {
      const ssize_t n = ::read(master_, buffer.data(), buffer.size());
      if (n <= 0) break;
      unfed_.append(buffer.data(), static_cast<std::size_t>(n));
    }
    const std::size_t whole = wholeItems(unfed_);
    vt.feed(std::string_view(unfed_).substr(0, whole));
    unfed_.erase(0, whole);
  }

  // The exit status within the limit, or -1.
  int waitForExit(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(5ms);
    }
    return -1;
  }

 private:
  // The length of the bytes up to the first escape sequence or UTF-8 character
  // that is not complete yet.
  static std::size_t wholeItems(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
      const auto b = static_cast<unsigned char>(bytes[i]);
      if (b == 0x1b) {
        if (i + 1 >= bytes.size()) return i;
        if (bytes[i + 1] != '[') {
          i += 2;
          continue;
        }
        std::size_t j = i + 2;
        if (j < bytes.size() && bytes[j] == '?') ++j;
        while (j < bytes.size() && ((bytes[j] >= '0' && bytes[j] <= '9') || bytes[j] == ';')) ++j;
        if (j >= bytes.size()) return i;
        i = j + 1;
      } else {
        const std::size_t length = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
        if (i + length > bytes.size()) return i;
        i += length;
      }
    }
    return i;
  }

  int master_ = -1;
  pid_t pid_ = -1;
  bool exited_ = false;
  std::string unfed_;
};

// The terminal shows the model: every glyph, background, foreground where there
// is a glyph, blinking, and the cursor.
std::string differences(const VtScreen& vt, const orifice::ScreenState& model) {
  std::string out;
  for (int r = 1; r <= orifice::kScrollRows && out.size() < 2000; ++r) {
    for (int c = 1; c <= orifice::kScreenColumns; ++c) {
      const orifice::Cell& want = model.at(r, c);
      const auto& got = vt.at(r, c);
      const bool sameGlyph = got.glyph == orifice::glyphBytes(want.ch, true);
      const bool sameBg = got.bg == sgrBackground(want);
      const bool sameFg = want.ch == ' ' || (got.fg == sgrForeground(want) && got.blink == blinks(want));
      if (!sameGlyph || !sameBg || !sameFg) {
        out += "(" + std::to_string(r) + ", " + std::to_string(c) + ") shows '" + got.glyph + "' ";
      }
    }
  }
  if (vt.cursorRow() != model.cursorRow || vt.cursorColumn() != model.cursorColumn) {
    out += "cursor (" + std::to_string(vt.cursorRow()) + ", " + std::to_string(vt.cursorColumn()) + ") instead of (" +
           std::to_string(model.cursorRow) + ", " + std::to_string(model.cursorColumn) + ")";
  }
  return out;
}

std::string modelText(const orifice::ScreenState& model) {
  std::string out;
  for (int r = 1; r <= orifice::kScrollRows; ++r) {
    for (int c = 1; c <= orifice::kScreenColumns; ++c) out += orifice::glyphBytes(model.at(r, c).ch, true);
    out += '\n';
  }
  return out;
}

std::string shownText(const VtScreen& vt) {
  std::string out;
  for (int r = 1; r <= orifice::kScrollRows; ++r) out += vt.rowText(r) + "\n";
  return out;
}

// Keys as a user, a paste or a confused terminal sends them. No Ctrl+C: it
// would end the session at the first line input.
struct Token {
  std::string_view bytes;
  int weight;
};
constexpr Token kTokens[] = {
    {"1\r", 12}, {"2\r", 8}, {"3\r", 4}, {"4\r", 5}, {"0\r", 6}, {"\r", 6}, {"16\r", 2}, {"100\r", 4},
    {"250\r", 3}, {"0.98\r", 2}, {"18\r", 2}, {"-5\r", 1}, {"1e38\r", 1}, {"99999999\r", 1}, {"1,5\r", 1},
    {"\"A, B\"\r", 1}, {"v", 2}, {"w", 2}, {"n", 2}, {"x", 3}, {" ", 2}, {"7", 3}, {".", 2}, {"E", 1},
    {"\r\n", 1}, {"\n", 1}, {"\x7f", 3}, {"\b", 1}, {"\t", 1}, {"\x1b" "5", 1},       // Escape, then a digit
    {"\x1b[A", 1}, {"\x1b[B", 1}, {"\x1b[C", 2}, {"\x1b[D", 2}, {"\x1b[H", 1}, {"\x1b[F", 1},
    {"\x1b[2~", 1}, {"\x1b[3~", 2}, {"\x1b[1;5F", 1}, {"\x1b[1;5H", 1}, {"\x1b[5~", 1}, {"\x1bOP", 1},
    {"\x1b[15;2~", 1}, {"\x1b[200~", 1}, {"\x1b[?1;2c", 1}, {"\x1b[M !!", 1}, {"\x1b[99999999999999999999x", 1},
    {"\xc3\xa9", 1}, {"\xe2\x82\xac", 1}, {"\xff", 1}, {"\xc3", 1}, {"\x80", 1}, {std::string_view("\0", 1), 1},
    {"\x01", 1}, {"\x1a", 1}, {"\x1c", 1}, {"\x1bZ", 1}, {"QWERTYUIOPASDFGHJKL", 1},
};

std::string randomBurst(std::mt19937& random, std::size_t maxBytes) {
  std::vector<int> weights;
  for (const Token& t : kTokens) weights.push_back(t.weight);
  std::discrete_distribution<std::size_t> pick(weights.begin(), weights.end());
  std::string burst;
  for (;;) {
    const std::string_view token = kTokens[pick(random)].bytes;
    if (burst.size() + token.size() > maxBytes) return burst;
    burst += token;
  }
}

TEST(RandomKeys, TheTerminalShowsWhatTheProgramHoldsAfterEveryBurst) {
  constexpr int kSessions = 8;
  constexpr int kBurstsPerSession = 6;
  std::vector<std::thread> sessions;
  for (int s = 0; s < kSessions; ++s) {
    sessions.emplace_back([s] {
      SCOPED_TRACE("session " + std::to_string(s));
      std::mt19937 random(static_cast<std::uint32_t>(7919 * (s + 1)));
      PtyProgram program;
      ASSERT_TRUE(program.started());
      VtScreen vt(24, 80);
      std::vector<std::string> typed;
      for (int b = 0; b <= kBurstsPerSession; ++b) {
        // The first "burst" is nothing: the title screen as drawn at start-up.
        if (b > 0) {
          const std::string burst = randomBurst(random, 600);
          typed.push_back(burst);
          program.type(burst);
        }
        const orifice::ScreenState model = modelScreenAfter(typed);
        std::string diff;
        const auto deadline = std::chrono::steady_clock::now() + 3s;
        do {
          std::this_thread::sleep_for(10ms);
          program.pump(vt);
          diff = differences(vt, model);
        } while (!diff.empty() && std::chrono::steady_clock::now() < deadline);
        SCOPED_TRACE("burst " + std::to_string(b));
        ASSERT_EQ(diff, "") << "wanted:\n" << modelText(model) << "shown:\n" << shownText(vt)
                            << "keys: " << testing::PrintToString(typed);
        ASSERT_EQ(vt.faults(), std::vector<std::string>{});
      }
      // Then the terminal is taken away, in whatever state the keys left the program.
      switch (s % 3) {
        case 0:
        case 1: {
          const int sig = s % 3 == 0 ? SIGTERM : SIGHUP;
          ::kill(program.pid(), sig);
          EXPECT_EQ(program.waitForExit(1000ms), 128 + sig);
          program.pump(vt);
          EXPECT_FALSE(vt.alternateScreen());
          EXPECT_TRUE(vt.cursorVisible());
          EXPECT_TRUE(vt.autoWrap());
          break;
        }
        default:
          program.closeTerminal();  // a hang-up from the kernel, and reads that fail
          EXPECT_EQ(program.waitForExit(1000ms), 128 + SIGHUP);
      }
    });
  }
  for (std::thread& t : sessions) t.join();
}

// Waits until the terminal shows what the program holds after these keys.
void expectShowsModelAfter(PtyProgram& program, VtScreen& vt, const std::vector<std::string>& typed) {
  const orifice::ScreenState model = modelScreenAfter(typed);
  std::string diff;
  const auto deadline = std::chrono::steady_clock::now() + 3s;
  do {
    std::this_thread::sleep_for(10ms);
    program.pump(vt);
    diff = differences(vt, model);
  } while (!diff.empty() && std::chrono::steady_clock::now() < deadline);
  EXPECT_EQ(diff, "") << "wanted:\n" << modelText(model) << "shown:\n" << shownText(vt);
}

TEST(RandomKeys, PastedCrLfCutByAReadIsStillOneEnter) {
  // The back end reads 256 bytes at a time: a 255-character name and its CR
  // fill the first read, the LF of the pasted line end starts the next one.
  // Two Enters would answer the tag question with an empty line.
  PtyProgram program;
  ASSERT_TRUE(program.started());
  VtScreen vt(24, 80);
  std::vector<std::string> typed = {"x 1\r1\r1\r"};
  program.type(typed[0]);
  expectShowsModelAfter(program, vt, typed);
  const std::string paste = std::string(255, 'A') + "\r\nFE-101\r\n";
  ASSERT_EQ(paste[255], '\r');
  program.type(paste);
  typed.push_back(paste);
  expectShowsModelAfter(program, vt, typed);
  EXPECT_NE(shownText(vt).find("INPUT UPSTREAM PRESSURE PSIG"), std::string::npos) << shownText(vt);
}

}  // namespace
