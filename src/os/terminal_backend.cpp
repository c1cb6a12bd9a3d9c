#include "os/terminal_backend.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/time.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <string_view>

#include "console/key_decoder.h"

namespace orifice {
namespace {

constexpr int kInputFd = STDIN_FILENO;

// State the signal handlers reach: plain data, lock-free atomics and sig_atomic_t only.
struct SignalSafeState {
  termios saved{};
  std::atomic<bool> rawActive{false};
  volatile std::sig_atomic_t endSignal = 0;
  volatile std::sig_atomic_t resized = 0;
  volatile std::sig_atomic_t resumed = 0;
  volatile int wakeRead = -1;
  volatile int wakeWrite = -1;
  // Frames go out through a descriptor of our own, opened on the terminal
  // non-blocking; only when that fails, standard output is made non-blocking
  // and its flags (shared with the shell) kept here to be put back.
  volatile int outputFd = STDOUT_FILENO;
  volatile int savedOutputFlags = -1;  // -1 = standard output untouched
};
SignalSafeState g_terminal;

static_assert(std::atomic<bool>::is_always_lock_free);

// How long the restore may wait for a terminal that does not take output
// (flow-stopped, a stalled connection) before it gives up on the screen part.
constexpr int kRestoreWriteLimitMs = 250;

int millisecondsSince(const timespec& start) {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int>((now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000);
}

// Only write(), poll(), clock_gettime(), fcntl() and the tc* calls: all async-signal-safe.
// It never blocks for long: the output is non-blocking while the session runs.
void restoreSignalSafe() {
  if (!g_terminal.rawActive.exchange(false)) return;
  const int savedErrno = errno;
  timespec start{};
  ::clock_gettime(CLOCK_MONOTONIC, &start);
  std::size_t done = 0;
  while (done < kLeaveFullScreen.size()) {
    const ssize_t n = ::write(g_terminal.outputFd, kLeaveFullScreen.data() + done, kLeaveFullScreen.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN) {
      const int left = kRestoreWriteLimitMs - millisecondsSince(start);
      pollfd out{g_terminal.outputFd, POLLOUT, 0};
      if (left <= 0 || ::poll(&out, 1, left) == 0) break;  // the terminal takes nothing: keep its modes at least
    } else {
      break;  // the terminal is gone; nothing more to restore on it
    }
  }
  // TCSANOW, not TCSAFLUSH: that would wait for output a stopped terminal never sends.
  ::tcsetattr(kInputFd, TCSANOW, &g_terminal.saved);
  ::tcflush(kInputFd, TCIFLUSH);  // unread typed-ahead bytes do not reach the shell
  if (const int flags = g_terminal.savedOutputFlags; flags >= 0) {
    ::fcntl(STDOUT_FILENO, F_SETFL, flags);  // shared with the shell: it must find it blocking again
    g_terminal.savedOutputFlags = -1;
  }
  errno = savedErrno;
}

void wake() {
  const int savedErrno = errno;
  const int fd = g_terminal.wakeWrite;
  if (fd >= 0) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(fd, &byte, 1);  // the pipe is non-blocking; full is fine
  }
  errno = savedErrno;
}

// An ending signal normally unwinds the session in a few milliseconds. Should
// the program be held elsewhere (a printer that takes its time), this much
// later the terminal is restored and the program ends from the signal handler.
constexpr itimerval kEndingGrace{{0, 0}, {0, 500'000}};
constexpr itimerval kTimerOff{{0, 0}, {0, 0}};

extern "C" void onEndSignal(int sig) {
  if (g_terminal.endSignal == 0) {
    g_terminal.endSignal = sig;
    ::setitimer(ITIMER_REAL, &kEndingGrace, nullptr);  // a plain system call, safe here on Linux
  }
  wake();
}

// The grace after an ending signal ran out: the same end as the normal path.
extern "C" void onEndingOverdue(int) {
  if (g_terminal.endSignal == 0) return;  // not armed by an ending signal
  restoreSignalSafe();
  ::_exit(128 + g_terminal.endSignal);
}

extern "C" void onResize(int) {
  g_terminal.resized = 1;
  wake();
}

extern "C" void onContinue(int) {
  g_terminal.resumed = 1;
  wake();
}

extern "C" void onStop(int sig) {
  // Leave the terminal usable for the shell, then really stop.
  restoreSignalSafe();
  ::signal(sig, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(sig);
  // Continued: catch the next stop too; readKey re-enters raw mode and redraws.
  struct sigaction again{};
  again.sa_handler = onStop;
  sigemptyset(&again.sa_mask);
  ::sigaction(sig, &again, nullptr);
  onContinue(sig);
}

extern "C" void onFatalSignal(int sig) {
  restoreSignalSafe();
  ::signal(sig, SIG_DFL);
  ::raise(sig);  // delivered with the default action once the handler returns
}

extern "C" void restoreAtExit() { restoreSignalSafe(); }

[[noreturn]] void restoreAndAbort() {
  restoreSignalSafe();
  std::abort();
}

struct SignalDisposition {
  int sig;
  void (*handler)(int);
};
// No SA_RESTART: a blocking read, write or poll returns EINTR, so an ending
// signal is acted on at once.
constexpr std::array kHandledSignals{
    SignalDisposition{SIGTERM, onEndSignal}, SignalDisposition{SIGHUP, onEndSignal},
    SignalDisposition{SIGINT, onEndSignal},  SignalDisposition{SIGQUIT, onEndSignal},
    SignalDisposition{SIGWINCH, onResize},   SignalDisposition{SIGCONT, onContinue},
    SignalDisposition{SIGTSTP, onStop},      SignalDisposition{SIGALRM, onEndingOverdue},
    SignalDisposition{SIGSEGV, onFatalSignal},
    SignalDisposition{SIGBUS, onFatalSignal}, SignalDisposition{SIGFPE, onFatalSignal},
    SignalDisposition{SIGILL, onFatalSignal}, SignalDisposition{SIGABRT, onFatalSignal},
    // The other signals whose default action ends the program: it still ends
    // by them, the terminal given back first. (SIGPIPE is ignored by main.)
    SignalDisposition{SIGUSR1, onFatalSignal}, SignalDisposition{SIGUSR2, onFatalSignal},
    SignalDisposition{SIGVTALRM, onFatalSignal}, SignalDisposition{SIGPROF, onFatalSignal},
    SignalDisposition{SIGXCPU, onFatalSignal}, SignalDisposition{SIGXFSZ, onFatalSignal},
    SignalDisposition{SIGSYS, onFatalSignal},  SignalDisposition{SIGTRAP, onFatalSignal},
    SignalDisposition{SIGIO, onFatalSignal},   SignalDisposition{SIGPWR, onFatalSignal},
    SignalDisposition{SIGSTKFLT, onFatalSignal},
};
std::array<struct sigaction, kHandledSignals.size()> g_previousActions{};
// The real-time signals SIGRTMIN to SIGRTMAX (numbers known only when running) end the program too.
constexpr int kRealTimeSignals = 64;
std::array<struct sigaction, kRealTimeSignals> g_previousRealTime{};

// Signals that a parent told us to ignore (nohup, a background start) stay
// ignored; so do those the seed's handlers never took, an ignored one being
// no threat to the terminal.
bool keepsIgnored(int sig) {
  return sig != SIGTERM && sig != SIGWINCH && sig != SIGCONT && sig != SIGTSTP && sig != SIGALRM;
}

void installHandler(int sig, void (*handler)(int), struct sigaction& previous) {
  ::sigaction(sig, nullptr, &previous);
  if (keepsIgnored(sig) && previous.sa_handler == SIG_IGN) return;
  struct sigaction action{};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  ::sigaction(sig, &action, nullptr);
}

void installSignalHandlers() {
  for (std::size_t i = 0; i < kHandledSignals.size(); ++i) {
    installHandler(kHandledSignals[i].sig, kHandledSignals[i].handler, g_previousActions[i]);
  }
  for (int sig = SIGRTMIN; sig <= SIGRTMAX && sig - SIGRTMIN < kRealTimeSignals; ++sig) {
    installHandler(sig, onFatalSignal, g_previousRealTime[static_cast<std::size_t>(sig - SIGRTMIN)]);
  }
}

void restoreSignalHandlers() {
  for (std::size_t i = 0; i < kHandledSignals.size(); ++i) {
    ::sigaction(kHandledSignals[i].sig, &g_previousActions[i], nullptr);
  }
  for (int sig = SIGRTMIN; sig <= SIGRTMAX && sig - SIGRTMIN < kRealTimeSignals; ++sig) {
    ::sigaction(sig, &g_previousRealTime[static_cast<std::size_t>(sig - SIGRTMIN)], nullptr);
  }
}

termios rawModeOf(const termios& original) {
  termios raw = original;
  raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT   // a break condition sends no SIGINT
                                        | ICRNL   // Enter arrives as CR, not translated
                                        | INLCR | IGNCR
                                        | INPCK   // no parity checking
                                        | ISTRIP  // keep the eighth bit (UTF-8)
                                        | IXON);  // Ctrl+S and Ctrl+Q are plain bytes
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);   // LF moves down only; we place the cursor ourselves
  raw.c_cflag |= CS8;
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO      // the console echoes what it accepts
                                        | ICANON  // bytes as they come, not lines
                                        | IEXTEN  // Ctrl+V is a plain byte
                                        | ISIG);  // Ctrl+C arrives as the byte 3 (Break)
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  return raw;
}

TerminalSize querySize() {
  winsize ws{};
  if ((::ioctl(g_terminal.outputFd, TIOCGWINSZ, &ws) == 0 || ::ioctl(kInputFd, TIOCGWINSZ, &ws) == 0) && ws.ws_row > 0 &&
      ws.ws_col > 0) {
    return TerminalSize{ws.ws_row, ws.ws_col};
  }
  return kMinimumSize;  // a terminal that does not tell: assume it is big enough
}

// "utf-8", "UTF8", "utf_8" all become "UTF8".
std::string normalisedCodeset(std::string_view codeset) {
  std::string name;
  for (const char c : codeset) {
    if (c != '-' && c != '_') name += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  }
  return name;
}

void drainWakePipe() {
  std::array<char, 64> buffer{};
  while (::read(g_terminal.wakeRead, buffer.data(), buffer.size()) > 0) {
  }
}

}  // namespace

bool localeIsUtf8() {
  const char* codeset = nullptr;
  std::string fromName;
  if (std::setlocale(LC_CTYPE, "") != nullptr) {
    codeset = ::nl_langinfo(CODESET);
  } else {
    // A locale that is named but not installed (a UTF-8 setting passed on by a
    // remote login, say): its name still says what the terminal sends.
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
      const char* value = std::getenv(variable);
      if (value == nullptr || *value == '\0') continue;
      const std::string_view name = value;
      const std::size_t dot = name.find('.');
      if (dot != std::string_view::npos) fromName = name.substr(dot + 1, name.find('@', dot) - dot - 1);
      break;
    }
    codeset = fromName.c_str();
  }
  if (codeset == nullptr) return false;
  return normalisedCodeset(codeset) == "UTF8";
}

