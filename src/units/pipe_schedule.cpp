#include "units/pipe_schedule.h"

#include <charconv>
#include <cmath>

#include "text/ascii.h"
#include "text/numbers.h"

namespace orifice {
namespace {
constexpr PipeSize kSizes[] = {
    {0.5, "1/2", 15, 0.840}, {2, "2", 50, 2.375}, {4, "4", 100, 4.500}, {6, "6", 150, 6.625},
};
struct Wall { double npsIn; std::string_view schedule; double wallIn; };
constexpr Wall kWalls[] = {
    {0.5, "40", 0.109}, {0.5, "STD", 0.109}, {0.5, "160", 0.188}, {2, "40", 0.154}, {2, "40S", 0.154}, {2, "STD", 0.154},
    {4, "40", 0.237}, {4, "STD", 0.237}, {6, "40", 0.280}, {6, "STD", 0.280}, {6, "80", 0.432}, {6, "XS", 0.432},
};
}  // namespace

std::span<const PipeSize> pipeSizes() { return kSizes; }
std::optional<int> dnOfNps(double npsIn) {
  for (const PipeSize& s : kSizes) if (std::fabs(s.npsIn - npsIn) < 1e-6) return s.dn;
  return std::nullopt;
}
std::optional<double> npsOfDn(double dn) {
  for (const PipeSize& s : kSizes) if (s.dn == dn) return s.npsIn;
  return std::nullopt;
}
std::string pipeScheduleText(std::string_view typed) {
  std::string squeezed;
  for (char c : typed) if (c != ' ' && c != '\t') squeezed += asciiUpper(c);
  if (isNamedSchedule(squeezed)) return squeezed;
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, toSingle(leadingNumber(typed)));
  return ec == std::errc() ? std::string(buffer, end) : "0";
}
bool isNamedSchedule(std::string_view text) {
  if (text == "STD" || text == "XS" || text == "XXS") return true;
  return text.size() >= 2 && text.back() == 'S' && text.find_first_not_of("0123456789") == text.size() - 1;
}
std::optional<double> scheduleIdIn(double npsIn, std::string_view schedule) {
  for (const Wall& w : kWalls) {
    if (std::fabs(w.npsIn - npsIn) < 1e-6 && w.schedule == schedule) {
      for (const PipeSize& s : kSizes) if (s.npsIn == w.npsIn) return s.outsideDiameterIn - 2 * w.wallIn;
    }
  }
  return std::nullopt;
}

}  // namespace orifice
