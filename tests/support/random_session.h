// A deterministic pseudo-random user for long sessions (the soak).
//
// The keys come in chunks that a user at this program would type. Three times
// in four the user reads the screen and answers its question with something
// plausible (a menu number, a pressure, a flow, the pipe's own diameter, a
// review line, the rest of a mixture); otherwise, or when the screen is not
// recognised, a chunk of a hostile mix: common answers, single keys, names
// longer than the line, numbers edited on the line, numbers of any magnitude
// and form, and bytes of anything. So the stream gets through the input
// sequence to the calculation, the results, printing, restart and the
// mixture screen over and over, with plenty of refusals on the way. Break is
// rare: it ends the program, and the soak starts it again.
#pragma once

#include <algorithm>
#include <array>
#include <initializer_list>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text/numbers.h"

#include "console/console.h"
#include "checked_program.h"
#include "key_bytes.h"

namespace orifice::test {

// splitmix64: small, fast and the same on every platform.
class SessionRandom {
 public:
  explicit SessionRandom(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // 0 to n - 1.
  unsigned below(unsigned n) { return static_cast<unsigned>(next() % n); }

 private:
  std::uint64_t state_;
};

class RandomSession : public KeySource {
 public:
  RandomSession(std::uint64_t seed, long totalKeys) : random_(seed), totalKeys_(totalKeys) {
    chunk_.reserve(kLongestChunk);
  }

  bool next(Key& key) override {
    if (produced_ >= totalKeys_) return false;
    if (read_ == chunk_.size()) refill();
    key = chunk_[read_++];
    ++produced_;
    return true;
  }
  long produced() const { return produced_; }
  void seen(const ScreenState& screen) override { screen_ = &screen; }

 private:
  static constexpr std::size_t kLongestChunk = 400;

  static constexpr std::array<std::string_view, 48> kAnswers{
      "0",     "1",      "2",      "3",     "4",      "1",     "2",     "1",     "2",     "0",
      "",      "100",    "250",    "60",    "400",    "-40",   "0.012", "1.3",   "1.1",   "4",
      "40",    "4.026",  "3.068",  "1.5",   "2",      "0.98",  "18",    "50",    "62.37", "0.5",
      "150000", "120000", "5000",  "1000",  "-1",     "1E30",  "80",    "6.065", "2.067", "3",
      "0.8",   "25",     "0.0764", "12",    "16",     "200",   "30",    "-14.7"};
  static constexpr std::string_view kSingleKeys = "xXnNvVwWbBq 0";
  static constexpr std::string_view kNameCharacters = "BCDEFGHJKLMNOPQRSTUVWXYZ0123456789 -#/.,\"'";

  void text(std::string_view s) {
    for (char c : s) chunk_.push_back(Key::character(static_cast<unsigned char>(c)));
  }
  void enter() { chunk_.push_back(Key::named(KeyCode::Enter)); }
  void digits(unsigned count) {
    for (unsigned i = 0; i < count; ++i) chunk_.push_back(Key::character('0' + random_.below(10)));
  }

