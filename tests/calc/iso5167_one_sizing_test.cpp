// The cross-check sizes a seed method's record as the ISO 5167-2 method sizes
// the same case: at 68 deg F, where no expansion applies, the two answers are
// the same to the bit, and differ only where the cross-check says more (its
// flow deviation) or words its status its own way (", " between the broken
// limits, the uncertainties stated outside the limits).
#include <gtest/gtest.h>

#include <string>

#include "calc/iso5167.h"
#include "calc/iso5167_method.h"
#include "units/seed_constants.h"

namespace orifice {
namespace {

struct Record {
  const char* name;
  int option;
  bool liquid;
  float pipeIdIn, boreIn, pressurePsig, maxDiffInWc, densityLbFt3, viscosityCp, heatRatio, massFlowLbHr;
};

SizingCase seedRecord(const Record& r) {
  SizingCase c;
  c.option = r.option;
  c.fluidType = r.liquid ? FluidType::kLiquid : FluidType::kGas;
  c.tapLocation = TapLocation::kFlange;
  c.plateMaterial = PlateMaterial::kStainless;
  c.temperatureF = 68;
  c.pipeIdIn = r.pipeIdIn;
  c.boreIn = r.boreIn;
  c.pressurePsig = r.pressurePsig;
  c.maxDiffInWc = r.maxDiffInWc;
  c.densityLbFt3 = r.densityLbFt3;
  c.viscosityCp = r.viscosityCp;
  c.heatRatio = r.heatRatio;
  c.massFlowLbHr = r.massFlowLbHr;
  return c;
}

// The same case as the ISO method takes it: the record's fields in SI as the
// cross-check documents them, 68 deg F as 293.15 K.
IsoCase isoCase(const Record& r) {
  IsoCase k;
  k.option = r.option;
  k.taps = IsoTaps::kFlange;
  k.plateMaterial = IsoMaterial::kStainless;
  k.pipeMaterial = IsoMaterial::kCarbonSteel;
  k.pipeIdM68 = static_cast<double>(r.pipeIdIn) * si::kMetrePerInch;
  if (r.option != CalcOption::kBoreSize) k.boreM68 = static_cast<double>(r.boreIn) * si::kMetrePerInch;
  k.temperatureK = 293.15;
  k.pressurePa = (static_cast<double>(r.pressurePsig) + si::kAtmospherePsia) * si::kPaPerPsi;
  if (r.option != CalcOption::kDiffPressure) k.maxDiffPa = static_cast<double>(r.maxDiffInWc) * si::kPaPerInWc;
  k.densityKgM3 = static_cast<double>(r.densityLbFt3) * si::kKgM3PerLbFt3;
  k.viscosityPaS = static_cast<double>(r.viscosityCp) * si::kPaSPerCp;
  k.liquid = r.liquid;
  k.heatRatio = r.liquid ? 0.0 : static_cast<double>(r.heatRatio);
  if (r.option != CalcOption::kMaxFlow) k.maxMassFlowKgS = static_cast<double>(r.massFlowLbHr) * si::kKgSPerLbHr;
  return k;
}

TEST(IsoOneSizing, TheCrossCheckSizesTheRecordAsTheMethodSizesTheCase) {
  const Record records[] = {
      {"gas bore", CalcOption::kBoreSize, false, 4.026f, 1.3295f, 100, 100, 0.3637f, 0.011f, 1.3f, 2290},
      {"gas flow", CalcOption::kMaxFlow, false, 4.026f, 1.3295f, 100, 100, 0.3637f, 0.011f, 1.3f, 2290},
      {"gas differential", CalcOption::kDiffPressure, false, 4.026f, 1.3295f, 100, 100, 0.3637f, 0.011f, 1.3f, 2290},
      {"water bore", CalcOption::kBoreSize, true, 3.068f, 1.6f, 50, 150, 62.3f, 0.68f, 0, 60000},
      {"water flow", CalcOption::kMaxFlow, true, 3.068f, 1.6f, 50, 150, 62.3f, 0.68f, 0, 60000},
      {"water differential", CalcOption::kDiffPressure, true, 3.068f, 1.6f, 50, 150, 62.3f, 0.68f, 0, 60000},
      // Outside the limits: beta above 0.75 in a pipe below 50 mm.
      {"gas flow outside", CalcOption::kMaxFlow, false, 1.939f, 1.6f, 100, 100, 0.3637f, 0.011f, 1.3f, 2290},
  };
  for (const Record& r : records) {
    SCOPED_TRACE(r.name);
    const IsoSolution check = crossCheckIso5167(seedRecord(r));
    const IsoSolution sized = solveIso5167(isoCase(r));
    ASSERT_TRUE(check.answer.has_value()) << check.statusText;
    ASSERT_TRUE(sized.answer.has_value()) << sized.statusText;
    EXPECT_EQ(sized.status, r.name == std::string("gas flow outside") ? IsoStatus::kOutsideLimits : IsoStatus::kOk)
        << sized.statusText;
    EXPECT_EQ(check.status, sized.status);
    EXPECT_EQ(check.brokenLimits, sized.brokenLimits);
    const IsoAnswer& a = *check.answer;
    const IsoAnswer& b = *sized.answer;
    for (const auto field : {&IsoAnswer::boreM68, &IsoAnswer::boreM, &IsoAnswer::pipeIdM, &IsoAnswer::beta,
                             &IsoAnswer::dischargeC, &IsoAnswer::epsilon, &IsoAnswer::reynoldsD,
                             &IsoAnswer::massFlowKgS, &IsoAnswer::maxDiffPa, &IsoAnswer::result,
                             &IsoAnswer::cUncertaintyPct, &IsoAnswer::epsilonUncertaintyPct,
                             &IsoAnswer::uncertaintyPct}) {
      EXPECT_EQ(a.*field, b.*field);
    }
    EXPECT_EQ(a.sheet.pressureLossPa, b.sheet.pressureLossPa);
    EXPECT_EQ(a.sheet.thickness.plateMaxM, b.sheet.thickness.plateMaxM);
    EXPECT_EQ(b.flowDeviationPct, 0.0);
    if (sized.status == IsoStatus::kOk) {
      EXPECT_EQ(check.statusText, sized.statusText);
      EXPECT_EQ(a.sheet.uncertaintyBasis, b.sheet.uncertaintyBasis);
    } else {
      EXPECT_EQ(check.statusText, "outside ISO 5167-2: " + isoLimitsText(check.brokenLimits, ", "));
      EXPECT_EQ(sized.statusText, "outside ISO 5167-2: " + isoLimitsText(sized.brokenLimits, "; "));
      EXPECT_TRUE(a.sheet.uncertaintyDefined);
      EXPECT_FALSE(b.sheet.uncertaintyDefined);
    }
  }
}

}  // namespace
}  // namespace orifice
