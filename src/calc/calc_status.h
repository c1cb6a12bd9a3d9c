// How a calculation step ended: go on, or stop with a stable code whose text is
// the warning the screen shows on row 20.
//
// CalcStatus is the program's status value (text/status.h) in its one
// compact form: every step of the seed's single-precision methods returns
// one, so it is a byte, constexpr, with its message in a table instead of a
// string. It has Status's shape (isOk, code, name, message) and becomes a
// Status (kStopped, the warning as its message) through status().
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "text/status.h"

namespace orifice {

// Why a calculation stopped. The numeric values and the names of kCalcStops are
// stable: a program or a file may test them. Add a code at the end only.
enum class CalcCode : std::uint8_t {
  kOk = 0,
  kBetaAbove080,       // the sizing index gives a beta above the flange-tap limit
  kBetaAbove075,       // ... above the pipe-tap limit
  kOption,             // inputs the formulas cannot take
  kPipeId,
  kMaxFlow,
  kNormalFlow,
  kMaxDiff,
  kDensity,
  kBaseDensity,
  kBore,
  kBoreNotBelowPipe,
  kViscosity,
  kHeatRatio,
  kPressure,
  kMassFlow,           // values met during the calculation outside its formulas' range
  kReynolds,
  kThermalFa,
  kExpansionY1,
  kNoConvergence,
  kOutOfRange,
  kMethod,             // neither method 1 nor method 2
  kDiffNotBelowPressure,  // the differential given or reached is not below the absolute upstream pressure
};

// The warnings of the calculations. Each fits row 20 from column 19 (at most 61
// characters), or, longer, ends at column 79 (at most 64 characters, from
// column 16: row 20 is empty there whenever a calculation stops). They are
// written to case files as the status of a stopped case.
namespace calcmsg {
inline constexpr std::string_view kBetaAbove080 = "BETA > 0.80, CHANGE YOUR INPUT VALUES";
inline constexpr std::string_view kBetaAbove075 = "BETA > 0.75, CHANGE YOUR INPUT VALUES";
inline constexpr std::string_view kOption = "CALC. OPTION MUST BE 1, 2 OR 3, CHANGE YOUR INPUT VALUES";
inline constexpr std::string_view kPipeId = "PIPE I.D. MUST BE > 0, CHANGE YOUR INPUT VALUES";
inline constexpr std::string_view kMaxFlow = "MAX FLOW MUST BE > 0, CHANGE YOUR INPUT VALUES";
inline constexpr std::string_view kNormalFlow = "NORMAL FLOW MUST BE > 0, CHANGE YOUR INPUT VALUES";
inline constexpr std::string_view kMaxDiff = "MAX DIFF. MUST BE > 0, CHANGE YOUR INPUT VALUES";
inline constexpr std::string_view kDensity = "FLOW. DENSITY MUST BE > 0, CHANGE YOUR INPUT VALUES";
inline constexpr std::string_view kBaseDensity = "BASE DENSITY MUST BE > 0, CHANGE YOUR INPUT VALUES";
inline constexpr std::string_view kBore = "BORE SIZE MUST BE > 0, CHANGE YOUR INPUT VALUES";
inline constexpr std::string_view kBoreNotBelowPipe = "BORE MUST BE < PIPE I.D., CHANGE YOUR INPUT VALUES";
inline constexpr std::string_view kViscosity = "VISCOSITY MUST BE > 0, CHANGE YOUR INPUT VALUES";
inline constexpr std::string_view kHeatRatio = "SP. HEAT RATIO MUST BE > 0, CHANGE YOUR INPUT VALUES";
inline constexpr std::string_view kPressure = "PRESSURE MUST BE > -14.696 PSIG, CHANGE YOUR INPUT VALUES";
inline constexpr std::string_view kMassFlow = "MASS FLOW MUST BE > 0, CHANGE YOUR INPUT VALUES";
inline constexpr std::string_view kReynolds = "REYNOLDS NO. RD < 1, CHANGE YOUR INPUT VALUES";
inline constexpr std::string_view kThermalFa = "THERMAL CORR. FA <= 0, CHANGE YOUR INPUT VALUES";
inline constexpr std::string_view kExpansionY1 = "EXPANSION CORR. Y1 <= 0, CHANGE YOUR INPUT VALUES";
inline constexpr std::string_view kNoConvergence = "BETA DOES NOT CONVERGE, CHANGE YOUR INPUT VALUES";
inline constexpr std::string_view kOutOfRange = "RESULT OUT OF RANGE, CHANGE YOUR INPUT VALUES";
inline constexpr std::string_view kMethod = "CALC. METHOD MUST BE 1 OR 2, CHANGE YOUR INPUT VALUES";
// In the seed's own stop form, with its double hyphen.
inline constexpr std::string_view kDiffNotBelowPressure =
    "DIFFERENTIAL EXCEEDS UPSTREAM PRESSURE--CHANGE YOUR INPUT VALUES";
inline constexpr std::size_t kMaxLength = 61;  // row 20 from column 19, short of the wrap at column 80
inline constexpr int kMessageColumn = 19;
inline constexpr int kLastMessageColumn = 79;
inline constexpr std::size_t kMaxShiftedLength = 64;  // from column 16 to column 79
// The column of row 20 where a warning starts: 19, or for a longer one the
// column that makes it end at column 79.
constexpr int messageColumn(std::string_view message) {
  return message.size() <= kMaxLength ? kMessageColumn
                                      : kLastMessageColumn + 1 - static_cast<int>(message.size());
}
}  // namespace calcmsg

// One row per stop code, in the order of CalcCode: the code, its stable name
// (for programs and logs) and the warning. To add a stop: append a code to
// CalcCode, its message to calcmsg and a row here; the asserts check the order.
struct CalcStop {
  CalcCode code;
  std::string_view name;     // persisted: lower case, hyphenated, never changed
  std::string_view message;  // the warning of row 20, persisted as a case status
};

inline constexpr std::array kCalcStops{
    CalcStop{CalcCode::kOk, "ok", ""},
    CalcStop{CalcCode::kBetaAbove080, "beta-above-0.80", calcmsg::kBetaAbove080},
    CalcStop{CalcCode::kBetaAbove075, "beta-above-0.75", calcmsg::kBetaAbove075},
    CalcStop{CalcCode::kOption, "bad-option", calcmsg::kOption},
    CalcStop{CalcCode::kPipeId, "no-pipe-id", calcmsg::kPipeId},
    CalcStop{CalcCode::kMaxFlow, "no-max-flow", calcmsg::kMaxFlow},
    CalcStop{CalcCode::kNormalFlow, "no-normal-flow", calcmsg::kNormalFlow},
    CalcStop{CalcCode::kMaxDiff, "no-max-diff", calcmsg::kMaxDiff},
    CalcStop{CalcCode::kDensity, "no-density", calcmsg::kDensity},
    CalcStop{CalcCode::kBaseDensity, "no-base-density", calcmsg::kBaseDensity},
    CalcStop{CalcCode::kBore, "no-bore", calcmsg::kBore},
    CalcStop{CalcCode::kBoreNotBelowPipe, "bore-not-below-pipe", calcmsg::kBoreNotBelowPipe},
    CalcStop{CalcCode::kViscosity, "no-viscosity", calcmsg::kViscosity},
    CalcStop{CalcCode::kHeatRatio, "no-heat-ratio", calcmsg::kHeatRatio},
    CalcStop{CalcCode::kPressure, "no-absolute-pressure", calcmsg::kPressure},
    CalcStop{CalcCode::kMassFlow, "no-mass-flow", calcmsg::kMassFlow},
    CalcStop{CalcCode::kReynolds, "reynolds-below-1", calcmsg::kReynolds},
    CalcStop{CalcCode::kThermalFa, "thermal-fa-not-positive", calcmsg::kThermalFa},
    CalcStop{CalcCode::kExpansionY1, "expansion-y1-not-positive", calcmsg::kExpansionY1},
    CalcStop{CalcCode::kNoConvergence, "beta-no-convergence", calcmsg::kNoConvergence},
    CalcStop{CalcCode::kOutOfRange, "result-out-of-range", calcmsg::kOutOfRange},
    CalcStop{CalcCode::kMethod, "bad-method", calcmsg::kMethod},
    CalcStop{CalcCode::kDiffNotBelowPressure, "differential-not-below-upstream-pressure",
             calcmsg::kDiffNotBelowPressure},
};

namespace calcmsg {
constexpr bool stopTableIsWhole() {
  for (std::size_t i = 0; i < kCalcStops.size(); ++i) {
    if (static_cast<std::size_t>(kCalcStops[i].code) != i) return false;
    if (kCalcStops[i].message.size() > kMaxShiftedLength) return false;
    if ((i == 0) != kCalcStops[i].message.empty()) return false;
  }
  return true;
}
static_assert(stopTableIsWhole(), "kCalcStops: one row per CalcCode, in order, each message fitting row 20");
}  // namespace calcmsg

class CalcStatus {
 public:
  static constexpr CalcStatus ok() { return CalcStatus(CalcCode::kOk); }
  // REQUIRES: code is not kOk.
  static constexpr CalcStatus stop(CalcCode code) { return CalcStatus(code); }

  constexpr bool isOk() const { return code_ == CalcCode::kOk; }
  constexpr CalcCode code() const { return code_; }
  // The warning for row 20; empty when ok.
  constexpr std::string_view message() const { return kCalcStops[static_cast<std::size_t>(code_)].message; }
  // The stable name of the code ("ok" when ok).
  constexpr std::string_view name() const { return kCalcStops[static_cast<std::size_t>(code_)].name; }
  // The program's status value of this one: ok, or kStopped with the warning as its message.
  Status status() const {
    return isOk() ? Status::ok() : Status::error(StatusCode::kStopped, std::string(message()));
  }

 private:
  explicit constexpr CalcStatus(CalcCode code) : code_(code) {}
  CalcCode code_;
};

// Ends the calling step sequence with the status of step when it stopped.
#define ORIFICE_RETURN_IF_STOPPED(step)               \
  do {                                                \
    const ::orifice::CalcStatus stepStatus_ = (step); \
    if (!stepStatus_.isOk()) return stepStatus_;      \
  } while (false)

}  // namespace orifice
