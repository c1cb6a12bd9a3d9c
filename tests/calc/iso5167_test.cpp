// The ISO 5167-2:2003 cross-check: the worked value of each equation, C and
// epsilon against python3-fluids, whole cross-checks of computed cases against
// fluids' solves (copied, and the flow deviations asked of fluids where it is
// installed), the three solves run backwards, the limits, liquids, pipe taps
// and inputs the equations cannot take.
//
// Reference values: fluids 1.0.22 (Debian python3-fluids), run by hand with
// /usr/bin/python3 and copied here with their inputs:
//   C:       fluids.flow_meter.C_Reader_Harris_Gallagher(D, Do, rho, mu, m, taps='flange')
//   epsilon: fluids.flow_meter.orifice_expansibility(D, Do, P1, P2, k)
//   solves:  fluids.flow_meter.differential_pressure_meter_solver(D, rho, mu, k, ...,
//            meter_type='ISO 5167 orifice', taps='flange'), with epsilon given as 1.0
//            for liquids; the answer then closed by scipy.optimize.brentq (rtol 9e-16)
//            on fluids' own C, epsilon and flow_meter_discharge, C and epsilon
//            evaluated at the answer. The float fields of a case were taken to
//            double as the program takes them (numpy.float32, then the SI factors
//            documented in iso5167.h); the uncertainty from 5.3.3 written out
//            afresh in the same script.
// Above ReD 3700 fluids evaluates the standard's equation only; every
// reference here is above it.
#include "calc/iso5167.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "calc/fluids_reference.h"
#include "units/seed_constants.h"

