// The printer back end: where each composed calculation sheet goes.
//
// ORIFICE_PRINTER names the destination:
//   unset or empty  appended to ./orifice-sheets.txt, one sheet after another;
//   "|command"      the command runs through /bin/sh with the sheet on its stdin;
//   anything else   a file or device path the sheet is appended to.
// A sheet is written whole or reported as not printed: a file gets it in one
// write, and a write that cannot be completed is undone on a regular file, so a
// destination holds whole sheets only. Reasons are upper case, at most 79
// columns, ready for the message row of the screen.
#include "os/printer_destination.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "os/posix_file.h"

extern char** environ;

namespace orifice {
namespace {

constexpr std::string_view kDefaultSheetFile = "orifice-sheets.txt";
constexpr char kCommandMark = '|';
constexpr const char* kShell = "/bin/sh";
constexpr mode_t kNewFileMode = 0666;  // less the umask
constexpr std::size_t kStderrKeptBytes = 512;  // enough for the first line of a print command's complaint
constexpr int kCommandTimeoutMs = 60'000;   // a print command that has not finished by then is stopped
constexpr int kDeviceTimeoutMs = 60'000;    // a FIFO or device that takes nothing for so long is given up
constexpr int kPollSliceMs = 50;            // how often a finished command or a ready device is looked for
constexpr int kKillGraceMs = 2'000;         // between SIGTERM and SIGKILL of a stopped command

PrintResult failure(std::string reason) { return {false, reason.substr(0, kReasonColumns)}; }

// While a print command runs, SIGCHLD must not be ignored: an ignored SIGCHLD
// reaps the child by itself and its exit status is lost.
class ChildStatusKept {
 public:
  ChildStatusKept() {
    struct sigaction current {};
    sigaction(SIGCHLD, nullptr, &current);
    if (current.sa_handler == SIG_IGN) {
      struct sigaction dflt {};
      dflt.sa_handler = SIG_DFL;
      sigemptyset(&dflt.sa_mask);
      restore_ = sigaction(SIGCHLD, &dflt, &previous_) == 0;
    }
  }
  ~ChildStatusKept() {
    if (restore_) sigaction(SIGCHLD, &previous_, nullptr);
  }
  ChildStatusKept(const ChildStatusKept&) = delete;
  ChildStatusKept& operator=(const ChildStatusKept&) = delete;

 private:
  struct sigaction previous_ {};
  bool restore_ = false;
};

// Appends each sheet to a file or device.
class FileOutput : public PrinterOutput {
 public:
  explicit FileOutput(std::string path) : path_(std::move(path)) {}

  PrintResult deliver(std::string_view sheet) override {
    WriteSignalsHeld held;
    // Opened without blocking, so that a FIFO nobody reads fails at once; a
    // regular file then writes as usual, while a FIFO or device that stops
    // taking data is waited for only so long.
    const int fd = openForAppend(path_, O_WRONLY, kNewFileMode);
    if (fd < 0) return openFailure(errno);
    FileDescriptor file(fd);
    struct stat before {};
    const bool regular = blockingIfRegular(fd, before);

    const Appended appended = appendWhole(fd, sheet, regular, kDeviceTimeoutMs);
    if (appended.timedOut) {
      return failure(withPath("TIMED OUT WRITING TO ", path_, ""));
    }
    if (!appended.whole()) {
      if (appended.takenBack) {
        return failure(withPath("SHEET NOT WRITTEN TO ", path_, ": " + errorText(appended.error)));
      }
      if (appended.written > 0) {
        return failure(withPath("ONLY " + std::to_string(appended.written) + " OF " + std::to_string(sheet.size()) +
                                    " BYTES WRITTEN TO ",
                                path_, ": " + errorText(appended.error)));
      }
      return failure(withPath("CANNOT WRITE TO ", path_, ": " + errorText(appended.error)));
    }
    if (const int closeError = file.reset(); closeError != 0) {
      return failure(withPath("CANNOT WRITE TO ", path_, ": " + errorText(closeError)));
    }
    return {};
  }

