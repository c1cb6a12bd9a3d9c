/*
 * Appends text to a file or device so that a busy device cannot hold the program up without limit,
 * and builds the one-line messages that go with it. openForAppend opens without blocking;
 * blockingIfRegular then restores blocking for a regular file, and its answer tells appendWhole
 * whether a partial write may be cut off again. WriteSignalsHeld, kept alive around the writes,
 * turns a broken pipe or a file size limit into an ordinary write error instead of a signal.
 */
#include "platform/posix_file.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

namespace orifice {
namespace {

constexpr int kPollSliceMs = 50;  // how often a ready device is looked for
constexpr int kBusyPauseMs = 10;

// Cuts a regular file back to its length before this text, unless something
// else has appended since.
bool cutBack(int fd, std::size_t written) {
  // After an append the position is the end of the text just written, so a different file size
  // means someone else has added to it. With 300 bytes written and both at 1300, the file is cut
  // to 1000.
  const off_t end = ::lseek(fd, 0, SEEK_CUR);
  struct stat now {};
  if (end < 0 || ::fstat(fd, &now) != 0 || now.st_size != end) return false;
  return ::ftruncate(fd, end - static_cast<off_t>(written)) == 0;
}

}  // namespace

// The nanosecond difference may be negative and corrects the seconds: from 1.9 s to 3.1 s is 2000
// - 800 = 1200.
long millisecondsSince(const timespec& start) {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (now.tv_sec - start.tv_sec) * 1000L + (now.tv_nsec - start.tv_nsec) / 1'000'000L;
}

// Works byte by byte, so a two-byte UTF-8 letter becomes two question marks.
std::string upperCaseText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    const auto byte = static_cast<unsigned char>(ch);
    out += (byte >= ' ' && byte <= '~') ? static_cast<char>(std::toupper(byte)) : '?';
  }
  return out;
}

std::string errorText(int error) { return upperCaseText(std::strerror(error)); }

std::string withPath(std::string_view head, std::string_view path, std::string_view tail, std::size_t columns) {
  std::string shownPath;
  for (char ch : path) {
    const auto byte = static_cast<unsigned char>(ch);
    shownPath += (byte >= ' ' && byte <= '~') ? ch : '?';
  }
  const std::size_t fixed = head.size() + tail.size();
  if (fixed + shownPath.size() > columns) {
    constexpr std::string_view kEllipsis = "...";
    // Keeps the end of the path. With 30 columns, 16 of them fixed, a path of 20 keeps its last 11
    // characters after the dots. The comparison comes first because the unsigned subtraction would
    // wrap.
    const std::size_t room = columns > fixed + kEllipsis.size() ? columns - fixed - kEllipsis.size() : 0;
    shownPath = std::string(kEllipsis) + shownPath.substr(shownPath.size() - std::min(room, shownPath.size()));
  }
  std::string reason = std::string(head) + shownPath + std::string(tail);
  // Still needed when head and tail alone are wider than the columns.
  return reason.substr(0, columns);
}

WriteSignalsHeld::WriteSignalsHeld() {
  sigset_t held;
  sigemptyset(&held);
  sigaddset(&held, SIGPIPE);
  sigaddset(&held, SIGXFSZ);
  pthread_sigmask(SIG_BLOCK, &held, &previous_);
}

// A signal raised meanwhile is still pending and would strike once unblocked, so it is consumed
// before the old mask returns. Signals the caller had already blocked are left pending for it.
WriteSignalsHeld::~WriteSignalsHeld() {
  sigset_t raised;
  sigemptyset(&raised);
  for (int sig : {SIGPIPE, SIGXFSZ}) {
    if (!sigismember(&previous_, sig)) sigaddset(&raised, sig);
  }
  const timespec now{0, 0};
  while (sigtimedwait(&raised, nullptr, &now) > 0) {
  }
  pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

int FileDescriptor::reset() {
  int error = 0;
  if (fd_ >= 0 && ::close(fd_) != 0 && errno != EINTR) error = errno;
  // Cleared even after a failed close, so a second reset cannot close a number that has since been
  // reused.
  fd_ = -1;
  return error;
}

int openForAppend(const std::string& path, int flags, mode_t mode) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_APPEND | O_CREAT | O_NOCTTY | O_CLOEXEC | O_NONBLOCK, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

bool blockingIfRegular(int fd, struct stat& st) {
  const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (regular) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  }
  return regular;
}

Appended appendWhole(int fd, std::string_view text, bool regular, int timeoutMs) {
  // One write of the whole text; only a write cut short (a signal, a full
  // disk, a busy device) is followed by another for the rest.
  timespec start{};
  clock_gettime(CLOCK_MONOTONIC, &start);
  Appended result;
  while (result.written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + result.written, text.size() - result.written);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      // The limit counts from the start of the whole call, not from the last progress, and is
      // looked at only when the device is busy.
      if (millisecondsSince(start) >= timeoutMs) {
        result.timedOut = true;
        break;
      }
      pollfd ready{fd, POLLOUT, 0};
      if (::poll(&ready, 1, kPollSliceMs) > 0) {
        const timespec pause{0, kBusyPauseMs * 1'000'000L};  // a device that says ready but is not
        nanosleep(&pause, nullptr);
      }
      continue;
    }
    if (n < 0) {
      result.error = errno;
      break;
    }
    // Counted as an error, since retrying a write that takes nothing could loop forever.
    if (n == 0) {
      result.error = EIO;
      break;
    }
    result.written += static_cast<std::size_t>(n);
  }
  // If the cut fails or the target is a device, written keeps the number of bytes that went out.
  if (!result.whole() && result.written > 0 && regular && cutBack(fd, result.written)) {
    result.written = 0;
    result.takenBack = true;
  }
  return result;
}

}  // namespace orifice