namespace orifice::test {
namespace {

constexpr double kRelTol = 1e-12;  // equations evaluated directly
constexpr double kSolveRelTol = 1e-10;  // answers of a solve closed to a relative 1e-12

void expectRelNear(double got, double expected, double relTol) {
  EXPECT_NEAR(got, expected, std::fabs(expected) * relTol) << "relative " << (got - expected) / expected;
}

// A case as the method leaves it: the fields the cross-check reads.
struct CaseFields {
  int option;
  std::string_view fluidType;
  float pipeIdIn, boreIn, temperatureF, densityLbFt3, viscosityCp, heatRatio, pressurePsig, maxDiffInWc,
      massFlowLbHr;
};

SizingCase makeCase(const CaseFields& f) {
  SizingCase c;
  c.option = f.option;
  c.fluidType = f.fluidType;
  c.tapLocation = TapLocation::kFlange;
  c.pipeIdIn = f.pipeIdIn;
  c.boreIn = f.boreIn;
  c.temperatureF = f.temperatureF;
  c.plateMaterial = PlateMaterial::kStainless;
  c.densityLbFt3 = f.densityLbFt3;
  c.viscosityCp = f.viscosityCp;
  c.heatRatio = f.heatRatio;
  c.pressurePsig = f.pressurePsig;
  c.maxDiffInWc = f.maxDiffInWc;
  c.massFlowLbHr = f.massFlowLbHr;
  return c;
}

constexpr std::string_view kGas = FluidType::kGas;
constexpr std::string_view kSteam = FluidType::kSteam;
constexpr std::string_view kLiquid = FluidType::kLiquid;
constexpr int kBore = CalcOption::kBoreSize;
constexpr int kFlow = CalcOption::kMaxFlow;
constexpr int kDiff = CalcOption::kDiffPressure;

// Natural gas in a 4-inch schedule 40 line, 100 psig, 100 in W.C., 2290 lb/hr.
constexpr CaseFields kGasCase{kBore, kGas, 4.026f, 1.3295f, 68, 0.3637f, 0.011f, 1.3f, 100, 100, 2290};
// Water in a 3-inch line.
constexpr CaseFields kWaterCase{kFlow, kLiquid, 3.068f, 1.5f, 68, 62.3f, 0.68f, 0, 50, 100, 40000};

// The worked value in the comment of each equation in iso5167.h.
TEST(Iso5167Equations, WorkedValuesOfTheHeader) {
  const struct {
    const char* name;
    double got;
    double expected;
  } kWorked[] = {
      {"ReD", iso5167ReynoldsD(0.12, 0.07391, 1.85e-5), 111741.99838972857},
      // The docstring example of fluids' C_Reader_Harris_Gallagher.
      {"C", iso5167C(0.0222, 0.07391, 111741.99838972857), 0.5990326277163659},
      // The docstring example of fluids' orifice_expansibility.
      {"epsilon", iso5167Epsilon(0.0222, 0.0739, 1e5, 1000, 1.4), 0.9974739057343425},
      // The docstring example of fluids' flow_meter_discharge.
      {"qm", iso5167MassFlowKgS(0.5988, 0.9975, 0.0222, 0.0739, 1000, 1.1646), 0.01120390943807026},
      // 1.667 x 0.7 - 0.5 + 0.9 x 0.05 x (2.8 - 52.5 / 25.4) + 0.5.
      {"uncertainty of C", iso5167CUncertaintyPct(0.7, 0.0525, 8000), 1.1998881889763782},
      {"uncertainty of epsilon", iso5167EpsilonUncertaintyPct(25000, 800000, 1.3), 0.08413461538461539},
      {"combined uncertainty", iso5167UncertaintyPct(0.5, 0.12), 0.5141984052872977},
  };
  for (const auto& w : kWorked) {
    SCOPED_TRACE(w.name);
    expectRelNear(w.got, w.expected, kRelTol);
  }
  IsoLimits limitsExample;
  limitsExample.set(static_cast<std::size_t>(IsoLimit::kBetaAbove));
  limitsExample.set(static_cast<std::size_t>(IsoLimit::kPressureRatioBelow));
  EXPECT_EQ(iso5167Limits(0.08, 0.1, 12000, 0.7), limitsExample);
  EXPECT_EQ(isoLimitsText(limitsExample), "beta > 0.75, p2/p1 < 0.75");
}

TEST(Iso5167Equations, DischargeCoefficientMatchesFluids) {
  // D m, Do m, rho kg/m3, mu Pa s, m kg/s as passed to C_Reader_Harris_Gallagher.
  const struct {
    double pipe, bore, rho, mu, massFlow, expected;
    const char* note;
  } kCases[] = {
      {0.07391, 0.0222, 1.165, 1.85e-05, 0.12, 0.5990326277163659, "beta 0.3004, ReD 111742"},
      {0.0525018, 0.03, 1000, 0.001, 2.0, 0.6138599633619024, "D < 71.12 mm, beta 0.5714, ReD 48502.7"},
      {0.05, 0.0375, 1000, 0.001, 0.19635, 0.6731841955828274, "D 50 mm, beta 0.75, ReD 5000.01"},
      {1.0, 0.1, 1.2, 1.8e-05, 500.0, 0.5963367471880656, "D 1000 mm, beta 0.1, ReD 3.53678e7"},
      {0.2, 0.12, 998.0, 0.001, 50.0, 0.6070338391442021, "beta 0.6, ReD 318310"},
      {0.07, 0.05, 1000.0, 0.001, 0.22, 0.6744111704756577, "D < 71.12 mm, beta 0.7143, ReD 4001.61"},
      {0.3, 0.06, 5.0, 1.2e-05, 40.0, 0.5969600636839627, "beta 0.2, ReD 1.41471e7"},
      {0.06, 0.045, 850.0, 0.05, 12.0, 0.6715148993156133, "D < 71.12 mm, beta 0.75, ReD 5092.96"},
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.note);
    expectRelNear(iso5167C(k.bore, k.pipe, iso5167ReynoldsD(k.massFlow, k.pipe, k.mu)), k.expected, kRelTol);
  }
}

TEST(Iso5167Equations, ExpansibilityMatchesFluids) {
  // D m, Do m, P1 Pa, P2 Pa, k as passed to orifice_expansibility.
  const struct {
    double pipe, bore, p1, p2, kappa, expected;
  } kCases[] = {
      {0.0739, 0.0222, 100000.0, 99000.0, 1.4, 0.9974739057343425},
      {0.1, 0.075, 500000.0, 375000.0, 1.3, 0.8957567249889898},  // p2/p1 0.75, beta 0.75
      {0.1, 0.02, 2000000.0, 1990000.0, 1.31, 0.9986579377599561},
      {0.5, 0.3, 100000.0, 50000.0, 1.1, 0.8131026352745507},  // p2/p1 0.5, outside the limits
      {0.0525, 0.04, 800000.0, 790000.0, 1.667, 0.9959190301364638},
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(testing::Message() << "beta " << k.bore / k.pipe << ", p2/p1 " << k.p2 / k.p1);
    expectRelNear(iso5167Epsilon(k.bore, k.pipe, k.p1, k.p1 - k.p2, k.kappa), k.expected, kRelTol);
  }
}

struct CrossCase {
  const char* name;
  CaseFields fields;
  IsoStatus status;
  std::string_view text;
  double c, epsilon, result, uncertaintyPct;
};

// Computed cases (the method's result in boreIn, massFlowLbHr or maxDiffInWc)
// and the fluids answer of each; a stainless plate in a carbon-steel pipe, at
// 68 deg F unless named.
const CrossCase kCrossCases[] = {
    {"gas bore, 4 in, 150 deg F",
     {kBore, kGas, 4.026f, 1.3295f, 150, 0.3637f, 0.011f, 1.3f, 100, 100, 2290},
     IsoStatus::kOk, "ok",
     0.59911289211549634, 0.99139550662100429, 1.3293380876192429, 0.50712641817270132},
    {"gas flow, 4 in",
     {kFlow, kGas, 4.026f, 1.3295f, 68, 0.3637f, 0.011f, 1.3f, 100, 100, 2287.1f},
     IsoStatus::kOk, "ok",
     0.5991121149405002, 0.9913955478301785, 2287.0769798293395, 0.5071264181727013},
    {"gas differential, 4 in",
     {kDiff, kGas, 4.026f, 1.3295f, 68, 0.3637f, 0.011f, 1.3f, 100, 100.3f, 2290},
     IsoStatus::kOk, "ok",
     0.5991114274607316, 0.9913730448782213, 100.26055673341625, 0.5071633406617707},
    {"water differential, 3 in",
     {kDiff, kLiquid, 3.068f, 1.5f, 68, 52.3f, 1.5f, 0, 20, 120, 40000},
     IsoStatus::kOk, "ok",
     0.6071728426203441, 1.0, 119.87162871919502, 0.5},
    {"water bore, 1.939 in",
     {kBore, kLiquid, 1.939f, 0.8377f, 68, 62, 0.68f, 0, 50, 150, 15000},
     IsoStatus::kOutsideLimits, "outside ISO 5167-2: D < 50 mm",
     0.6064437661756671, 1.0, 0.8377027157679718, 0.7463963322549313},
    {"steam flow, 2.067 in (D < 71.12 mm), 400 deg F",
     {kFlow, kSteam, 2.067f, 1.0f, 400, 0.3538f, 0.015f, 1.3f, 150, 200, 1870},
     IsoStatus::kOk, "ok",
     0.60526742526680699, 0.9875330782906242, 1868.6190793148191, 0.68452363465585864},
    {"viscous oil flow, beta 0.76, ReD 4626",
     {kFlow, kLiquid, 4.026f, 3.06f, 68, 55, 70, 0, 50, 100, 206000},
     IsoStatus::kOutsideLimits, "outside ISO 5167-2: beta > 0.75, ReD < 5000, ReD < 170 beta^2 D",
     0.6757641593521758, 1.0, 206429.91450249776, 1.2670193431728076},
    {"gas differential near the largest flow the bore passes (p2/p1 0.2)",
     {kDiff, kGas, 4.026f, 1.3295f, 68, 0.3637f, 0.011f, 1.3f, 100, 2540, 8700},
     IsoStatus::kOutsideLimits, "outside ISO 5167-2: p2/p1 < 0.75",
     0.5986081384694537, 0.7482422587909666, 2544.587404582854, 2.212958609946122},
    // At dp / p1 0.8 epsilon falls below 0 towards beta 1, so the flow has a
    // maximum (near beta 0.85): the answer is the bore below it.
    {"gas bore at dp/p1 0.8, beta 0.81",
     {kBore, kGas, 4.026f, 3.25f, 68, 0.3637f, 0.011f, 1.3f, 100, 2540, 50000},
     IsoStatus::kOutsideLimits, "outside ISO 5167-2: beta > 0.75, p2/p1 < 0.75",
     0.5925724671390962, 0.5546657230266229, 3.250916334247823, 2.31220225066035},
    // 51500 lb/hr is just below that maximum (about 51502 lb/hr near beta 0.8528).
    {"gas bore at dp/p1 0.8, just below the largest flow",
     {kBore, kGas, 4.026f, 3.4f, 68, 0.3637f, 0.011f, 1.3f, 100, 2540, 51500},
     IsoStatus::kOutsideLimits, "outside ISO 5167-2: beta > 0.75, p2/p1 < 0.75",
     0.5843050212007467, 0.4741363748555111, 3.426650811867226, 2.3398079834798797},
    {"water bore, beta 0.97",
     {kBore, kLiquid, 4.026f, 3.9f, 68, 62.3f, 1, 0, 50, 100, 1e6f},
     IsoStatus::kOutsideLimits, "outside ISO 5167-2: beta > 0.75",
     0.741991465367506, 1.0, 3.916877467694899, 1.1218168657543355},
    {"gas bore below 12.5 mm",
     {kBore, kGas, 4.026f, 0.3f, 68, 0.3637f, 0.011f, 1.3f, 100, 100, 100},
     IsoStatus::kOutsideLimits, "outside ISO 5167-2: d < 12.5 mm, beta < 0.1",
     0.5976803497220388, 0.991472560237133, 0.27915603957788915, 0.6363264654541735},
};

TEST(Iso5167CrossCheck, ComputedCasesMatchTheFluidsSolves) {
  for (const CrossCase& k : kCrossCases) {
    SCOPED_TRACE(k.name);
    const IsoSolution check = crossCheckIso5167(makeCase(k.fields));
    EXPECT_EQ(check.status, k.status);
    EXPECT_EQ(check.statusText, k.text);
    ASSERT_TRUE(check.answer.has_value());
    const IsoAnswer& v = *check.answer;
    expectRelNear(v.dischargeC, k.c, kSolveRelTol);
    expectRelNear(v.epsilon, k.epsilon, kSolveRelTol);
    expectRelNear(v.result, k.result, kSolveRelTol);
    EXPECT_NEAR(v.uncertaintyPct, k.uncertaintyPct, 1e-10);
  }
}

// The ISO answer and the flow deviation of each computed case against fluids:
// the case's float fields taken to SI as crossCheckIso5167 documents, the
// diameters taken to the flowing temperature, then fluids' own equations
// solved for the answer and for the flow through the case's bore at the case's
// differential.
TEST(Iso5167CrossCheck, AnswersAndFlowDeviationsMatchFluids) {
  SKIP_WITHOUT_FLUIDS();
  std::vector<std::string> queries;
  for (const CrossCase& k : kCrossCases) {
    const CaseFields& f = k.fields;
    const double t = static_cast<double>(f.temperatureF);
    const double pipe = static_cast<double>(f.pipeIdIn) * 0.0254 * (1 + 6.20e-6 * (t - 68));
    const double bore = static_cast<double>(f.boreIn) * 0.0254 * (1 + 9.25e-6 * (t - 68));
    const bool liquid = f.fluidType == kLiquid;
    const std::string fluid = queryNumber(static_cast<double>(f.densityLbFt3) * si::kKgM3PerLbFt3) + " " +
                              queryNumber(static_cast<double>(f.viscosityCp) * 0.001) + " " +
                              queryNumber(liquid ? 0.0 : static_cast<double>(f.heatRatio)) + " " +
                              queryNumber((static_cast<double>(f.pressurePsig) + 14.696) * si::kPaPerPsi);
    const std::string dp = queryNumber(static_cast<double>(f.maxDiffInWc) * si::kPaPerInWc);
    const std::string qm = queryNumber(static_cast<double>(f.massFlowLbHr) * si::kKgSPerLbHr);
    const std::string flow = "flow flange " + queryNumber(pipe) + " " + queryNumber(bore) + " " + fluid + " " + dp;
    queries.push_back(flow);
    if (f.option == kBore) queries.push_back("bore flange " + queryNumber(pipe) + " " + fluid + " " + dp + " " + qm);
    if (f.option == kFlow) queries.push_back(flow);
    if (f.option == kDiff) {
      queries.push_back("diff flange " + queryNumber(pipe) + " " + queryNumber(bore) + " " + fluid + " " + qm);
    }
  }
  const std::vector<std::string> answers = askFluids(queries);
  std::size_t i = 0;
  for (const CrossCase& k : kCrossCases) {
    SCOPED_TRACE(k.name);
    const CaseFields& f = k.fields;
    const double caseFlow = fluidsNumber(answers, i, queries[i]);
    const double answer = fluidsNumber(answers, i + 1, queries[i + 1]);
    i += 2;
    const IsoSolution check = crossCheckIso5167(makeCase(f));
    ASSERT_TRUE(check.answer.has_value()) << check.statusText;
    const IsoAnswer& v = *check.answer;
    const double qm = static_cast<double>(f.massFlowLbHr) * si::kKgSPerLbHr;
    EXPECT_NEAR(v.flowDeviationPct, (caseFlow / qm - 1) * 100, 1e-7);
    const double t = static_cast<double>(f.temperatureF);
    const double expected = f.option == kBore   ? answer / (0.0254 * (1 + 9.25e-6 * (t - 68)))
                            : f.option == kFlow ? answer / si::kKgSPerLbHr
                                                : answer / si::kPaPerInWc;
    expectRelNear(v.result, expected, 1e-9);
  }
}

// The deviation is of the flow for every option: a bore 1 % small passes
// about 2 / (1 - beta^4) % less, a differential 1 % high about 0.5 % more.
TEST(Iso5167CrossCheck, TheDeviationIsInFlowTermsForEveryOption) {
  SizingCase exact = makeCase(kGasCase);
  exact.option = kFlow;
  const IsoSolution flow = crossCheckIso5167(exact);
  ASSERT_TRUE(flow.answer.has_value());
  exact.massFlowLbHr = static_cast<float>(flow.answer->result);

  SizingCase smallBore = exact;
  smallBore.option = kBore;
  smallBore.boreIn = exact.boreIn * 0.99f;
  const IsoSolution bore = crossCheckIso5167(smallBore);
  ASSERT_TRUE(bore.answer.has_value());
  const double beta4 = std::pow(bore.answer->beta, 4);
  EXPECT_NEAR(bore.answer->flowDeviationPct, -2.0 / (1 - beta4), 0.05);
  expectRelNear(bore.answer->result, exact.boreIn, 2e-7);

  SizingCase highDiff = exact;
  highDiff.option = kDiff;
  highDiff.maxDiffInWc = exact.maxDiffInWc * 1.01f;
  const IsoSolution diff = crossCheckIso5167(highDiff);
  ASSERT_TRUE(diff.answer.has_value());
  EXPECT_NEAR(diff.answer->flowDeviationPct, 0.5, 0.05);
}

// Both diameters go to the flowing temperature by their own material: a
// stainless plate in a stainless pipe keeps beta; in carbon steel the pipe
// grows less.
TEST(Iso5167CrossCheck, BoreAndPipeExpandByTheirMaterials) {
  SizingCase c = makeCase(kWaterCase);
  c.temperatureF = 568;  // 500 deg F above 68
  const IsoSolution carbon = crossCheckIso5167(c);
  const IsoSolution stainless = crossCheckIso5167(c, {IsoMaterial::kStainless, {}, std::nullopt});
  c.plateMaterial = PlateMaterial::kMonel;
  const IsoSolution monel = crossCheckIso5167(c);
  ASSERT_TRUE(carbon.answer && stainless.answer && monel.answer);
  const double pipe68 = static_cast<double>(c.pipeIdIn) * 0.0254, bore68 = static_cast<double>(c.boreIn) * 0.0254;
  expectRelNear(carbon.answer->pipeIdM, pipe68 * (1 + 6.20e-6 * 500), 1e-14);
  expectRelNear(stainless.answer->pipeIdM, pipe68 * (1 + 9.25e-6 * 500), 1e-14);
  expectRelNear(carbon.answer->boreM, bore68 * (1 + 9.25e-6 * 500), 1e-14);
  expectRelNear(monel.answer->boreM, bore68 * (1 + 7.95e-6 * 500), 1e-14);
  expectRelNear(stainless.answer->beta, bore68 / pipe68, 1e-14);
  // The plate is sized at the pipe I.D. as given.
  expectRelNear(carbon.answer->sheet.thickness.orificeMaxM, 0.02 * pipe68, 1e-14);
}

// A flange-tap row gets the data sheet's quantities too.
TEST(Iso5167CrossCheck, FlangeTapRowsGetTheDataSheet) {
  SizingCase c = makeCase(kGasCase);
  const IsoSolution check = crossCheckIso5167(
      c, {IsoMaterial::kCarbonSteel, {0, 0.05, 0.25, 0}, UpstreamFitting::kBend90});
  ASSERT_TRUE(check.answer.has_value());
  const IsoAnswer& v = *check.answer;
  expectRelNear(v.sheet.pressureLossPa, iso5167PressureLossPa(v.beta, v.dischargeC, v.maxDiffPa), 1e-15);
  expectRelNear(v.sheet.combinedUncertaintyPct,
                iso5167CombinedUncertaintyPct(v.cUncertaintyPct, v.epsilonUncertaintyPct, v.beta, {0, 0.05, 0.25, 0}),
                1e-15);
  EXPECT_EQ(v.sheet.uncertaintyBasis, "C, epsilon, bore, diff");
  EXPECT_EQ(v.sheet.straightLengths, iso5167StraightLengths(UpstreamFitting::kBend90, v.beta));
  expectRelNear(v.sheet.thickness.plateMaxM, 0.05 * static_cast<double>(c.pipeIdIn) * 0.0254, 1e-14);
  EXPECT_EQ(crossCheckIso5167(c).answer->sheet.uncertaintyBasis, "C, epsilon");
}

TEST(Iso5167CrossCheck, WarningOnlyWhenTheFlowDeviationIsBeyondTheUncertainty) {
  IsoSolution check;
  check.status = IsoStatus::kOk;
  check.answer = IsoAnswer{};
  check.answer->uncertaintyPct = 1.16;
  const struct {
    double deviationPct;
    const char* warning;
  } kCases[] = {
      {-2.35, "iso: FLOW DEVIATION -2.35 % IS BEYOND THE UNCERTAINTY 1.16 %"},
      {1.2, "iso: FLOW DEVIATION +1.20 % IS BEYOND THE UNCERTAINTY 1.16 %"},
      {1.16, ""},
      {-1.15, ""},
      {0, ""},
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.deviationPct);
    check.answer->flowDeviationPct = k.deviationPct;
    EXPECT_EQ(isoFlowDeviationWarning(check), k.warning);
  }
  EXPECT_EQ(isoFlowDeviationWarning(IsoSolution{}), "");
}