LocalTime localTimeNow() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  std::tm parts{};
  ::localtime_r(&now.tv_sec, &parts);
  return LocalTime{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min,
                   parts.tm_sec, static_cast<int>(now.tv_nsec / 1000000)};
}

TerminalBackend::TerminalBackend() : encoder_(localeIsUtf8(), querySize()) {
  static bool hooksRegistered = false;
  if (!hooksRegistered) {
    std::atexit(restoreAtExit);
    std::set_terminate(restoreAndAbort);
    hooksRegistered = true;
  }
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
    g_terminal.wakeRead = fds[0];
    g_terminal.wakeWrite = fds[1];
  }
  g_terminal.endSignal = 0;
  g_terminal.resized = 0;
  g_terminal.resumed = 0;
  // A file description of our own: O_NONBLOCK on it is not seen by the shell,
  // not even if this program is killed outright.
  std::array<char, 256> name{};
  if (::ttyname_r(STDOUT_FILENO, name.data(), name.size()) == 0) {
    const int fd = ::open(name.data(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd >= 0) g_terminal.outputFd = fd;
  }
  ::tcgetattr(kInputFd, &g_terminal.saved);
  installSignalHandlers();
  enterFullScreen();
}

TerminalBackend::~TerminalBackend() {
  ::setitimer(ITIMER_REAL, &kTimerOff, nullptr);  // the session ended in time
  restoreTerminal();
  restoreSignalHandlers();
  const int readFd = g_terminal.wakeRead;
  const int writeFd = g_terminal.wakeWrite;
  g_terminal.wakeWrite = -1;
  g_terminal.wakeRead = -1;
  if (readFd >= 0) ::close(readFd);
  if (writeFd >= 0) ::close(writeFd);
  if (const int fd = g_terminal.outputFd; fd != STDOUT_FILENO) {
    g_terminal.outputFd = STDOUT_FILENO;
    ::close(fd);
  }
}