  // An answer to the question on the screen; false when it is not recognised.
  bool answerTheScreen() {
    if (!screen_) return false;
    std::string& all = screenText_;
    all.clear();
    for (int row = 1; row <= kScrollRows; ++row) all += screen_->rowText(row);
    const auto shows = [&](std::string_view needle) { return all.find(needle) != std::string::npos; };
    const auto pick = [&](std::initializer_list<std::string_view> answers) {
      text(answers.begin()[random_.below(static_cast<unsigned>(answers.size()))]);
      enter();
    };
    // A plausible value, or one time in ten a value at the edge of what single
    // precision holds, or past it.
    const auto value = [&](std::initializer_list<std::string_view> answers) {
      if (random_.below(10) == 0) {
        pick({"1E30", "1E-30", "3.4E38", "-3.4E38", "3.5E38", "1.2E-38", "1E-45", "0", "-0.0001", "99999999",
              "16777217", "1E300", ".000001", "-1E10"});
      } else {
        pick(answers);
      }
    };
    const auto key = [&](std::string_view keys) {
      chunk_.push_back(Key::character(static_cast<unsigned char>(keys[random_.below(static_cast<unsigned>(keys.size()))])));
    };
    if (shows("'0'=CHANGE THIS DATA")) {
      pick({"0", "1", "2", "2", "0"});
    } else if (shows("TO CHANGE VALUE, ENTER LINE")) {
      if (random_.below(3) == 0) {
        // Often the density: the way to the mixture screen.
        text(std::to_string(random_.below(3) == 0 ? 16 : 1 + random_.below(16)));
        enter();
      } else {
        pick({"0"});
      }
    } else if (shows("Select <W>eight")) {
      key("WVwv");
    } else if (shows("STRIKE 'B'")) {
      key("xNBn ");
    } else if (shows("PRESS ANY KEY")) {
      key("x q");
    } else if (shows("Select Gas by NUMBER")) {
      const std::size_t at = all.find("Remaining = ");
      const double remaining = at == std::string::npos ? 100.0 : leadingNumber(std::string_view(all).substr(at + 12, 10));
      if (remaining <= 0.0 && random_.below(4) != 0) {
        pick({"0"});
      } else {
        text(std::to_string(1 + random_.below(24)));
        enter();
      }
    } else if (shows(" Percent   ")) {
      const std::size_t at = all.find("Remaining = ");
      const double remaining = at == std::string::npos ? 100.0 : leadingNumber(std::string_view(all).substr(at + 12, 10));
      if (random_.below(2) == 0 && remaining > 0) {
        text(numberText(static_cast<float>(remaining)));
      } else {
        text(std::to_string(random_.below(70)));
      }
      enter();
    } else if (shows("COMPANY NAME") || shows("FLUID NAME") || shows("FUNCTIONAL TAG")) {
      pick({"N-GS", "WTER", "FE-101", "", "\"QUOTED, NAME\"", "PLANT 7"});
    } else if (shows("PIPE INTERNAL DIAMETER")) {
      // The diameter of the schedule, as the hint shows it: "(4.026 , ETC.)".
      const std::size_t at = all.find(" , ETC.)");
      const std::size_t open = at == std::string::npos ? at : all.rfind('(', at);
      if (open != std::string::npos && random_.below(4) != 0) {
        text(all.substr(open + 1, at - open - 1));
        enter();
      } else {
        value({"4.026", "3.068", "2.067", "6.065"});
      }
    } else if (shows("PRESSURE PSIG")) {
      value({"50", "100", "250", "15", "0"});
    } else if (shows("TEMPERATURE")) {
      value({"60", "100", "400", "500", "-20"});
    } else if (shows("VISCOSITY")) {
      value({"0.012", "1.1", "0.02", "0.3"});
    } else if (shows("HEAT RATIO")) {
      value({"1.3", "1.4", "1.1"});
    } else if (shows("MAX FLOW")) {
      value({"5000", "150000", "200", "20000"});
    } else if (shows("NORMAL FLOW")) {
      value({"4000", "100000", "150", "1"});
    } else if (shows("NOMINAL PIPE SIZE")) {
      value({"2", "3", "4", "6", "1.5"});
    } else if (shows("PIPE SCHEDULE")) {
      value({"40", "80", "40", "10"});
    } else if (shows("BORE")) {
      value({"1", "1.5", "2", "0.5", "3"});
    } else if (shows("DIFFERENTIAL")) {
      value({"100", "50", "200", "25"});
    } else if (shows("FLOWING DENSITY  LB/CF")) {
      value({"0.08", "62.4", "0.5"});
    } else if (shows("MOLECULAR WEIGHT") || shows("MOLECULAR WT")) {
      value({"18", "28.964", "16.04", "44"});
    } else if (shows("BASE DENSITY #/CF")) {
      value({"0.0764", "0.05", "0.12"});
    } else if (shows("COMPRESSIBILITY RATIO AT")) {
      value({"0.98", "1", "0.9"});
    } else {
      // A menu: the numbered items "1.  ..." from column 20 on.
      int items = 0;
      for (int row = 6; row <= 21; ++row) {
        const std::string_view line = std::string_view(all).substr(static_cast<std::size_t>(row - 1) * 80 + 19, 61);
        const std::size_t first = line.find_first_not_of(' ');
        if (first == std::string_view::npos || line[first] < '1' || line[first] > '9') continue;
        if (line.substr(first + 1, 3) == ".  ") items = std::max(items, line[first] - '0');
      }
      if (items < 2) return false;
      text(std::to_string(1 + random_.below(static_cast<unsigned>(items))));
      enter();
    }
    return true;
  }