// Bore to flow to bore, and the differential from the bore and that flow, for
// a gas and a liquid. The flow passes through the float massFlowLbHr on the
// way (a relative 6e-8), so the bore and the differential come back to 2e-7.
TEST(Iso5167CrossCheck, TheThreeSolvesRunBackwards) {
  for (const CaseFields& start : {kGasCase, kWaterCase}) {
    SCOPED_TRACE(start.fluidType);
    SizingCase c = makeCase(start);
    c.option = kFlow;
    const IsoSolution flow = crossCheckIso5167(c);
    ASSERT_TRUE(flow.answer.has_value()) << flow.statusText;
    c.massFlowLbHr = static_cast<float>(flow.answer->result);

    c.option = kBore;
    const IsoSolution bore = crossCheckIso5167(c);
    ASSERT_TRUE(bore.answer.has_value()) << bore.statusText;
    expectRelNear(bore.answer->result, start.boreIn, 2e-7);
    EXPECT_NEAR(bore.answer->flowDeviationPct, 0, 2e-5);

    c.option = kDiff;
    const IsoSolution diff = crossCheckIso5167(c);
    ASSERT_TRUE(diff.answer.has_value()) << diff.statusText;
    expectRelNear(diff.answer->result, start.maxDiffInWc, 2e-7);
    EXPECT_NEAR(diff.answer->flowDeviationPct, 0, 2e-5);
  }
}

