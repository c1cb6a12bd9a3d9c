// The whole program on the in-memory console, watched: every screen shown and
// every sheet printed is checked, and every key must be answered within a
// bounded amount of work. Used by the program fuzzer and the soak.
#pragma once

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "case/sizing_case.h"
#include "console/console.h"
#include "console/memory_backend.h"
#include "text/report_printer.h"
#include "dialogue/main_dialogue.h"
#include "key_bytes.h"

namespace orifice::test {

// Where the keys of a watched session come from.
class KeySource {
 public:
  virtual ~KeySource() = default;
  // The next key, or false when the stream has ended.
  virtual bool next(Key& key) = 0;
  // The screen as the user sees it before the next key.
  virtual void seen(const ScreenState&) {}
};

// Keys from bytes through keyFromByte.
class ByteKeys : public KeySource {
 public:
  explicit ByteKeys(std::string_view bytes) : bytes_(bytes) {}
  bool next(Key& key) override {
    if (pos_ >= bytes_.size()) return false;
    key = keyFromByte(static_cast<std::uint8_t>(bytes_[pos_++]));
    return true;
  }

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
};

// The first fault seen, with the screen at that moment. When abortOnFault is
// set the fault is printed and the process aborts (for the fuzzers).
struct FaultLog {
  bool abortOnFault = false;
  std::string fault;
  std::string screen;

  void report(std::string what, const ScreenState* shown) {
    if (!fault.empty()) return;
    fault = std::move(what);
    if (shown) screen = screenDump(*shown);
    if (abortOnFault) {
      std::fprintf(stderr, "FAULT: %s\n%s", fault.c_str(), screen.c_str());
      std::abort();
    }
  }
};

// A field of the case that is not finite, or an empty string. The screens
// show a stand-in for such a value, so only the case itself can tell.
inline std::string caseFault(const SizingCase& c) {
  const std::pair<const char*, float> fields[] = {
      {"temperatureF", c.temperatureF},       {"pressurePsig", c.pressurePsig},
      {"viscosityCp", c.viscosityCp},         {"heatRatio", c.heatRatio},
      {"steamSatTempF", c.steamSatTempF},     {"maxFlow", c.maxFlow},
      {"normalFlow", c.normalFlow},           {"massFlowLbHr", c.massFlowLbHr},
      {"normalMassFlowLbHr", c.normalMassFlowLbHr}, {"nominalPipeSizeIn", c.nominalPipeSizeIn},
      {"pipeSchedule", c.pipeSchedule},       {"pipeIdIn", c.pipeIdIn},
      {"boreIn", c.boreIn},                   {"maxDiffInWc", c.maxDiffInWc},
      {"normalDiffInWc", c.normalDiffInWc},   {"densityLbFt3", c.densityLbFt3},
      {"molecularWeight", c.molecularWeight}, {"baseDensity", c.baseDensity},
      {"compressibilityZ", c.compressibilityZ}, {"sizingIndex", c.sizingIndex},
      {"beta", c.beta},                       {"reynoldsRd", c.reynoldsRd},
      {"thermalFa", c.thermalFa},             {"expansionY1", c.expansionY1},
      {"reynoldsCorrFc", c.reynoldsCorrFc},   {"dischargeCoeffC", c.dischargeCoeffC},
  };
  for (const auto& [name, value] : fields) {
    if (!std::isfinite(value)) return std::string("case field ") + name + " is not finite";
  }
  for (std::size_t gas = 0; gas < c.mixture.mixPercent.size(); ++gas) {
    if (!std::isfinite(c.mixture.mixEnteredPercent[gas]) || !std::isfinite(c.mixture.mixPercent[gas]) ||
        !std::isfinite(c.mixture.mixWeightPercent[gas])) {
      return "mixture percentage of gas " + std::to_string(gas) + " is not finite";
    }
  }
  return {};
}

// The in-memory back end with the checks. Tones are counted, not kept, so
// that memory stays flat however long the session runs.
class CheckedBackend : public MemoryBackend {
 public:
  // Far more than any screen needs between two keys (a whole calculation is
  // well under a millisecond); only an endless loop gets near it.
  static constexpr double kMaxSecondsPerKey = 5.0;
  static constexpr long kMaxPresentsPerKey = 1000;
  static constexpr long kMaxTonesPerKey = 1000;

  // The whole screen is checked at every `checkEvery`-th key wait, the
  // frame (row 25, cursor) at every one.
  CheckedBackend(KeySource& source, FaultLog& log, long checkEvery = 1)
      : source_(source), log_(log), checkEvery_(checkEvery) {}

