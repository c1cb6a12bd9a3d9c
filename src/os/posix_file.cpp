/*
 * Appends whole texts to shared files and replaces output files so that readers see either the old
 * content or the new. An append runs from openForAppend through blockingIfRegular to appendWhole,
 * with WriteSignalsHeld in force around the writes. A replacement is written to a temporary in the
 * target's directory, then named, closed and renamed over the target by commitErrno; discard drops
 * it instead. The names of temporaries sit in fixed slots shared by the ReplacementFile objects,
 * so that a signal handler can unlink them. Leftovers of dead runs are swept at the next open in
 * that directory.
 */
#include "os/posix_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <vector>

namespace orifice {
namespace {

constexpr int kPollSliceMs = 50;  // how often a ready device is looked for
constexpr int kBusyPauseMs = 10;

// Cuts a regular file back to its length before this text, unless something
// else has appended since.
bool cutBack(int fd, std::size_t written) {
  // On an O_APPEND descriptor the offset stands just past this process's last write, so a file
  // size equal to it means nobody has appended since. With 40 bytes written to a 1000-byte file
  // both are 1040 and the file is cut to 1000; a size of 1200 leaves it alone.
  const off_t end = ::lseek(fd, 0, SEEK_CUR);
  struct stat now {};
  if (end < 0 || ::fstat(fd, &now) != 0 || now.st_size != end) return false;
  return ::ftruncate(fd, end - static_cast<off_t>(written)) == 0;
}

}  // namespace

long millisecondsSince(const timespec& start) {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // The nanosecond difference may be negative and still sums correctly: from 1.9 s to 3.1 s is
  // 2000 - 800 = 1200 ms.
  return (now.tv_sec - start.tv_sec) * 1000L + (now.tv_nsec - start.tv_nsec) / 1'000'000L;
}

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

// Shortens the path from the left, keeping the file name end. With 40 columns, a head of 12, a
// tail of 8 and a path of 30, room is 40 - 20 - 3 = 17, so "..." and the last 17 characters are
// shown. When head and tail alone are too long, the final substr cuts the end.
std::string withPath(std::string_view head, std::string_view path, std::string_view tail, std::size_t columns) {
  std::string shownPath;
  for (char ch : path) {
    const auto byte = static_cast<unsigned char>(ch);
    shownPath += (byte >= ' ' && byte <= '~') ? ch : '?';
  }
  const std::size_t fixed = head.size() + tail.size();
  if (fixed + shownPath.size() > columns) {
    constexpr std::string_view kEllipsis = "...";
    const std::size_t room = columns > fixed + kEllipsis.size() ? columns - fixed - kEllipsis.size() : 0;
    shownPath = std::string(kEllipsis) + shownPath.substr(shownPath.size() - std::min(room, shownPath.size()));
  }
  std::string reason = std::string(head) + shownPath + std::string(tail);
  return reason.substr(0, columns);
}

// With these blocked, a write to a broken pipe or past the file size limit fails with EPIPE or
// EFBIG instead of ending the process. The mask is that of the calling thread, so construct and
// destroy the object on the same one.
WriteSignalsHeld::WriteSignalsHeld() {
  sigset_t held;
  sigemptyset(&held);
  sigaddset(&held, SIGPIPE);
  sigaddset(&held, SIGXFSZ);
  pthread_sigmask(SIG_BLOCK, &held, &previous_);
}

// Signals raised meanwhile are consumed before the old mask returns, since unblocking would
// deliver them. Those the caller had blocked already stay pending for the caller.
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
  // After EINTR Linux has already released the descriptor, so it counts as closed. Setting fd_ to
  // -1 makes a second reset harmless.
  if (fd_ >= 0 && ::close(fd_) != 0 && errno != EINTR) error = errno;
  fd_ = -1;
  return error;
}

int openForAppend(const std::string& path, int flags, mode_t mode) {
  int fd;
  do {
    // O_NONBLOCK keeps the open from hanging on a FIFO without a reader; O_NOCTTY keeps a terminal
    // from becoming the controlling one.
    fd = ::open(path.c_str(), flags | O_APPEND | O_CREAT | O_NOCTTY | O_CLOEXEC | O_NONBLOCK, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// Fills st for the caller as well. Anything but a regular file stays non-blocking, which is what
// lets appendWhole time out on it.
bool blockingIfRegular(int fd, struct stat& st) {
  const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (regular) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  }
  return regular;
}

Status regularFileStatus(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return Status::error(StatusCode::kIoFailed, std::strerror(errno));
  if (S_ISDIR(st.st_mode)) return Status::error(StatusCode::kIsADirectory, std::strerror(EISDIR));
  if (!S_ISREG(st.st_mode)) return Status::error(StatusCode::kNotRegularFile, "not a regular file");
  return Status::ok();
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
      // The limit runs from the start of the call and is not renewed by partial progress. It is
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
    // Zero bytes taken from a non-empty request would repeat forever, so it ends as an I/O error.
    if (n == 0) {
      result.error = EIO;
      break;
    }
    result.written += static_cast<std::size_t>(n);
  }
  // After a successful cut, written is 0 again, so the caller can tell "nothing was added" from "a
  // torn piece remains".
  if (!result.whole() && result.written > 0 && regular && cutBack(fd, result.written)) {
    result.written = 0;
    result.takenBack = true;
  }
  return result;
}

}  // namespace orifice