// The uncertainty of C on each branch of 5.3.3.1 and on each boundary,
// worked by hand from the clause.
TEST(Iso5167Equations, UncertaintyOfCFollowsItsBranches) {
  const struct {
    const char* name;
    double beta, pipe, reD, expected;
  } kCases[] = {
      {"below 0.1: the first line extended", 0.05, 0.1, 1e5, 0.65},
      {"beta 0.1", 0.1, 0.1, 1e5, 0.6},
      {"beta 0.15", 0.15, 0.1, 1e5, 0.55},
      {"beta 0.2: the middle line", 0.2, 0.1, 1e5, 0.5},
      {"beta 0.22", 0.22, 0.1, 1e5, 0.5},
      {"beta 0.6: the middle line", 0.6, 0.1, 1e5, 0.5},
      {"beta 0.7", 0.7, 0.1, 1e5, 0.6669},
      {"beta 0.75", 0.75, 0.1, 1e5, 0.75025},
      {"above 0.75: the last line extended", 0.8, 0.1, 1e5, 0.8336},
      {"D 50.8 mm adds 0.9 x 0.35 x 0.8", 0.4, 0.0508, 1e5, 0.752},
      {"beta above 0.5, ReD below 10000 adds 0.5", 0.55, 0.1, 9999, 1.0},
      {"ReD 10000 adds nothing", 0.55, 0.1, 10000, 0.5},
      {"beta 0.5 adds nothing", 0.5, 0.1, 9000, 0.5},
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.name);
    expectRelNear(iso5167CUncertaintyPct(k.beta, k.pipe, k.reD), k.expected, kRelTol);
  }
}

