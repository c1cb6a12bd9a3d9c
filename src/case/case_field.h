// The inputs of a whole case, named once for every front end: a case file
// names them by column, a result's warnings by the input they concern.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace orifice {

// The inputs of a whole case, in the order they are checked (the order of
// the dialogs, then the inputs only files give). To add one: append it before
// kCount, read it in acceptCase, and give it a column in casefile.
enum class CaseField : std::uint8_t {
  kTag, kFluidName, kOption, kMethod, kFluid, kPressure, kTemperature, kViscosity, kHeatRatio,
  kFlowUnits, kMaxFlow, kNormalFlow, kPipeSize, kPipeSchedule, kPipeId, kBore, kPlateMaterial,
  kTaps, kMaxDiff, kDensityBasis, kDensity, kMolecularWeight, kCompressibility, kBaseDensity,
  kMixtureBasis, kMixture,
  kPipeMaterial, kUpstreamFitting, kUPipeIdPct, kUBorePct, kUDiffPct, kUDensityPct,
  // The data sheet's own inputs (case/sheet_inputs.h).
  kLineNumber, kPid, kNotes, kFlangeRating, kFlangeFacing, kFlangeMaterial, kPlateType, kPlateThickness,
  kDrainHole, kDesignPressure, kDesignTemperature, kDpRange, kRevision, kRevisionNote, kPreparedBy,
  kCheckedBy, kApprovedBy,
  kCount,
};
inline constexpr std::size_t kCaseFieldCount = static_cast<std::size_t>(CaseField::kCount);

// The name of each input: its column of a case file in the seed's units, in
// the order of CaseField (casefile's column table checks that its input
// columns are these). A draft that names an input otherwise names it so.
inline constexpr std::array<std::string_view, kCaseFieldCount> kCaseFieldNames{
    "tag", "fluid_name", "option", "method", "fluid", "pressure_psig", "temperature_f", "viscosity_cp",
    "heat_ratio", "flow_units", "max_flow", "normal_flow", "pipe_size_in", "pipe_schedule", "pipe_id_in",
    "bore_in", "plate_material", "taps", "max_diff_inwc", "density_basis", "density_lbft3",
    "molecular_weight", "compressibility_z", "base_density_lbft3", "mixture_basis", "mixture",
    "pipe_material", "upstream_fitting", "u_pipe_id_pct", "u_bore_pct", "u_diff_pct", "u_density_pct",
    "line_number", "pid", "notes", "flange_rating", "flange_facing", "flange_material", "plate_type",
    "plate_thickness_in", "drain_hole_in", "design_pressure_psig", "design_temperature_f", "dp_range_inwc",
    "revision", "revision_note", "prepared_by", "checked_by", "approved_by",
};

}  // namespace orifice
