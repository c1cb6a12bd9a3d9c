// GET /api/tables: what the form needs, taken from the program's own tables
// (the column table, the units table, the pipe table, the gas table, the
// acceptance rules), so that the page offers exactly what a file may hold.
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "calc/iso5167_sheet.h"
#include "case/sizing_case.h"
#include "casefile/case_columns.h"
#include "casefile/csv.h"
#include "gas/gas_table.h"
#include "rules/acceptance.h"
#include "units/pipe_schedule.h"
#include "units/units.h"
#include "web/web_api.h"

namespace orifice::web {
namespace {

using Json = nlohmann::ordered_json;

// The schedules the page offers, thinnest first within each kind; a size
// shows those the pipe table has for it. To add one: add its text here (and
// its walls to units/pipe_schedule.cpp).
constexpr std::string_view kSchedules[] = {"5S", "10S", "10",  "20",  "30",  "40S", "STD", "40",  "60",
                                           "80S", "XS", "80", "100", "120", "140", "160", "XXS"};

// The quantity whose units a unit family's columns take.
std::optional<Quantity> quantityOf(UnitFamily family) {
  switch (family) {
    case UnitFamily::kPressure: return Quantity::kPressure;
    case UnitFamily::kTemperature: return Quantity::kTemperature;
    case UnitFamily::kViscosity: return Quantity::kViscosity;
    case UnitFamily::kPipeSize:
    case UnitFamily::kDiameter: return Quantity::kDiameter;
    case UnitFamily::kDifferential: return Quantity::kDifferential;
    case UnitFamily::kDensity: return Quantity::kDensity;
    default: return std::nullopt;
  }
}

// Each input column with units: its stem and every suffix a header may give it.
Json quantities() {
  Json list = Json::array();
  std::map<std::string, std::size_t> byStem;
  for (const std::string_view name : allColumnNames()) {
    const LayoutColumn l = columnNamed(name);
    if (l.column < 0) continue;
    const CaseColumn& column = caseColumns()[static_cast<std::size_t>(l.column)];
    if (column.role != ColumnRole::kInput || column.family == UnitFamily::kNone) continue;
    const std::size_t cut = column.name.rfind('_');
    const std::string stem(column.name.substr(0, cut));
    const std::string suffix(name.substr(cut + 1));
    Json unit = {{"suffix", suffix}};
    if (l.dn) {
      unit["name"] = "DN";
      unit["si"] = true;
    } else if (const std::optional<Quantity> q = quantityOf(column.family)) {
      const std::optional<Unit> u = unitWithSuffix(*q, suffix);
      unit["name"] = u ? unitRow(*u).name : std::string_view(suffix);
      unit["si"] = u ? unitRow(*u).si : false;
    }
    auto [at, added] = byStem.try_emplace(stem, list.size());
    if (added) list.push_back({{"stem", stem}, {"units", Json::array()}});
    Json& units = list[at->second]["units"];
    // The column's own (seed) suffix first.
    if (name == column.name) {
      units.insert(units.begin(), unit);
    } else {
      units.push_back(unit);
    }
  }
  return list;
}

Json pipeTable() {
  Json sizes = Json::array();
  for (const PipeSize& size : pipeSizes()) {
    Json schedules = Json::array();
    for (const std::string_view schedule : kSchedules) {
      if (const std::optional<double> id = scheduleIdIn(size.npsIn, schedule)) {
        schedules.push_back({{"schedule", schedule}, {"id_in", *id}});
      }
    }
    sizes.push_back({{"nps", floatText(static_cast<float>(size.npsIn))},
                     {"nps_text", size.npsText},
                     {"dn", size.dn},
                     {"od_in", size.outsideDiameterIn},
                     {"schedules", schedules}});
  }
  return sizes;
}

Json gases() {
  Json list = Json::array();
  const GasTable& table = gasTable();
  for (int row = 1; row <= kGasCount; ++row) {
    const GasComponent& gas = table[static_cast<std::size_t>(row)];
    list.push_back({{"row", row}, {"name", gas.name}, {"molecular_weight", gas.molecularWeight}});
  }
  return list;
}

// The flow units each fluid takes: the seed's rule on the seed unit of each unit's kind.
Json flowUnits() {
  Json byFluid = Json::object();
  for (const std::string_view fluid : FluidType::kMenu) {
    Json units = Json::array();
    for (const UnitRow& row : unitTable()) {
      if (row.quantity != Quantity::kFlow) continue;
      std::string_view seed;
      switch (row.flowKind) {
        case FlowKind::kMass: seed = FlowUnits::kLbHr; break;
        case FlowKind::kStandardVolume: seed = FlowUnits::kScfh; break;
        case FlowKind::kLiquidVolume: seed = FlowUnits::kGpm; break;
        default: continue;
      }
      if (acceptFlowUnits(seed, fluid).isOk()) units.push_back(row.name);
    }
    byFluid[std::string(fluid)] = units;
  }
  return byFluid;
}

// Each flow unit's kind: a standard volume needs the molecular weight.
Json flowUnitKinds() {
  Json kinds = Json::object();
  for (const UnitRow& row : unitTable()) {
    if (row.quantity != Quantity::kFlow) continue;
    kinds[std::string(row.name)] = row.flowKind == FlowKind::kMass             ? "mass"
                                   : row.flowKind == FlowKind::kStandardVolume ? "standard_volume"
                                                                               : "liquid_volume";
  }
  return kinds;
}

}  // namespace

std::string tablesJson() {
  Json fittings = Json::array();
  for (const UpstreamFittingRow& row : kUpstreamFittings) fittings.push_back(row.text);
  const Json gasBases = {"mw_z", "base_z", "mixture", "typed"};
  Json body = {
      {"quantities", quantities()},
      {"pipe_sizes", pipeTable()},
      {"gases", gases()},
      {"flow_units", flowUnits()},
      {"flow_unit_kinds", flowUnitKinds()},
      {"taps",
       {{"1", TapLocation::kMenu},
        {"2", TapLocation::kMenu},
        {"3", {TapLocation::kFlange, TapLocation::kCorner, TapLocation::kDAndDOver2}}}},
      {"options", {{{"value", "1"}, {"name", "Bore"}}, {{"value", "2"}, {"name", "Maximum flow"}},
                   {{"value", "3"}, {"name", "Differential"}}}},
      {"methods", {{{"value", "1"}, {"name", "Spink"}}, {{"value", "2"}, {"name", "ISO/ASME (Miller)"}},
                   {{"value", "3"}, {"name", "ISO 5167-2:2003"}}}},
      {"fluids", FluidType::kMenu},
      {"plate_materials", PlateMaterial::kMenu},
      {"pipe_materials", PlateMaterial::kMenu},
      {"upstream_fittings", fittings},
      {"density_bases",
       {{"GAS", gasBases}, {"VAPOR", gasBases}, {"STEAM", {"steam", "typed"}}, {"LIQUID", {"typed"}}}},
      {"mixture_bases", {"VOLUME", "WEIGHT"}},
  };
  return body.dump();
}

}  // namespace orifice::web