IsoLimits limitsOf(std::initializer_list<IsoLimit> broken) {
  IsoLimits set;
  for (IsoLimit limit : broken) set.set(static_cast<std::size_t>(limit));
  return set;
}

// Each limit of 5.3.1 a relative 1e-9 inside and outside, the other values well inside.
TEST(Iso5167Limits, EachLimitJustInsideAndJustOutside) {
  constexpr double kIn = 1e-9;
  const struct {
    const char* name;
    double bore, pipe, reD;
    std::optional<double> p2OverP1;
    IsoLimits expected;
  } kCases[] = {
      {"all inside", 0.05, 0.1, 1e5, 0.9, {}},
      {"d 12.5 mm inside", 0.0125 * (1 + kIn), 0.1, 1e5, 0.9, {}},
      {"d 12.5 mm outside", 0.0125 * (1 - kIn), 0.1, 1e5, 0.9, limitsOf({IsoLimit::kBoreBelow})},
      {"D 50 mm inside", 0.025, 0.05 * (1 + kIn), 1e5, 0.9, {}},
      {"D 50 mm outside", 0.025, 0.05 * (1 - kIn), 1e5, 0.9, limitsOf({IsoLimit::kPipeBelow})},
      {"D 1000 mm inside", 0.5, 1.0 * (1 - kIn), 1e5, 0.9, {}},
      {"D 1000 mm outside", 0.5, 1.0 * (1 + kIn), 1e5, 0.9, limitsOf({IsoLimit::kPipeAbove})},
      {"beta 0.1 inside", 0.02 * (1 + kIn), 0.2, 1e5, 0.9, {}},
      {"beta 0.1 outside", 0.02 * (1 - kIn), 0.2, 1e5, 0.9, limitsOf({IsoLimit::kBetaBelow})},
      {"beta 0.75 inside", 0.075 * (1 - kIn), 0.1, 1e5, 0.9, {}},
      {"beta 0.75 outside", 0.075 * (1 + kIn), 0.1, 1e5, 0.9, limitsOf({IsoLimit::kBetaAbove})},
      {"ReD 5000 inside", 0.03, 0.1, 5000 * (1 + kIn), 0.9, {}},
      {"ReD 5000 outside", 0.03, 0.1, 5000 * (1 - kIn), 0.9, limitsOf({IsoLimit::kReynoldsBelow})},
      // 170 x 0.75^2 x 1000 = 95625.
      {"ReD 170 beta^2 D inside", 0.75, 1.0, 95625 * (1 + kIn), 0.9, {}},
      {"ReD 170 beta^2 D outside", 0.75, 1.0, 95625 * (1 - kIn), 0.9, limitsOf({IsoLimit::kReynoldsBelowBeta})},
      {"p2/p1 0.75 inside", 0.05, 0.1, 1e5, 0.75 * (1 + kIn), {}},
      {"p2/p1 0.75 outside", 0.05, 0.1, 1e5, 0.75 * (1 - kIn), limitsOf({IsoLimit::kPressureRatioBelow})},
      {"liquid: no pressure ratio", 0.05, 0.1, 1e5, std::nullopt, {}},
      // Values exactly on a limit keep it (each quotient and product here is exact).
      {"d on 12.5 mm", 0.0125, 0.1, 1e5, 0.9, {}},
      {"D on 50 mm", 0.025, 0.05, 1e5, 0.9, {}},
      {"D on 1000 mm", 0.5, 1.0, 1e5, 0.9, {}},
      {"beta on 0.1", 0.025, 0.25, 1e5, 0.9, {}},
      {"beta on 0.75 and ReD on 170 beta^2 D", 0.75, 1.0, 95625, 0.9, {}},
      {"ReD on 5000", 0.03, 0.1, 5000, 0.9, {}},
      {"p2/p1 on 0.75", 0.05, 0.1, 1e5, 0.75, {}},
      // On a limit but for the rounding of a conversion: a 1-inch bore in a
      // 10-inch pipe, 0.0254 / 0.254 = 0.09999999999999999.
      {"beta 0.1 of a 1-inch bore in a 10-inch pipe", 0.0254, 0.254, 1e5, 0.9, {}},
      {"beta 0.75 of a 3-inch bore in a 4-inch pipe", 3 * 0.0254, 4 * 0.0254, 1e6, 0.9, {}},
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(iso5167Limits(k.bore, k.pipe, k.reD, k.p2OverP1), k.expected);
  }
}

