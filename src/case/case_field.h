// The inputs of a whole case, named once for every front end: a case file
// names them by column, a result's warnings by the input they concern.
#pragma once

#include <cstddef>
#include <cstdint>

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

}  // namespace orifice