  void refill() {
    chunk_.clear();
    read_ = 0;
    if (random_.below(4) != 0 && answerTheScreen()) return;
    const unsigned kind = random_.below(1000);
    if (kind < 550) {  // an answer that the dialogs mostly accept
      text(kAnswers[random_.below(kAnswers.size())]);
      enter();
    } else if (kind < 650) {  // a key for the key waits and letter prompts
      chunk_.push_back(Key::character(static_cast<unsigned char>(kSingleKeys[random_.below(kSingleKeys.size())])));
    } else if (kind < 750) {  // anything at all, but Break
      const unsigned count = 1 + random_.below(6);
      for (unsigned i = 0; i < count; ++i) {
        const Key key = keyFromByte(static_cast<std::uint8_t>(random_.below(256)));
        chunk_.push_back(key.code == KeyCode::Break ? Key::named(KeyCode::Escape) : key);
      }
    } else if (kind < 800) {  // a name, now and then one longer than the line
      const unsigned length = random_.below(10) == 0 ? 200 + random_.below(100) : 1 + random_.below(40);
      for (unsigned i = 0; i < length; ++i) {
        chunk_.push_back(Key::character(static_cast<unsigned char>(kNameCharacters[random_.below(kNameCharacters.size())])));
      }
      enter();
    } else if (kind < 880) {  // a number edited on the line
      static constexpr std::array<KeyCode, 8> kEdits{KeyCode::Left,   KeyCode::Right, KeyCode::Insert,
                                                     KeyCode::Delete, KeyCode::Backspace, KeyCode::End,
                                                     KeyCode::CtrlEnd, KeyCode::Escape};
      digits(1 + random_.below(5));
      const unsigned edits = 1 + random_.below(4);
      for (unsigned i = 0; i < edits; ++i) {
        chunk_.push_back(Key::named(kEdits[random_.below(kEdits.size())]));
        digits(random_.below(3));
      }
      enter();
    } else if (kind < 950) {  // a number of any magnitude and form
      if (random_.below(3) == 0) text("-");
      digits(1 + random_.below(9));
      if (random_.below(2)) {
        text(".");
        digits(random_.below(8));
      }
      if (random_.below(3) == 0) {
        text(random_.below(2) ? "E" : "D");
        text(random_.below(2) ? "-" : "+");
        digits(1 + random_.below(3));
      }
      enter();
    } else if (kind < 999) {  // a review line number
      text(kAnswers[1 + random_.below(4)]);
      digits(random_.below(2));
      enter();
    } else {  // break off, now and then
      chunk_.push_back(Key::named(KeyCode::Break));
    }
  }

  SessionRandom random_;
  long totalKeys_;
  long produced_ = 0;
  std::vector<Key> chunk_;
  std::size_t read_ = 0;
  const ScreenState* screen_ = nullptr;
  std::string screenText_;
};

// Which screens a long session reached, counted at each key wait.
struct ScreenTally {
  long reviews = 0;        // the review list
  long results = 0;        // the post-result menu under the results
  long mixtureScreens = 0;  // the composition screen
  long mixtureResults = 0;  // its results page
  long printPrompts = 0;   // the printer-ready prompt
  long printFailures = 0;  // a sheet not printed
  long warnings = 0;       // a calculation stopped with its warning

  void look(const ScreenState& screen) {
    if (screen.rowText(1, 20, 25) == "CHECK YOUR INPUT VALUES--") ++reviews;
    if (screen.rowText(23, 4, 20) == "'0'=CHANGE THIS DATA") ++results;
    const std::string top = screen.rowText(1) + screen.rowText(2);
    if (top.find("MIX GAS COMPOSITION DATA") != std::string::npos) ++mixtureScreens;
    for (int row = 1; row <= kScrollRows; ++row) {
      const std::string text = screen.rowText(row);
      if (text.find("GAS COMPOSITION:") != std::string::npos) ++mixtureResults;
      if (text.find("TURN ON PRINTER AND ALIGN PAPER") != std::string::npos) ++printPrompts;
      if (text.find("THE CALCULATION SHEET WAS NOT PRINTED") != std::string::npos) ++printFailures;
      if (text.find(", CHANGE YOUR INPUT VALUES") != std::string::npos) ++warnings;
    }
  }
};

// The checked back end that also keeps a tally of the screens; both look at
// every `every`-th key wait (the frame is checked at each).
class TallyingBackend : public CheckedBackend {
 public:
  TallyingBackend(KeySource& source, FaultLog& log, long every = 1)
      : CheckedBackend(source, log, every), every_(every) {}
  void present(const ScreenState& screen) override {
    CheckedBackend::present(screen);
    if (++presents_ % every_ == 0) tally.look(screen);
  }
  ScreenTally tally;

 private:
  long every_;
  long presents_ = 0;
};

}  // namespace orifice::test