TEST(Iso5167Limits, TextsNameEveryBrokenLimitInOrder) {
  IsoLimits all;
  all.set();
  EXPECT_EQ(isoLimitsText(all),
            "d < 12.5 mm, D < 50 mm, D > 1000 mm, beta < 0.1, beta > 0.75, ReD < 5000, ReD < 170 beta^2 D, "
            "ReD < 16000 beta^2, p2/p1 < 0.75");
  EXPECT_EQ(isoLimitsText(all, "; "),
            "d < 12.5 mm; D < 50 mm; D > 1000 mm; beta < 0.1; beta > 0.75; ReD < 5000; ReD < 170 beta^2 D; "
            "ReD < 16000 beta^2; p2/p1 < 0.75");
  EXPECT_EQ(isoLimitsText({}), "");
  EXPECT_EQ(isoLimitText(IsoLimit::kReynoldsBelowBeta), "ReD < 170 beta^2 D");
  EXPECT_TRUE(isBroken(limitsOf({IsoLimit::kPipeAbove}), IsoLimit::kPipeAbove));
  EXPECT_FALSE(isBroken(limitsOf({IsoLimit::kPipeAbove}), IsoLimit::kPipeBelow));
}

// A liquid has epsilon 1 and no uncertainty of epsilon, and its heat ratio is
// not read (here 0).
TEST(Iso5167CrossCheck, LiquidHasNoExpansibility) {
  for (int option : {kBore, kFlow, kDiff}) {
    SCOPED_TRACE(option);
    SizingCase c = makeCase(kWaterCase);
    c.option = option;
    c.heatRatio = 0;
    const IsoSolution check = crossCheckIso5167(c);
    ASSERT_TRUE(check.answer.has_value()) << check.statusText;
    EXPECT_EQ(check.answer->epsilon, 1.0);
    EXPECT_EQ(check.answer->epsilonUncertaintyPct, 0.0);
    EXPECT_EQ(check.answer->uncertaintyPct, check.answer->cUncertaintyPct);
    EXPECT_FALSE(isBroken(check.brokenLimits, IsoLimit::kPressureRatioBelow));
  }
}

