// How a calculation step ended: go on, or stop with the warning to show.
#pragma once

#include <cstddef>
#include <string_view>

namespace orifice {

class CalcStatus {
 public:
  static constexpr CalcStatus ok() { return CalcStatus(std::string_view{}); }
  // REQUIRES: message is not empty and outlives the status (the messages are constants).
  static constexpr CalcStatus stop(std::string_view message) { return CalcStatus(message); }

  constexpr bool isOk() const { return message_.empty(); }
  // The warning for row 20; empty when ok.
  constexpr std::string_view message() const { return message_; }

 private:
  explicit constexpr CalcStatus(std::string_view message) : message_(message) {}
  std::string_view message_;
};

// Ends the calling step sequence with the status of step when it stopped.
#define ORIFICE_RETURN_IF_STOPPED(step)               \
  do {                                                \
    const ::orifice::CalcStatus stepStatus_ = (step); \
    if (!stepStatus_.isOk()) return stepStatus_;      \
  } while (false)

// The warnings of the calculations. Each fits row 20 from column 19 (at most 61 characters).
namespace calcmsg {
inline constexpr std::string_view kBetaAbove080 = "BETA > 0.80, CHANGE YOUR INPUT VALUES";
inline constexpr std::string_view kBetaAbove075 = "BETA > 0.75, CHANGE YOUR INPUT VALUES";
// Inputs the formulas cannot take.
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
// Values met during the calculation outside the range of its formulas.
inline constexpr std::string_view kMassFlow = "MASS FLOW MUST BE > 0, CHANGE YOUR INPUT VALUES";
inline constexpr std::string_view kReynolds = "REYNOLDS NO. RD < 1, CHANGE YOUR INPUT VALUES";
inline constexpr std::string_view kThermalFa = "THERMAL CORR. FA <= 0, CHANGE YOUR INPUT VALUES";
inline constexpr std::string_view kExpansionY1 = "EXPANSION CORR. Y1 <= 0, CHANGE YOUR INPUT VALUES";
inline constexpr std::string_view kNoConvergence = "BETA DOES NOT CONVERGE, CHANGE YOUR INPUT VALUES";
inline constexpr std::string_view kOutOfRange = "RESULT OUT OF RANGE, CHANGE YOUR INPUT VALUES";

inline constexpr std::string_view kAll[] = {
    kBetaAbove080, kBetaAbove075, kOption, kPipeId, kMaxFlow, kNormalFlow, kMaxDiff, kDensity, kBaseDensity,
    kBore, kBoreNotBelowPipe, kViscosity, kHeatRatio, kPressure, kMassFlow, kReynolds, kThermalFa,
    kExpansionY1, kNoConvergence, kOutOfRange,
};
inline constexpr std::size_t kMaxLength = 61;  // row 20 from column 19, short of the wrap at column 80
constexpr bool allFitRow20() {
  for (std::string_view message : kAll) {
    if (message.size() > kMaxLength) return false;
  }
  return true;
}
static_assert(allFitRow20());
}  // namespace calcmsg

}  // namespace orifice