void TerminalBackend::restoreTerminal() { restoreSignalSafe(); }

int TerminalBackend::endingSignal() { return g_terminal.endSignal; }

void TerminalBackend::enterFullScreen() {
  const termios raw = rawModeOf(g_terminal.saved);
  g_terminal.rawActive = true;
  // TCSANOW keeps the keys typed or pasted ahead of start-up: they are answers.
  // Started in the background, this is where SIGTTOU stops the program, before
  // anything the shell shares has changed.
  ::tcsetattr(kInputFd, TCSANOW, &raw);
  // Non-blocking output: a terminal that stops taking output (flow control, a
  // stalled connection) never keeps a signal from ending the session.
  if (g_terminal.outputFd == STDOUT_FILENO) {
    if (const int flags = ::fcntl(STDOUT_FILENO, F_GETFL); flags >= 0 && (flags & O_NONBLOCK) == 0) {
      g_terminal.savedOutputFlags = flags;
      ::fcntl(STDOUT_FILENO, F_SETFL, flags | O_NONBLOCK);
    }
  }
  writeAll(std::string(kEnterFullScreen));
  encoder_.invalidate();
  noticeShown_ = false;
}

void TerminalBackend::writeAll(const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size() && !outputGone_) {
    const ssize_t n = ::write(g_terminal.outputFd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      if (g_terminal.endSignal != 0) return;  // ending anyway: do not wait on a slow terminal
    } else if (n < 0 && errno == EAGAIN) {
      // Wait for room, or for a signal: an ending one drops the rest of the frame.
      std::array<pollfd, 2> fds{pollfd{g_terminal.outputFd, POLLOUT, 0}, pollfd{g_terminal.wakeRead, POLLIN, 0}};
      const nfds_t count = g_terminal.wakeRead >= 0 ? 2 : 1;
      if (::poll(fds.data(), count, count == 2 ? -1 : 100) > 0 && count == 2 && (fds[1].revents & POLLIN) != 0) {
        drainWakePipe();  // the flags keep what happened; readKey acts on them
      }
      if (g_terminal.endSignal != 0) return;
    } else {
      outputGone_ = true;  // EIO after a hang-up: the session ends at the next key wait
    }
  }
}