 private:
  PrintResult openFailure(int error) const {
    struct stat st {};
    if (error == ENXIO && ::stat(path_.c_str(), &st) == 0 && S_ISFIFO(st.st_mode)) {
      return failure(withPath("NOTHING IS READING FROM ", path_, ""));
    }
    return failure(withPath("CANNOT OPEN ", path_, ": " + errorText(error)));
  }

  std::string path_;
};

// The first line of what the command wrote on its standard error, trimmed.
std::string firstLine(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size() && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  std::size_t end = text.find('\n', begin);
  if (end == std::string_view::npos) end = text.size();
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  return std::string(text.substr(begin, end - begin));
}

// Pipes each sheet into a print command run by /bin/sh. The command gets its own
// session (no controlling terminal, so it cannot draw over the screen or read
// the keyboard), stdout to /dev/null and stderr captured for the message.
class CommandOutput : public PrinterOutput {
 public:
  explicit CommandOutput(std::string command) : command_(std::move(command)) {}

  PrintResult deliver(std::string_view sheet) override {
    if (firstLine(command_).empty()) return failure("NO PRINT COMMAND AFTER | IN ORIFICE_PRINTER");
    WriteSignalsHeld held;
    ChildStatusKept keepStatus;

    int toChild[2];
    int fromChild[2];
    if (::pipe2(toChild, O_CLOEXEC) != 0) return failure("CANNOT RUN THE PRINT COMMAND: " + errorText(errno));
    FileDescriptor sheetRead(toChild[0]);
    FileDescriptor sheetWrite(toChild[1]);
    if (::pipe2(fromChild, O_CLOEXEC) != 0) return failure("CANNOT RUN THE PRINT COMMAND: " + errorText(errno));
    FileDescriptor errRead(fromChild[0]);
    FileDescriptor errWrite(fromChild[1]);

    pid_t pid = 0;
    if (const int error = spawn(sheetRead.get(), errWrite.get(), pid); error != 0) {
      return failure("CANNOT RUN THE PRINT COMMAND: " + errorText(error));
    }
    sheetRead.reset();
    errWrite.reset();
    ::fcntl(sheetWrite.get(), F_SETFL, ::fcntl(sheetWrite.get(), F_GETFL) | O_NONBLOCK);
    ::fcntl(errRead.get(), F_SETFL, ::fcntl(errRead.get(), F_GETFL) | O_NONBLOCK);

    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    std::size_t written = 0;
    bool sheetRefused = false;
    std::string errText;
    int status = 0;
    bool exited = false;
    bool timedOut = false;
    int waitError = 0;
    char buffer[4096];

    while (true) {
      if (!exited) {
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid || (r < 0 && errno == ECHILD)) exited = true;
      }
      if (exited && !errRead.valid()) break;
      if (exited && !sheetWrite.valid()) {
        // Take what the finished command left on its stderr, without waiting for
        // a background process of it that may hold the pipe open.
        while (errRead.valid()) {
          const ssize_t n = ::read(errRead.get(), buffer, sizeof buffer);
          if (n > 0) {
            keep(errText, buffer, static_cast<std::size_t>(n));
          } else if (n < 0 && errno == EINTR) {
            continue;
          } else {
            errRead.reset();
          }
        }
        break;
      }
      const long elapsed = millisecondsSince(start);
      if (elapsed >= kCommandTimeoutMs) {
        timedOut = true;
        break;
      }
      pollfd fds[2];
      nfds_t count = 0;
      if (sheetWrite.valid()) fds[count++] = {sheetWrite.get(), POLLOUT, 0};
      if (errRead.valid()) fds[count++] = {errRead.get(), POLLIN, 0};
      const int ready = ::poll(fds, count, kPollSliceMs);
      if (ready < 0 && errno != EINTR) {
        waitError = errno;
        break;
      }
      if (ready <= 0) {
        if (exited && sheetWrite.valid()) {
          // The command ended without taking the rest of the sheet.
          sheetRefused = true;
          sheetWrite.reset();
        }
        continue;
      }
      for (nfds_t i = 0; i < count; ++i) {
        if (fds[i].revents == 0) continue;
        if (fds[i].fd == sheetWrite.get()) {
          const ssize_t n = ::write(sheetWrite.get(), sheet.data() + written, sheet.size() - written);
          if (n > 0) written += static_cast<std::size_t>(n);
          if (n < 0 && errno != EINTR && errno != EAGAIN) sheetRefused = true;
          if (written == sheet.size() || sheetRefused) sheetWrite.reset();
        } else if (fds[i].fd == errRead.get()) {
          const ssize_t n = ::read(errRead.get(), buffer, sizeof buffer);
          if (n > 0) {
            keep(errText, buffer, static_cast<std::size_t>(n));
          } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
            errRead.reset();
          }
        }
      }
    }
    sheetWrite.reset();
    errRead.reset();

