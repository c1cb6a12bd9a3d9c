#include "properties/property_status.h"

#include <array>
#include <cstddef>

namespace orifice {
namespace {

// Indexed by PropertyCode. To add a code: append it to the enumeration and its name here.
constexpr std::array<std::string_view, 7> kCodeNames{
    "ok", "outside normal range", "outside range", "no convergence", "not positive",
    "unknown component", "bad composition",
};

}  // namespace

std::string_view propertyCodeName(PropertyCode code) {
  const auto index = static_cast<std::size_t>(code);
  return index < kCodeNames.size() ? kCodeNames[index] : std::string_view("unknown");
}

}  // namespace orifice