void TerminalBackend::redraw() {
  frame_.clear();
  if (!encoder_.windowFits()) {
    if (noticeShown_) return;
    encoder_.encodeTooSmall(frame_);
    noticeShown_ = true;
  } else {
    noticeShown_ = false;
    if (!haveScreen_) return;
    encoder_.encode(lastScreen_, frame_);
  }
  if (bellPending_) {
    frame_ += '\a';
    bellPending_ = false;
  }
  if (!frame_.empty()) writeAll(frame_);
}

void TerminalBackend::applyResizeAndResume() {
  if (g_terminal.resumed != 0) {
    g_terminal.resumed = 0;
    if (!g_terminal.rawActive) enterFullScreen();
    // While stopped, a resize signals the job in the foreground, not this one:
    // ask the size again, and draw everything anew in any case.
    g_terminal.resized = 1;
  }
  if (g_terminal.resized != 0) {
    g_terminal.resized = 0;
    encoder_.setSize(querySize());
    noticeShown_ = false;
    redraw();
  }
}

void TerminalBackend::present(const ScreenState& screen) {
  lastScreen_ = screen;
  haveScreen_ = true;
  applyResizeAndResume();
  redraw();
}

void TerminalBackend::tone(int, int) { bellPending_ = true; }

LocalTime TerminalBackend::localTime() { return localTimeNow(); }