  void present(const ScreenState& screen) override {
    MemoryBackend::present(screen);
    last_ = &screen;
    source_.seen(screen);
    if (++presentsSinceKey_ > kMaxPresentsPerKey) log_.report("the screen redrawn without end", &screen);
    std::string fault = ++presents_ % checkEvery_ == 0 ? screenFault(screen) : frameFault(screen);
    if (fault.empty() && watched_) fault = caseFault(*watched_);
    if (!fault.empty()) log_.report(fault + " (after key " + std::to_string(keys_) + ")", &screen);
  }

  // The case whose fields are checked at each key wait (none: not checked).
  void watch(const SizingCase* sizingCase) { watched_ = sizingCase; }

  Key readKey() override {
    const auto now = std::chrono::steady_clock::now();
    if (keys_ > 0 && std::chrono::duration<double>(now - lastKeyTime_).count() > kMaxSecondsPerKey) {
      log_.report("key " + std::to_string(keys_) + " took more than " + std::to_string(kMaxSecondsPerKey) + " s",
                  last_);
    }
    presentsSinceKey_ = 0;
    tonesSinceKey_ = 0;
    Key key;
    // After a fault the session is ended, so that a test sees the first one.
    if (!log_.fault.empty() || !source_.next(key)) return Key::named(KeyCode::EndOfInput);
    ++keys_;
    lastKeyTime_ = std::chrono::steady_clock::now();
    return key;
  }

  void tone(int frequencyHz, int durationTicks) override {
    if (frequencyHz <= 0 || durationTicks < 0) {
      log_.report("tone of " + std::to_string(frequencyHz) + " Hz for " + std::to_string(durationTicks) + " ticks",
                  last_);
    }
    if (++tonesSinceKey_ > kMaxTonesPerKey) log_.report("tones without end", last_);
    ++tones_;
  }

  long keys() const { return keys_; }
  long toneCount() const { return tones_; }

 private:
  KeySource& source_;
  FaultLog& log_;
  long checkEvery_;
  const SizingCase* watched_ = nullptr;
  const ScreenState* last_ = nullptr;
  long presents_ = 0;
  long keys_ = 0;
  long tones_ = 0;
  long presentsSinceKey_ = 0;
  long tonesSinceKey_ = 0;
  std::chrono::steady_clock::time_point lastKeyTime_{};
};

// The printer: checks each sheet and keeps only the last. Every second
// delivery fails, as a printer out of paper would.
class CheckedPrinter : public PrinterOutput {
 public:
  explicit CheckedPrinter(FaultLog& log) : log_(log) {}
  PrintResult deliver(std::string_view sheet) override {
    ++deliveries_;
    if (hasNonFiniteText(sheet)) log_.report("non-finite text on the sheet:\n" + std::string(sheet), nullptr);
    for (unsigned char c : sheet) {
      if ((c < 0x20 && c != '\r' && c != '\n' && c != '\f') || c > 0x7E) {
        log_.report("byte " + std::to_string(c) + " on the sheet", nullptr);
        break;
      }
    }
    std::size_t lineStart = 0;
    for (std::size_t end = sheet.find("\r\n"); end != std::string_view::npos; end = sheet.find("\r\n", lineStart)) {
      std::string_view line = sheet.substr(lineStart, end - lineStart);
      if (!line.empty() && line.front() == '\f') line.remove_prefix(1);
      if (line.size() > 80) log_.report("a sheet line of " + std::to_string(line.size()) + " columns", nullptr);
      lineStart = end + 2;
    }
    if (sheet.empty() || sheet.back() != '\n' || sheet.find('\f') == std::string_view::npos) {
      log_.report("the sheet does not end with its form feed", nullptr);
    }
    if (deliveries_ % 2 == 0) return {false, "PRINTER OUT OF PAPER"};
    lastSheet.assign(sheet);
    ++sheets;
    return {};
  }
  long sheets = 0;
  std::string lastSheet;

 private:
  FaultLog& log_;
  long deliveries_ = 0;
};

// Runs the program once from start-up until the keys run out or the user
// breaks off. Returns the cause that ended the session.
inline KeyCode runProgram(CheckedBackend& backend, PrinterOutput& printer) {
  Console con{backend};
  MainDialogue dialogue{con, printer};
  backend.watch(&dialogue.sizingCase());
  KeyCode cause = KeyCode::Unknown;  // run() never returns
  try {
    dialogue.run();
  } catch (const SessionEnded& ended) {
    cause = ended.cause;
  }
  backend.watch(nullptr);
  return cause;
}

}  // namespace orifice::test
