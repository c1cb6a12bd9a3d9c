// os/: the adapters to the operating system: the terminal back end, POSIX
// files and the replacement-file writer, the printer destinations, the case
// log file. Every file fault they meet is testable from a temporary directory.
//
// TerminalBackend: the console on the real terminal (standard input and output).
//
// The terminal is put in raw mode on the alternate screen for the life of the
// object. Every way out puts it back as it was (normal mode, main screen, cursor
// shown, colours reset): the destructor, an atexit hook, the handlers of the
// fatal signals and of SIGTSTP, and the terminate handler all run the same
// restore, which is async-signal-safe and harmless when run twice.
//
// Frames are written through a non-blocking descriptor of the program's own on
// the terminal (the shell's stays as it was, even after SIGKILL): a terminal that
// stops taking output, by flow control or a stalled connection, delays frames
// but never an ending signal, and the restore gives up on the screen part after
// a quarter of a second rather than hang. Half a second after an ending signal
// the program ends from the handler, should anything (a slow printer) hold it.
// Keys typed or pasted before start-up are kept: they are answers.
//
// SIGTERM, SIGINT and SIGQUIT make readKey answer Terminate, SIGHUP HangUp, and
// the end of input (read gives 0 or fails, e.g. EIO after the terminal closed)
// EndOfInput; the handlers only set flags and wake the wait through a pipe.
// SIGWINCH redraws the whole screen; a window smaller than 80 x 24 shows a short
// notice instead, and keys typed blind (other than Ctrl+C) are dropped.
// The border colour is not shown: a terminal has no frame to paint.
#pragma once

#include <string>

#include "console/console.h"
#include "console/frame_encoder.h"

namespace orifice {

class TerminalBackend : public ConsoleBackend {
 public:
  // REQUIRES: standard input and output are terminals; one TerminalBackend at a time.
  TerminalBackend();
  ~TerminalBackend() override;
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  // Sends the cells changed since the last frame, in one write.
  void present(const ScreenState& screen) override;
  // Waits for a key, for a signal that ends the session, or for the end of input.
  Key readKey() override;
  // The terminal bell, sent with the next frame (a bell has no pitch or length).
  void tone(int frequencyHz, int durationTicks) override;
  LocalTime localTime() override;

  // The signal that ended the session (SIGTERM, SIGHUP, ...), or 0.
  static int endingSignal();
  // Puts the terminal back as it was at start. Harmless twice.
  static void restoreTerminal();

 private:
  void enterFullScreen();
  void applyResizeAndResume();
  void redraw();
  void writeAll(const std::string& bytes);
  // Appends what one read gives to pending_; false at the end of input (then
  // inputEnded_ is set) or when nothing came.
  bool readInput();

  FrameEncoder encoder_;
  ScreenState lastScreen_{};
  bool haveScreen_ = false;
  bool noticeShown_ = false;
  bool bellPending_ = false;
  bool inputEnded_ = false;
  bool outputGone_ = false;
  std::string pending_;  // key bytes read but not yet decoded
  std::string frame_;
};

// True when the user's locale (LC_ALL, LC_CTYPE, LANG) uses UTF-8. Sets LC_CTYPE from it;
// a locale that is not installed is judged by its name ("en_US.UTF-8").
bool localeIsUtf8();

// The local time of day and date, to the millisecond.
LocalTime localTimeNow();

}  // namespace orifice