    if (!exited) {
      stop(pid, status);
      if (timedOut) {
        return failure("PRINT COMMAND DID NOT FINISH IN " + std::to_string(kCommandTimeoutMs / 1000) + " SECONDS");
      }
      return failure("PRINT COMMAND STOPPED: " + errorText(waitError));
    }
    const std::string complaint = upperCaseText(firstLine(errText));
    const std::string detail = complaint.empty() ? std::string() : ": " + complaint;
    if (WIFSIGNALED(status)) {
      return failure("PRINT COMMAND ENDED BY SIGNAL " + std::to_string(WTERMSIG(status)) + detail);
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
      return failure("PRINT COMMAND FAILED WITH EXIT STATUS " + std::to_string(WEXITSTATUS(status)) + detail);
    }
    if (sheetRefused || written < sheet.size()) {
      return failure("PRINT COMMAND DID NOT READ THE WHOLE SHEET" + detail);
    }
    return {};
  }

 private:
  static void keep(std::string& kept, const char* data, std::size_t size) {
    if (kept.size() < kStderrKeptBytes) kept.append(data, std::min(size, kStderrKeptBytes - kept.size()));
  }

  // Starts /bin/sh -c command with stdin from sheetFd, stdout to /dev/null and
  // stderr into errFd, default signal handling and nothing blocked.
  int spawn(int sheetFd, int errFd, pid_t& pid) const {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attr);
    posix_spawn_file_actions_adddup2(&actions, sheetFd, STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, errFd, STDERR_FILENO);

    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int sig : {SIGPIPE, SIGXFSZ, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGCHLD, SIGTSTP, SIGTTIN, SIGTTOU,
                    SIGWINCH, SIGALRM}) {
      sigaddset(&defaults, sig);
    }
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);

    std::string shellName = "sh";
    std::string dashC = "-c";
    std::string command = command_;
    char* argv[] = {shellName.data(), dashC.data(), command.data(), nullptr};
    const int error = posix_spawn(&pid, kShell, &actions, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    return error;
  }

  // Ends a command that overran its time: the whole session it leads, SIGTERM
  // first, then SIGKILL; always reaped.
  static void stop(pid_t pid, int& status) {
    ::kill(-pid, SIGTERM);
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    while (millisecondsSince(start) < kKillGraceMs) {
      const pid_t r = ::waitpid(pid, &status, WNOHANG);
      if (r == pid || (r < 0 && errno != EINTR)) return;
      const timespec slice{0, kPollSliceMs * 1'000'000L};
      nanosleep(&slice, nullptr);
    }
    ::kill(-pid, SIGKILL);
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }

  std::string command_;
};

}  // namespace

std::unique_ptr<PrinterOutput> printerFromEnvironment() {
  const char* value = std::getenv("ORIFICE_PRINTER");
  const std::string destination = value ? value : "";
  if (destination.empty()) return std::make_unique<FileOutput>(std::string(kDefaultSheetFile));
  if (destination.front() == kCommandMark) return std::make_unique<CommandOutput>(destination.substr(1));
  return std::make_unique<FileOutput>(destination);
}

}  // namespace orifice
