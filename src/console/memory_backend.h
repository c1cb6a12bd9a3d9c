// MemoryBackend: the console back end for tests, fuzzing and the soak.
//
// Keys come from a script queue; when it runs dry, readKey answers EndOfInput,
// which ends the session. Tones are recorded; the clock is fixed.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/console.h"

namespace orifice {

struct ToneRecord {
  int frequencyHz;
  int durationTicks;
  friend bool operator==(const ToneRecord&, const ToneRecord&) = default;
};

class MemoryBackend : public ConsoleBackend {
 public:
  // Queues each character of the text as a key: '\r' or '\n' is Enter, '\b' or
  // 0x7f Backspace, '\x1b' Escape, '\t' Tab, '\x03' Break; anything else a character.
  void type(std::string_view text);
  // Queues the text and Enter.
  void typeLine(std::string_view text) { type(text); push(KeyCode::Enter); }
  void push(Key key) { keys_.push_back(key); }
  void push(KeyCode code) { keys_.push_back(Key::named(code)); }
  std::size_t pendingKeys() const { return keys_.size(); }

  void setTime(LocalTime t) { time_ = t; }

  const std::vector<ToneRecord>& tones() const { return tones_; }
  void clearTones() { tones_.clear(); }
  long presentCount() const { return presents_; }
  long keysRead() const { return keysRead_; }

  void present(const ScreenState&) override { ++presents_; }
  Key readKey() override;
  void tone(int frequencyHz, int durationTicks) override { tones_.push_back({frequencyHz, durationTicks}); }
  LocalTime localTime() override { return time_; }

 private:
  std::deque<Key> keys_;
  std::vector<ToneRecord> tones_;
  LocalTime time_{2026, 12, 22, 9, 30, 15, 0};
  long presents_ = 0;
  long keysRead_ = 0;
};

}  // namespace orifice