TEST(Iso5167CrossCheck, PipeTapsAreNotCovered) {
  for (int option : {kBore, kFlow, kDiff}) {
    SCOPED_TRACE(option);
    SizingCase c = makeCase(kGasCase);
    c.option = option;
    c.tapLocation = TapLocation::kPipeTaps;
    const IsoSolution check = crossCheckIso5167(c);
    EXPECT_EQ(check.status, IsoStatus::kNotCovered);
    EXPECT_EQ(check.statusText, "not covered: pipe taps");
    EXPECT_FALSE(check.answer.has_value());
    EXPECT_TRUE(check.brokenLimits.none());
  }
}

TEST(Iso5167CrossCheck, InputsTheEquationsCannotTakeGiveAStatusAndNoValues) {
  const struct {
    const char* name;
    CaseFields fields;
    void (*change)(SizingCase&);
    IsoStatus status;
    std::string_view text;
  } kCases[] = {
      {"zero density", kGasCase, [](SizingCase& c) { c.densityLbFt3 = 0; }, IsoStatus::kNotComputable,
       "not computable: rho1 <= 0"},
      {"infinite density", kGasCase, [](SizingCase& c) { c.densityLbFt3 = std::numeric_limits<float>::infinity(); },
       IsoStatus::kNotComputable, "not computable: rho1 not finite"},
      {"negative viscosity", kWaterCase, [](SizingCase& c) { c.viscosityCp = -1; }, IsoStatus::kNotComputable,
       "not computable: mu <= 0"},
      {"no pipe", kGasCase, [](SizingCase& c) { c.pipeIdIn = 0; }, IsoStatus::kNotComputable,
       "not computable: D <= 0"},
      {"NaN pipe", kWaterCase, [](SizingCase& c) { c.pipeIdIn = std::numeric_limits<float>::quiet_NaN(); }, IsoStatus::kNotComputable,
       "not computable: D not finite"},
      {"no plate material", kWaterCase, [](SizingCase& c) { c.plateMaterial.clear(); }, IsoStatus::kNotComputable,
       "not computable: plate material"},
      {"temperature not finite", kWaterCase,
       [](SizingCase& c) { c.temperatureF = std::numeric_limits<float>::infinity(); }, IsoStatus::kNotComputable,
       "not computable: T not finite"},
      {"no bore for the flow", kWaterCase, [](SizingCase& c) { c.boreIn = 0; }, IsoStatus::kNotComputable,
       "not computable: d <= 0"},
      {"bore as large as the pipe", kWaterCase, [](SizingCase& c) { c.boreIn = c.pipeIdIn; },
       IsoStatus::kNotComputable, "not computable: d >= D"},
      {"no differential for the flow", kWaterCase, [](SizingCase& c) { c.maxDiffInWc = 0; },
       IsoStatus::kNotComputable, "not computable: dp <= 0"},
      {"no flow for the bore", kGasCase, [](SizingCase& c) { c.massFlowLbHr = 0; }, IsoStatus::kNotComputable,
       "not computable: qm <= 0"},
      {"gas without heat ratio", kGasCase, [](SizingCase& c) { c.heatRatio = 0; }, IsoStatus::kNotComputable,
       "not computable: kappa <= 0"},
      {"gas at vacuum", kGasCase, [](SizingCase& c) { c.pressurePsig = -14.696f; }, IsoStatus::kNotComputable,
       "not computable: p1 <= 0"},
      // 114.696 psia is 3177 in W.C.
      {"gas differential above the pressure", kGasCase, [](SizingCase& c) { c.maxDiffInWc = 3200; },
       IsoStatus::kNotComputable, "not computable: p2 <= 0"},
      {"method's bore not finite", kGasCase, [](SizingCase& c) { c.boreIn = std::numeric_limits<float>::quiet_NaN(); }, IsoStatus::kNotComputable,
       "not computable: case result not finite"},
      {"option 0", kGasCase, [](SizingCase& c) { c.option = 0; }, IsoStatus::kNotComputable,
       "not computable: option not 1, 2 or 3"},
      {"no tap location", kGasCase, [](SizingCase& c) { c.tapLocation.clear(); }, IsoStatus::kNotComputable,
       "not computable: tap location"},
      // At dp / p1 0.8 epsilon falls below 0 towards beta 1: the flow through
      // the 4-inch line peaks near 51500 lb/hr.
      {"gas flow no bore passes", kGasCase,
       [](SizingCase& c) {
         c.maxDiffInWc = 2540;
         c.massFlowLbHr = 60000;
       },
       IsoStatus::kNoSolution, "no ISO solution: flow not reached for d < D"},
      // The 1.3295-inch bore passes at most about 8723 lb/hr, at p2/p1 near 0.15.
      {"gas flow the bore cannot pass", kGasCase,
       [](SizingCase& c) {
         c.option = kDiff;
         c.massFlowLbHr = 8750;
       },
       IsoStatus::kNoSolution, "no ISO solution: flow not reached for p2 > 0"},
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.name);
    SizingCase c = makeCase(k.fields);
    k.change(c);
    const IsoSolution check = crossCheckIso5167(c);
    EXPECT_EQ(check.status, k.status);
    EXPECT_EQ(check.statusText, k.text);
    EXPECT_FALSE(check.answer.has_value());
  }
}

