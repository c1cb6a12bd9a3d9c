// The built-in gas table: 24 gases with molecular weight, critical temperature
// (K), critical pressure (atm) and acentric factor, as used by the mixture
// calculation's cubic equation of state.
#include "gas/gas_table.h"

#include <cstddef>
#include <string_view>

namespace orifice {

namespace {

// One item of the table's data list: either a name or a number.
struct DataItem {
  std::string_view text;
  float number = 0;
  bool isText = false;
};

constexpr DataItem name(std::string_view text) { return DataItem{text, 0, true}; }
constexpr DataItem value(float number) { return DataItem{{}, number, false}; }

constexpr int kItemsPerRow = 5;  // name, molecular weight, Tc (K), Pc (atm), acentric factor

// The data list: the count of rows, then five items for each row in table order.
// To add a gas: raise kGasCount (case/sizing_case.h) and the count item below,
// append name(...) and its four value(...) items, and give the mixture screen's
// grid room for it; the static_assert below checks the list's shape.
// The numbers are the decimal values below taken to single precision; they are
// used as they stand, also where other property tables differ (the acentric
// factor of N-Heptane, for one).
constexpr DataItem kGasData[] = {
    value(24),
    name("Hydrogen"),         value(2.016f),   value(33.2f),   value(12.8f),  value(-0.22f),
    name("Methane"),          value(16.043f),  value(190.6f),  value(45.4f),  value(-0.028f),
    name("Ethane"),           value(30.07f),   value(305.4f),  value(48.2f),  value(0.098f),
    name("Propane"),          value(44.097f),  value(369.8f),  value(41.9f),  value(0.152f),
    name("N-Butane"),         value(58.124f),  value(425.2f),  value(37.5f),  value(0.193f),
    name("I-Butane"),         value(58.124f),  value(408.1f),  value(36.0f),  value(0.176f),
    name("N-Pentane"),        value(72.1514f), value(469.6f),  value(33.3f),  value(0.251f),
    name("Carbon Dioxide"),   value(44.01f),   value(304.2f),  value(72.8f),  value(0.225f),
    name("N-Hexane"),         value(86.178f),  value(507.4f),  value(29.3f),  value(0.296f),
    name("N-Heptane"),        value(100.198f), value(540.22f), value(27.0f),  value(0.263f),
    name("Acetylene"),        value(26.038f),  value(308.3f),  value(60.6f),  value(0.184f),
    name("Carbon Monoxide"),  value(28.01f),   value(132.9f),  value(34.5f),  value(0.049f),
    name("Ethylene"),         value(28.054f),  value(282.4f),  value(49.7f),  value(0.045f),
    name("Propylene"),        value(42.081f),  value(365.0f),  value(45.6f),  value(0.148f),
    name("Benzene"),          value(78.114f),  value(562.1f),  value(48.3f),  value(0.212f),
    name("Hydrogen Sulfide"), value(34.08f),   value(373.2f),  value(88.2f),  value(0.1f),
    name("Oxygen"),           value(31.999f),  value(154.6f),  value(49.8f),  value(0.021f),
    name("Nitrogen"),         value(28.013f),  value(126.2f),  value(33.5f),  value(-0.016f),
    name("Water"),            value(18.015f),  value(647.3f),  value(217.6f), value(0.344f),
    name("Sulfur Dioxide"),   value(64.063f),  value(430.8f),  value(77.8f),  value(0.251f),
    name("HCL Gas"),          value(36.461f),  value(324.6f),  value(82.0f),  value(0.249f),
    name("HF Gas"),           value(20.006f),  value(461.0f),  value(64.0f),  value(0.12f),
    name("Air"),              value(28.9625f), value(132.7f),  value(37.2f),  value(-0.012f),
    name("Chlorine"),         value(70.906f),  value(417.0f),  value(76.0f),  value(0.073f),
};

// The screens and the calculation read rows 1 to kGasCount without consulting
// the count, so the list must hold exactly that many rows, each name first.
constexpr bool dataListIsWhole() {
  constexpr std::size_t itemCount = sizeof(kGasData) / sizeof(kGasData[0]);
  if (itemCount != 1 + std::size_t{kGasCount} * kItemsPerRow) return false;
  if (kGasData[0].isText || kGasData[0].number != static_cast<float>(kGasCount)) return false;
  for (std::size_t i = 1; i < itemCount; ++i) {
    const bool isNameItem = (i - 1) % kItemsPerRow == 0;
    if (kGasData[i].isText != isNameItem) return false;
    if (isNameItem && kGasData[i].text.empty()) return false;
  }
  return true;
}
static_assert(dataListIsWhole(), "the gas data list must be the count and then 24 rows of five items");

// Reads the data list item by item, in order.
class DataReader {
 public:
  const DataItem& next() { return kGasData[position_++]; }

 private:
  std::size_t position_ = 0;
};

}  // namespace

// Reads the data list once, on the first call; later calls return the same table.
const GasTable& gasTable() {
  static const GasTable table = [] {
    GasTable rows{};
    DataReader reader;
    int rowCount = static_cast<int>(reader.next().number);
    if (rowCount > kGasCount) rowCount = kGasCount;  // the table has no room for more
    for (int row = 1; row <= rowCount; ++row) {
      GasComponent& gas = rows[static_cast<std::size_t>(row)];
      gas.name = reader.next().text;
      gas.molecularWeight = reader.next().number;
      gas.criticalTempK = reader.next().number;
      gas.criticalPressureAtm = reader.next().number;
      gas.acentricFactor = reader.next().number;
    }
    return rows;
  }();
  return table;
}

}  // namespace orifice
