// What the printer and the case log share to append to a file: one descriptor,
// one write of the whole text (more only when the kernel cuts it short), a
// write cut short on a regular file taken back, and failures phrased for the
// message row of the screen ("CANNOT OPEN /x/cases.csv: NO SUCH FILE OR DIRECTORY").
#pragma once

#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <time.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "text/status.h"

namespace orifice {

// Reasons for the screen: upper case, printable ASCII.
inline constexpr std::size_t kReasonColumns = 79;  // the message row, column 80 left free

// The text upper case, bytes outside printable ASCII as '?'.
std::string upperCaseText(std::string_view text);
// strerror in upper case: "NO SUCH FILE OR DIRECTORY".
std::string errorText(int error);
// head + path + tail in at most `columns` columns: a long path loses its beginning to "...".
std::string withPath(std::string_view head, std::string_view path, std::string_view tail,
                     std::size_t columns = kReasonColumns);

// Milliseconds of CLOCK_MONOTONIC since start.
long millisecondsSince(const timespec& start);

// Blocks SIGPIPE and SIGXFSZ in this thread while a file is written, so that a
// closed pipe or a file-size limit comes back as EPIPE or EFBIG instead of
// ending the program; instances raised meanwhile are taken away afterwards.
class WriteSignalsHeld {
 public:
  WriteSignalsHeld();
  ~WriteSignalsHeld();
  WriteSignalsHeld(const WriteSignalsHeld&) = delete;
  WriteSignalsHeld& operator=(const WriteSignalsHeld&) = delete;

 private:
  sigset_t previous_;
};

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd = -1) : fd_(fd) {}
  ~FileDescriptor() { reset(); }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Closes now; returns 0 or the errno of a failed close.
  int reset();
  // Gives the descriptor away unclosed.
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

// Opens path for appending (flags beside O_APPEND | O_CREAT | O_NOCTTY |
// O_CLOEXEC, such as O_WRONLY or O_RDWR) without blocking, so that a FIFO
// nobody reads fails at once with ENXIO; open is tried again when a signal
// interrupts it. Returns the descriptor, or -1 with errno set.
int openForAppend(const std::string& path, int flags, mode_t mode);

// Whether fd is a regular file, its status in st. A regular file is made
// blocking again, so that it is written as usual; a FIFO or device stays
// non-blocking, for appendWhole to wait on only so long.
bool blockingIfRegular(int fd, struct stat& st);

// Whether path can be read as a file of rows: ok for a regular file, else
// kIoFailed with strerror's words ("No such file or directory"),
// kIsADirectory ("Is a directory"), or kNotRegularFile ("not a regular
// file") for a FIFO, device or socket, which a reader would wait on or read
// without end. Nothing is opened.
Status regularFileStatus(const std::string& path);

// How appending went.
struct Appended {
  std::size_t written = 0;  // bytes that stayed in the file
  int error = 0;            // errno of the write that failed, or 0
  bool timedOut = false;    // a device or FIFO took nothing for timeoutMs
  bool takenBack = false;   // a partial write was cut back off a regular file
  bool whole() const { return error == 0 && !timedOut; }
};

// Writes all of text to fd (opened with O_APPEND; O_NONBLOCK for a device or
// FIFO, which is then waited for up to timeoutMs). On a regular file a write
// that cannot be completed is cut back, unless something else has appended
// since, so the file holds either the whole text or none of it.
Appended appendWhole(int fd, std::string_view text, bool regular, int timeoutMs);

}  // namespace orifice

namespace orifice {

// The file a path finally names, its symbolic links followed (a relative
// link from the link's own directory), also when that file does not exist
// yet. False with errno (ELOOP after 40 links) when it cannot be followed.
bool followLinks(const std::string& path, std::string& target);

// The directory part of a path: "." for a bare name, "/" for one under the root.
std::string directoryOf(const std::string& path);

// A file written whole in place of another, as `orifice batch -o` writes its
// output: the text goes to a temporary file in the target's directory, which
// replaces the target only when commit() is called, so that no reader ever
// sees a part of it.
//
// - The target is the file the path's symbolic links lead to; the links stay.
// - An existing target keeps its mode (and, where this process may, its owner
//   and group); a new one gets 0666 less the umask.
// - An existing target that this process may not open for writing is refused
//   as a shell's "> FILE" would refuse it (EACCES, EPERM, EROFS, ...).
// - The temporary file has no name where the file system makes unnamed files
//   (O_TMPFILE), so a run killed outright leaves nothing; it is given a name
//   (linkat) only to be renamed over the target. Elsewhere it is named
//   ".orifice-batch-PID-XXXXXX", locked while its run lives, and a later
//   open in the same directory removes such files whose run is gone.
// Both batch's -o and its --datasheets, and datasheet's -o, write through it.
class ReplacementFile {
 public:
  ReplacementFile() = default;
  ~ReplacementFile() { discard(); }
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  // Opens the temporary file for the target of path: ok, or why not
  // (kIsADirectory for a directory, else kIoFailed with strerror's words); a
  // target that is neither a regular file nor missing is not for this class
  // (see isSpecial).
  Status open(const std::string& path);
  int fd() const { return fd_; }
  // The path names a device, FIFO or socket: it is written as it is instead.
  static bool isSpecial(const std::string& path);

  // The text is synced and renamed over the target, the directory synced:
  // ok, or kIoFailed with strerror's words for the step that failed (the
  // temporary file is then removed).
  Status commit();
  // Closes and removes the temporary file; the target stays as it was.
  void discard();

  // The temporary file's name while it has one ("" otherwise). A signal
  // that ends the program removes every such name (see
  // removeTemporariesOnEndingSignals); up to kOpenAtOnce files may be open at
  // a time (a run's list and its data sheets), a further open is refused with EMFILE.
  const char* temporaryName() const { return slot_ >= 0 ? temporaryNames_[slot_] : ""; }
  static constexpr int kOpenAtOnce = 4;
  // Unlinks every named temporary file; async-signal-safe.
  static void unlinkTemporaries();

  // Removes the files ".orifice-batch-PID-*" of directory whose process has
  // ended and that no one holds locked. Returns how many were removed.
  static int removeAbandoned(const std::string& directory);

 private:
  static constexpr std::size_t kNameBytes = 4096;
  static inline char temporaryNames_[kOpenAtOnce][kNameBytes] = {};
  static inline bool slotTaken_[kOpenAtOnce] = {};
  bool setTemporaryName(const std::string& name);
  int openErrno(const std::string& path);  // open and commit, as the errno of their failure or 0
  int commitErrno();
  void clearTemporaryName() { if (slot_ >= 0) temporaryNames_[slot_][0] = '\0'; }
  char* slotName() { return temporaryNames_[slot_]; }

  int slot_ = -1;  // this file's place among temporaryNames_ while open

  std::string target_;
  std::string directory_;
  int fd_ = -1;
  bool unnamed_ = false;  // O_TMPFILE: no name until commit
};

// The temporary files a signal that ends a command (SIGINT, SIGTERM, SIGHUP,
// SIGQUIT) removes before the signal ends the process as it would have: every
// ReplacementFile being written with a name. Safe to call more than once.
void removeTemporariesOnEndingSignals();

}  // namespace orifice
