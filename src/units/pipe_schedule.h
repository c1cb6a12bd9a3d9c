// The pipe schedule table (placeholder until the full table lands).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace orifice {

// How far a pipe I.D. may be from the table's (a fraction of it) and still be
// that pipe: accepted as it is, and written without a warning.
inline constexpr double kScheduleIdTolerance = 0.01;

struct PipeSize {
  double npsIn;
  std::string_view npsText;
  int dn;
  double outsideDiameterIn;
};
std::span<const PipeSize> pipeSizes();
std::optional<int> dnOfNps(double npsIn);
std::optional<double> npsOfDn(double dn);
std::string pipeScheduleText(std::string_view typed);
bool isNamedSchedule(std::string_view scheduleText);
std::optional<double> scheduleIdIn(double npsIn, std::string_view scheduleText);

}  // namespace orifice