// The kernel wakes the readers of a terminal it hangs up before it sends the
// session its SIGHUP. An input or output that ends (EIO) waits this long for
// an ending signal, so that a hang-up ends the program as a hang-up (128 +
// SIGHUP) whichever the kernel gets to first; an input that simply ends (a
// closed descriptor, a hang-up that is ignored) ends the session after it.
static constexpr int kHangUpGraceMs = 200;

// The key that ends the session once the terminal's input or output is gone:
// HangUp or Terminate when an ending signal comes within the grace, else EndOfInput.
static Key endOfTerminal() {
  timespec start{};
  ::clock_gettime(CLOCK_MONOTONIC, &start);
  while (g_terminal.endSignal == 0 && g_terminal.wakeRead >= 0) {
    const int left = kHangUpGraceMs - millisecondsSince(start);
    if (left <= 0) break;
    pollfd wakeFd{g_terminal.wakeRead, POLLIN, 0};
    if (::poll(&wakeFd, 1, left) > 0) drainWakePipe();
  }
  if (const int sig = g_terminal.endSignal; sig != 0) {
    return Key::named(sig == SIGHUP ? KeyCode::HangUp : KeyCode::Terminate);
  }
  return Key::named(KeyCode::EndOfInput);
}

Key TerminalBackend::readKey() {
  bool expired = false;  // the escape time ran out on a partial sequence
  for (;;) {
    if (const int sig = g_terminal.endSignal; sig != 0) {
      return Key::named(sig == SIGHUP ? KeyCode::HangUp : KeyCode::Terminate);
    }
    if (outputGone_) return endOfTerminal();
    applyResizeAndResume();

    if (!pending_.empty()) {
      // A CR that ends what was read may be the first half of a pasted CR LF
      // line end that the read cut in two: take what has arrived already, so
      // the pair stays one Enter. A CR typed alone is not kept waiting.
      if (pending_ == "\r" && !inputEnded_) {
        pollfd in{kInputFd, POLLIN, 0};
        if (::poll(&in, 1, 0) > 0 && (in.revents & POLLIN) != 0) readInput();
      }
      const DecodedKey decoded = decodeKey(pending_, expired || inputEnded_);
      if (decoded.status == DecodeStatus::Complete) {
        pending_.erase(0, decoded.length);
        expired = false;
        if (!encoder_.windowFits() && decoded.key.code != KeyCode::Break) continue;  // typed blind
        return decoded.key;
      }
    } else if (inputEnded_) {
      return endOfTerminal();
    }

    std::array<pollfd, 2> fds{pollfd{kInputFd, POLLIN, 0}, pollfd{g_terminal.wakeRead, POLLIN, 0}};
    const nfds_t count = g_terminal.wakeRead >= 0 ? 2 : 1;
    const int ready = ::poll(fds.data(), count, pending_.empty() ? -1 : kEscapeTimeMs);
    if (ready < 0) {
      if (errno != EINTR) inputEnded_ = true;
      continue;
    }
    if (ready == 0) {
      expired = true;
      continue;
    }
    if (count == 2 && (fds[1].revents & POLLIN) != 0) drainWakePipe();
    if (fds[0].revents != 0 && readInput()) expired = false;
  }
}

bool TerminalBackend::readInput() {
  std::array<char, 256> buffer{};
  const ssize_t n = ::read(kInputFd, buffer.data(), buffer.size());
  if (n > 0) {
    pending_.append(buffer.data(), static_cast<std::size_t>(n));
    return true;
  }
  if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
    inputEnded_ = true;  // end of file, EIO after a hang-up, a closed descriptor
  }
  return false;
}

}  // namespace orifice