// Valid inputs at the ends of what a float holds: an answer, if any, is finite.
TEST(Iso5167CrossCheck, ExtremeInputsNeverGiveNaNOrInfinity) {
  void (*const kExtremes[])(SizingCase&) = {
      [](SizingCase& c) { c.viscosityCp = 1e-38f; },
      [](SizingCase& c) { c.viscosityCp = 3e38f; },
      [](SizingCase& c) { c.densityLbFt3 = 1e-38f; },
      [](SizingCase& c) { c.densityLbFt3 = 3e38f; },
      [](SizingCase& c) { c.massFlowLbHr = 1e-38f; },
      [](SizingCase& c) { c.massFlowLbHr = 3e38f; },
      [](SizingCase& c) { c.maxDiffInWc = 1e-38f; },
      [](SizingCase& c) { c.pipeIdIn = 3e38f; },
      [](SizingCase& c) { c.boreIn = 1e-38f; },
      [](SizingCase& c) { c.heatRatio = 1e-3f; },
      [](SizingCase& c) { c.heatRatio = 3e38f; },
      [](SizingCase& c) { c.pressurePsig = 3e38f; },
  };
  int run = 0;
  for (const CaseFields& start : {kGasCase, kWaterCase}) {
    for (auto* extreme : kExtremes) {
      ++run;
      for (int option : {kBore, kFlow, kDiff}) {
        SCOPED_TRACE(testing::Message() << start.fluidType << " extreme " << run << " option " << option);
        SizingCase c = makeCase(start);
        c.option = option;
        extreme(c);
        const IsoSolution check = crossCheckIso5167(c);
        EXPECT_FALSE(check.statusText.empty());
        EXPECT_EQ(check.answer.has_value(),
                  check.status == IsoStatus::kOk || check.status == IsoStatus::kOutsideLimits);
        if (!check.answer) continue;
        const IsoAnswer& v = *check.answer;
        for (double x : {v.dischargeC, v.epsilon, v.result, v.flowDeviationPct, v.uncertaintyPct, v.cUncertaintyPct,
                         v.epsilonUncertaintyPct, v.boreM, v.pipeIdM, v.beta, v.reynoldsD, v.maxDiffPa, v.massFlowKgS,
                         v.sheet.pressureLossPa, v.sheet.combinedUncertaintyPct}) {
          EXPECT_TRUE(std::isfinite(x)) << check.statusText;
        }
      }
    }
  }
}

}  // namespace
}  // namespace orifice::test