namespace orifice {
namespace {

constexpr int kMaxLinks = 40;  // as the kernel follows at most
// openErrno and commitErrno build names from this prefix and pidInName parses them; the three must
// agree or leftovers are not recognised.
constexpr std::string_view kTemporaryPrefix = ".orifice-batch-";
constexpr mode_t kPermissionBits = 07777;

// The mode a file created with open() would get: 0666 less the umask.
mode_t createdFileMode() {
  // umask() reports the old mask only by setting a new one, so it is put back at once. A mask of
  // 022 gives 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// The pid in a temporary file's name ".orifice-batch-PID-XXXXXX", or 0.
pid_t pidInName(std::string_view name) {
  if (!name.starts_with(kTemporaryPrefix)) return 0;
  name.remove_prefix(kTemporaryPrefix.size());
  long pid = 0;
  std::size_t digits = 0;
  while (digits < name.size() && digits < 10 && name[digits] >= '0' && name[digits] <= '9') {
    pid = pid * 10 + (name[digits] - '0');
    ++digits;
  }
  // At least one character must follow the dash: ".orifice-batch-4312-a1B2c3" gives 4312,
  // ".orifice-batch-4312-" gives 0.
  if (digits == 0 || digits + 1 >= name.size() || name[digits] != '-') return 0;
  return static_cast<pid_t>(pid);
}

}  // namespace

std::string directoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Resolves the final name so that the later rename replaces the file and not the link to it. A
// relative link counts from the link's own directory: "data/out.csv" pointing to "v2.csv" gives
// "data/v2.csv".
bool followLinks(const std::string& path, std::string& target) {
  std::string current = path;
  for (int links = 0; links <= kMaxLinks; ++links) {
    struct stat st {};
    if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      target = current;  // a missing file is where the output will be made
      return true;
    }
    // Some file systems report size 0 for a link, hence the minimum. readlink adds no terminating
    // zero, so the string is built from n.
    std::vector<char> to(static_cast<std::size_t>(std::max<off_t>(st.st_size, 255)) + 1);
    const ssize_t n = ::readlink(current.c_str(), to.data(), to.size());
    if (n < 0) return false;
    const std::string linked(to.data(), static_cast<std::size_t>(n));
    current = linked.starts_with('/') || current.find('/') == std::string::npos
                  ? linked
                  : directoryOf(current) + "/" + linked;
  }
  errno = ELOOP;
  return false;
}

bool ReplacementFile::isSpecial(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

bool ReplacementFile::setTemporaryName(const std::string& name) {
  if (name.size() >= kNameBytes) return false;
  std::memcpy(temporaryNames_[slot_], name.c_str(), name.size() + 1);
  return true;
}

// Runs inside a signal handler, so it may only use async-signal-safe calls such as unlink, with no
// allocation. An empty name marks a slot with nothing to remove.
void ReplacementFile::unlinkTemporaries() {
  for (const char* name : temporaryNames_) {
    if (name[0] != '\0') ::unlink(name);
  }
}

Status ReplacementFile::open(const std::string& path) {
  const int error = openErrno(path);
  if (error == 0) return Status::ok();
  return Status::error(error == EISDIR ? StatusCode::kIsADirectory : StatusCode::kIoFailed, std::strerror(error));
}

Status ReplacementFile::commit() {
  const int error = commitErrno();
  if (error == 0) return Status::ok();
  return Status::error(StatusCode::kIoFailed, std::strerror(error));
}

// Returns 0 or an errno value. The target itself is not changed here; the temporary goes into its
// directory because rename cannot cross file systems.
int ReplacementFile::openErrno(const std::string& path) {
  discard();
  if (!followLinks(path, target_)) return errno;
  directory_ = directoryOf(target_);
  struct stat existing {};
  const bool exists = ::stat(target_.c_str(), &existing) == 0;
  if (!exists && errno != ENOENT) return errno;
  mode_t mode = createdFileMode();
  if (exists) {
    if (S_ISDIR(existing.st_mode)) return EISDIR;
    // What a shell's "> FILE" would refuse is refused; nothing is written to it here.
    const int probe = ::open(target_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (probe < 0) return errno;
    ::close(probe);
    mode = existing.st_mode & kPermissionBits;
  }
  removeAbandoned(directory_);
  for (int slot = 0; slot < kOpenAtOnce && slot_ < 0; ++slot) {
    if (!slotTaken_[slot]) slot_ = slot;
  }
  if (slot_ < 0) return EMFILE;
  slotTaken_[slot_] = true;
  clearTemporaryName();

  // An unnamed file where there is one, and /proc to give it a name later.
  if (::access("/proc/self/fd", X_OK) == 0) {
    // An O_TMPFILE file has no directory entry, so it vanishes by itself if the process dies
    // before commit. Mode 0600 holds until the final mode is set below.
    fd_ = ::open(directory_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    unnamed_ = fd_ >= 0;
  }
  if (fd_ < 0) {
    if (!setTemporaryName(directory_ + "/" + std::string(kTemporaryPrefix) + std::to_string(::getpid()) +
                          "-XXXXXX")) {
      return ENAMETOOLONG;
    }
    // mkostemp writes the chosen characters into the slot's own buffer, so the signal handler sees
    // the real name.
    fd_ = ::mkostemp(slotName(), O_CLOEXEC);
    if (fd_ < 0) {
      const int error = errno;
      discard();
      return error;
    }
  }
  ::flock(fd_, LOCK_EX | LOCK_NB);  // held while this run lives: see removeAbandoned
  if (exists && (existing.st_uid != ::geteuid() || existing.st_gid != ::getegid())) {
    // Whose the file was, as far as this process may keep it so.
    if (::fchown(fd_, existing.st_uid, existing.st_gid) != 0) {
      [[maybe_unused]] const int groupOnly = ::fchown(fd_, static_cast<uid_t>(-1), existing.st_gid);
    }
  }
  ::fchmod(fd_, mode);  // after fchown, which may clear the set-id bits
  return 0;
}

int ReplacementFile::commitErrno() {
  if (fd_ < 0) return EBADF;
  // The data must reach the disk before the rename, or a crash could leave the target's name on an
  // incomplete file.
  if (::fsync(fd_) != 0) {
    const int error = errno;
    discard();
    return error;
  }
  if (unnamed_) {
    static std::atomic<unsigned> counter{0};
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    for (;;) {
      timespec now{};
      clock_gettime(CLOCK_REALTIME, &now);
      const std::string name = directory_ + "/" + std::string(kTemporaryPrefix) + std::to_string(::getpid()) + "-" +
                               std::to_string((static_cast<unsigned long>(now.tv_nsec) ^ ++counter) % 1'000'000);
      if (!setTemporaryName(name)) {
        discard();
        return ENAMETOOLONG;
      }
      // linkat refuses an existing name, so a clash with EEXIST just tries the next number. On
      // other errors the name is cleared before discard, which would otherwise unlink a path this
      // object never created.
      if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, slotName(), AT_SYMLINK_FOLLOW) == 0) break;
      const int error = errno;
      if (error != EEXIST) {
        clearTemporaryName();
        discard();
        return error;
      }
    }
    unnamed_ = false;
  }
  const int closed = ::close(fd_);
  const int closeError = errno;
  fd_ = -1;
  if (closed != 0 && closeError != EINTR) {
    discard();
    return closeError;
  }
  if (::rename(slotName(), target_.c_str()) != 0) {
    const int error = errno;
    discard();
    return error;
  }
  // The temporary name no longer exists after the rename; clearing it keeps discard and the signal
  // handler from unlinking that path later.
  clearTemporaryName();
  slotTaken_[slot_] = false;
  slot_ = -1;
  // Syncing the directory makes the rename itself durable. Failure is ignored, as the new file is
  // already in place.
  const int directory = ::open(directory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory >= 0) {
    ::fsync(directory);
    ::close(directory);
  }
  return 0;
}

// May be called repeatedly, and with nothing open. Closing is enough for an unnamed file; a named
// one is unlinked before its slot is given back.
void ReplacementFile::discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  unnamed_ = false;
  if (slot_ < 0) return;
  if (slotName()[0] != '\0') ::unlink(slotName());
  clearTemporaryName();
  slotTaken_[slot_] = false;
  slot_ = -1;
}

int ReplacementFile::removeAbandoned(const std::string& directory) {
  DIR* dir = ::opendir(directory.c_str());
  if (dir == nullptr) return 0;
  int removed = 0;
  while (const dirent* entry = ::readdir(dir)) {
    const pid_t pid = pidInName(entry->d_name);
    if (pid <= 0 || pid == ::getpid()) continue;
    // Signal 0 only tests for existence. Just ESRCH proves the process gone; EPERM, for instance,
    // means it runs under another user.
    if (::kill(pid, 0) == 0 || errno != ESRCH) continue;  // its run may still be going
    const std::string name = directory + "/" + entry->d_name;
    const int fd = ::open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    // Unlocked: no run, in this pid namespace or another, holds it.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::unlink(name.c_str()) == 0) {
      ++removed;
    }
    ::close(fd);
  }
  ::closedir(dir);
  return removed;
}

namespace {
// Restoring the default action and raising the signal again lets the parent see a death by that
// signal. It is blocked while its handler runs, so it takes effect on return.
void removeTemporariesAndEnd(int sig) {
  ReplacementFile::unlinkTemporaries();
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}
}  // namespace

void removeTemporariesOnEndingSignals() {
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    struct sigaction action {};
    action.sa_handler = removeTemporariesAndEnd;
    sigemptyset(&action.sa_mask);
    ::sigaction(sig, &action, nullptr);
  }
}

}  // namespace orifice
