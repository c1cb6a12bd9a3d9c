// Sizing by ISO 5167-2:2003: the worked value of each equation, the published
// example of ISO 5167-1:2022 Annex E, C of each tap kind and the three solves
// against python3-fluids (tests/calc/iso5167_reference.py, run where
// /usr/bin/python3 imports fluids), the solves run backwards, the limits of
// each tap kind, the data sheet's quantities and the inputs refused.
#include "calc/iso5167_method.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "calc/fluids_reference.h"
#include "calc/iso5167_sheet.h"

namespace orifice::test {
namespace {

// Each test fills an IsoCase in SI units, mostly from gasCase or waterCase with a few fields
// changed, and checks the status and answer of solveIso5167, or calls one of the sheet functions
// directly. Comparisons with python3-fluids collect query lines and the program's own results in
// two parallel vectors, ask the script once for the whole batch and pair the answers by index.
// Tolerances here scale with the expected value, so an expected 0 would demand an exact match.
void expectRelNear(double got, double expected, double relTol) {
  EXPECT_NEAR(got, expected, std::fabs(expected) * relTol) << "relative " << (got - expected) / expected;
}

constexpr double kAt68FK = 293.15;  // 68 deg F: the diameters as given apply
constexpr int kBore = CalcOption::kBoreSize;
constexpr int kFlow = CalcOption::kMaxFlow;
constexpr int kDiff = CalcOption::kDiffPressure;

// Natural gas in a 4-inch line with flange taps, at 68 deg F.
IsoCase gasCase(int option) {
  // Bore, flow and differential are all filled in whatever the option, so a test can switch the
  // option without leaving a needed input empty. The values stay inside the limits: beta is 0.05 /
  // 0.1022604 = 0.489 and p2/p1 is 1 - 25000 / 8e5 = 0.969.
  IsoCase c;
  c.option = option;
  c.taps = IsoTaps::kFlange;
  c.pipeIdM68 = 0.1022604;
  c.boreM68 = 0.05;
  c.temperatureK = kAt68FK;
  c.pressurePa = 8e5;
  c.maxDiffPa = 25000;
  c.densityKgM3 = 6.0;
  c.viscosityPaS = 1.1e-5;
  c.heatRatio = 1.3;
  c.maxMassFlowKgS = 0.9;
  return c;
}

IsoCase waterCase(int option) {
  // Pipe, bore, taps, temperature and differential come from the gas case, so a change there moves
  // the water tests too. The heat ratio of 0, refused for a gas, must be accepted for a liquid.
  IsoCase c = gasCase(option);
  c.liquid = true;
  c.heatRatio = 0;
  c.pressurePa = 5e5;
  c.densityKgM3 = 998.2;
  c.viscosityPaS = 1.0e-3;
  c.maxMassFlowKgS = 12.0;
  return c;
}

TEST(Iso5167Sheet, WorkedValuesOfTheHeaders) {
  // The first combined uncertainty, at beta 0.6, traces as beta^4 = 0.1296, pipe term 0.2978 * 0.2
  // = 0.0596, bore term 2.2978 * 0.05 = 0.1149, and half of 0.4 and of 0.3. The squares with those
  // of 0.5 and 0.1 sum to 0.3392, whose root is 0.5824. Stainless at 250 F is 1 + 9.25e-6 * 182.
  const struct {
    const char* name;
    double got, expected;
  } kWorked[] = {
      {"C corner taps", iso5167CForTaps(IsoTaps::kCorner, 0.0222, 0.07391, 111741.99838972857), 0.6000369582715808},
      {"C D and D/2 taps", iso5167CForTaps(IsoTaps::kDAndDOver2, 0.0222, 0.07391, 111741.99838972857),
       0.5988502791013337},
      {"C flange taps", iso5167CForTaps(IsoTaps::kFlange, 0.0222, 0.07391, 111741.99838972857), 0.5990326277163659},
      {"expansion of stainless at 250 F", isoExpansionFactor(IsoMaterial::kStainless, 250), 1.0016835},
      {"expansion of carbon steel at 68 F", isoExpansionFactor(IsoMaterial::kCarbonSteel, 68), 1.0},
      {"expansion of Monel at -32 F", isoExpansionFactor(IsoMaterial::kMonel, -32), 1.0 - 7.95e-4},
      {"pressure loss", iso5167PressureLossPa(0.5, 0.6, 25000), 18361.63282309383},
      {"combined uncertainty",
       iso5167CombinedUncertaintyPct(0.5, 0.1, 0.6, {0.2, 0.05, 0.4, 0.3}), 0.5824490518302362},
      {"combined uncertainty of C and epsilon alone", iso5167CombinedUncertaintyPct(0.5, 0.12, 0.6, {}),
       0.5141984052872977},
  };
  for (const auto& w : kWorked) {
    SCOPED_TRACE(w.name);
    expectRelNear(w.got, w.expected, 1e-13);
  }
  // For D = 0.1023 m the edge of the orifice may be 0.005 D to 0.02 D thick and the plate up to
  // 0.05 D.
  const PlateThickness plate = iso5167PlateThickness(0.1023);
  expectRelNear(plate.orificeMinM, 0.0005115, 1e-13);
  expectRelNear(plate.orificeMaxM, 0.002046, 1e-13);
  expectRelNear(plate.plateMaxM, 0.005115, 1e-13);
  // A bevel is needed when the plate is thicker than the orifice edge; the equal thicknesses of
  // the next line pin that the comparison is strict.
  EXPECT_TRUE(iso5167BevelNeeded(plate.plateMaxM, plate.orificeMaxM));
  EXPECT_FALSE(iso5167BevelNeeded(0.001, 0.001));
}

// The pressure loss of 5.4 at its ends: no loss without a plate's
// constriction (beta -> 1 with C = 1 gives 0), the whole differential as beta -> 0.
TEST(Iso5167Sheet, PressureLossAtItsEnds) {
  EXPECT_NEAR(iso5167PressureLossPa(0.0, 0.6, 1000), 1000, 1e-12);
  // With C = 1 the loss is (1 - beta^2) / (1 + beta^2) of dp, 0 at beta 1.
  expectRelNear(iso5167PressureLossPa(0.99, 1.0, 1000), (1 - 0.9801) / 1.9801 * 1000, 1e-12);
  // A larger beta loses less of the differential.
  EXPECT_GT(iso5167PressureLossPa(0.3, 0.6, 1000), iso5167PressureLossPa(0.7, 0.6, 1000));
}

TEST(Iso5167Sheet, UncertaintyBasisNamesTheGivenInputsInOrder) {
  // The four numbers are the uncertainties of pipe, bore, differential and density in that order;
  // 0 means not given and leaves the name out. C and epsilon are named even when nothing is given.
  const struct {
    IsoInputUncertainties inputs;
    const char* basis;
  } kCases[] = {
      {{}, "C, epsilon"},
      {{0, 0, 0.1, 0.2}, "C, epsilon, diff, density"},
      {{0.1, 0.1, 0.1, 0.1}, "C, epsilon, pipe, bore, diff, density"},
      {{0, 0.05, 0, 0}, "C, epsilon, bore"},
      {{0.3, 0, 0, 0.2}, "C, epsilon, pipe, density"},
  };
  for (const auto& k : kCases) EXPECT_EQ(iso5167UncertaintyBasis(k.inputs), k.basis);
}

// The bore's uncertainty weighs 2 / (1 - beta^4) and the pipe's 2 beta^4 / (1 - beta^4):
// at beta 0.75, 0.1 % on d alone is 0.2927 %, on D alone 0.0927 %.
TEST(Iso5167Sheet, CombinedUncertaintyWeighsEachInputAsEquationGives) {
  const double beta4 = std::pow(0.75, 4);
  expectRelNear(iso5167CombinedUncertaintyPct(0, 0, 0.75, {0, 0.1, 0, 0}), 0.2 / (1 - beta4), 1e-14);
  expectRelNear(iso5167CombinedUncertaintyPct(0, 0, 0.75, {0.1, 0, 0, 0}), 0.2 * beta4 / (1 - beta4), 1e-14);
  // Flow goes with the square root of differential and of density, so each counts half: 0.4 % on
  // either alone gives 0.2 %, whatever beta is.
  expectRelNear(iso5167CombinedUncertaintyPct(0, 0, 0.5, {0, 0, 0.4, 0}), 0.2, 1e-14);
  expectRelNear(iso5167CombinedUncertaintyPct(0, 0, 0.5, {0, 0, 0, 0.4}), 0.2, 1e-14);
}

TEST(Iso5167Sheet, FittingsAreFoundByTheirTextsIgnoringCaseAndBlanks) {
  // Blanks are dropped only at the ends. A missing or doubled blank inside the text, or a word
  // after it, finds nothing, and so does an empty text.
  const struct {
    const char* text;
    std::optional<UpstreamFitting> fitting;
  } kCases[] = {
      {"90 BEND", UpstreamFitting::kBend90},
      {"  2 bends same plane ", UpstreamFitting::kTwoBendsSamePlane},
      {"2 Bends Perpendicular", UpstreamFitting::kTwoBendsPerpendicular},
      {"\tTEE", UpstreamFitting::kTee},
      {"reducer", UpstreamFitting::kReducer},
      {"EXPANDER", UpstreamFitting::kExpander},
      {"FULL BORE VALVE", UpstreamFitting::kFullBoreValve},
      {"ABRUPT REDUCTION", UpstreamFitting::kAbruptReduction},
      {"THERMOWELL", UpstreamFitting::kThermowell},
      {"", std::nullopt},
      {"90BEND", std::nullopt},
      {"2 BENDS  SAME PLANE", std::nullopt},
      {"TEE X", std::nullopt},
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.text);
    EXPECT_EQ(upstreamFittingFromText(k.text), k.fitting);
  }
  // Going through the table itself means that a row added later is checked too: its text must lead
  // back to its own fitting and not to an earlier row.
  for (const UpstreamFittingRow& row : kUpstreamFittings) {
    EXPECT_EQ(upstreamFittingFromText(upstreamFittingText(row.fitting)), row.fitting);
  }
}

// Table 3 as the rows of beta 0.20 ... 0.75 give it: the row of the next
// larger beta; none above 0.75.
TEST(Iso5167Sheet, StraightLengthsTakeTheRowOfTheNextLargerBeta) {
  // A beta on a row takes that row and the least bit above it the next: for a 90 degree bend 0.2
  // gives 6 D and 0.2000001 gives 16 D. A nullopt in the half-percent column means that the table
  // gives no shorter length there.
  const struct {
    UpstreamFitting fitting;
    double beta;
    std::optional<double> upstream, halfPct;
    double downstream, downstreamHalf;
  } kCases[] = {
      {UpstreamFitting::kBend90, 0.55, 42, 13, 7, 3.5},  // the header's example
      {UpstreamFitting::kBend90, 0.1, 6, 3, 4, 2},
      {UpstreamFitting::kBend90, 0.2, 6, 3, 4, 2},
      {UpstreamFitting::kBend90, 0.2000001, 16, 3, 6, 3},
      {UpstreamFitting::kTwoBendsSamePlane, 0.4, 10, std::nullopt, 6, 3},
      {UpstreamFitting::kTwoBendsSamePlane, 0.45, 18, 10, 6, 3},
      {UpstreamFitting::kTwoBendsPerpendicular, 0.67, 44, 20, 7, 3.5},
      {UpstreamFitting::kTee, 0.3, 9, 3, 6, 3},
      {UpstreamFitting::kTee, 0.15, 3, std::nullopt, 4, 2},
      {UpstreamFitting::kReducer, 0.5, 8, 5, 6, 3},
      {UpstreamFitting::kExpander, 0.7, 36, 18, 8, 4},
      {UpstreamFitting::kFullBoreValve, 0.61, 18, 9, 7, 3.5},
      {UpstreamFitting::kAbruptReduction, 0.75, 30, 15, 8, 4},
      {UpstreamFitting::kThermowell, 0.6, 5, 3, 7, 3.5},
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(testing::Message() << upstreamFittingText(k.fitting) << " at beta " << k.beta);
    const std::optional<StraightLengths> lengths = iso5167StraightLengths(k.fitting, k.beta);
    // The checks below dereference the result, so a missing row has to end the test here.
    ASSERT_TRUE(lengths.has_value());
    EXPECT_EQ(lengths->upstreamD, *k.upstream);
    // Both sides are optionals, so a length that is expected to be absent must be absent and not
    // 0.
    EXPECT_EQ(lengths->upstreamHalfPctD, k.halfPct);
    EXPECT_EQ(lengths->downstreamD, k.downstream);
    EXPECT_EQ(lengths->downstreamHalfPctD, k.downstreamHalf);
  }
  // Above the last row there is no length to quote, and a NaN beta, which compares false with
  // every row, must not end up on one.
  EXPECT_FALSE(iso5167StraightLengths(UpstreamFitting::kBend90, 0.7500001).has_value());
  EXPECT_FALSE(iso5167StraightLengths(UpstreamFitting::kTee, std::numeric_limits<double>::quiet_NaN()).has_value());
}

TEST(Iso5167Sheet, PlateMayBe3Point2MmThickBetween50And64Mm) {
  // Both ends of the range belong to it. At 50 mm the limit steps up from 2.5 mm to 3.2 mm, while
  // at 64 mm 0.05 D is itself 3.2 mm, so the two rules meet there without a step.
  const struct {
    double pipeM, plateMaxM;
  } kCases[] = {
      {0.0499, 0.05 * 0.0499}, {0.050, 0.0032}, {0.0525, 0.0032}, {0.064, 0.0032}, {0.0641, 0.05 * 0.0641},
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.pipeM);
    expectRelNear(iso5167PlateThickness(k.pipeM).plateMaxM, k.plateMaxM, 1e-14);
  }
}

// ISO 5167-1:2022 Annex E: C to its printed digits, qm within 0.02 % (the
// example's inputs are rounded).
TEST(Iso5167Method, ReproducesTheExampleOfIso5167Part1AnnexE) {
  IsoCase c;
  c.option = kFlow;
  c.taps = IsoTaps::kFlange;
  c.pipeIdM68 = 0.19368;
  c.boreM68 = 0.09684;
  c.temperatureK = kAt68FK;
  c.maxDiffPa = 25760;  // 257.6 mbar
  c.densityKgM3 = 13.93;
  c.viscosityPaS = 1.1145e-5;
  c.heatRatio = 1.308;
  c.pressurePa = 2e6;  // 20 bar
  const IsoSolution s = solveIso5167(c);
  ASSERT_EQ(s.status, IsoStatus::kOk) << s.statusText;
  EXPECT_EQ(s.statusText, "ok");
  // The example prints C to four decimals, so the tolerance is half of the last digit.
  EXPECT_NEAR(s.answer->dischargeC, 0.6026, 0.00005);
  // The solver works in kg/s and the example prints kg/h, hence the factor 3600.
  EXPECT_NEAR(s.answer->massFlowKgS * 3600, 13928.4, 13928.4 * 0.0002);
  expectRelNear(s.answer->boreM, 0.09684, 1e-15);  // no expansion at 68 deg F
}

// These are the words for the tap kinds in the query lines of the reference script. The D and D/2
// kind falls to the default, so a new tap kind needs a case of its own here or it would be asked
// as "D".
std::string tapsWord(IsoTaps taps) {
  switch (taps) {
    case IsoTaps::kCorner: return "corner";
    case IsoTaps::kFlange: return "flange";
    default: return "D";
  }
}

// C of each tap kind over the range of 5.3.1, and epsilon from p2/p1 0.75 to
// 0.99, against fluids' equations.
TEST(Iso5167Method, DischargeCoefficientOfEachTapKindAndExpansibilityMatchFluids) {
  SKIP_WITHOUT_FLUIDS();
  struct Point {
    double pipe, bore, rho, mu, massFlow;
  };
  // The points span beta 0.1 (0.1 / 1.0) to 0.75 (0.0375 / 0.05). The pipes of 50 and 52.5 mm lie
  // below 71.12 mm, where the equation for C has an additional term.
  const Point kPoints[] = {
      {0.07391, 0.0222, 1.165, 1.85e-05, 0.12},  {0.0525, 0.03, 1000, 0.001, 2.0},
      {0.05, 0.0375, 1000, 0.001, 0.19635},       {1.0, 0.1, 1.2, 1.8e-05, 500.0},
      {0.2, 0.12, 998.0, 0.001, 50.0},            {0.3, 0.06, 5.0, 1.2e-05, 40.0},
      {0.15, 0.1, 900.0, 0.02, 20.0},             {0.6, 0.45, 50.0, 1.5e-5, 300.0},
  };
  std::vector<std::string> queries;
  std::vector<double> got;
  for (IsoTaps taps : {IsoTaps::kCorner, IsoTaps::kFlange, IsoTaps::kDAndDOver2}) {
    for (const Point& p : kPoints) {
      queries.push_back("C " + tapsWord(taps) + " " + queryNumber(p.pipe) + " " + queryNumber(p.bore) + " " +
                        queryNumber(p.rho) + " " + queryNumber(p.mu) + " " + queryNumber(p.massFlow));
      // The query carries mass flow and viscosity rather than ReD, so a wrong iso5167ReynoldsD
      // would show up here as a wrong C.
      got.push_back(iso5167CForTaps(taps, p.bore, p.pipe, iso5167ReynoldsD(p.massFlow, p.pipe, p.mu)));
    }
  }
  const struct {
    double pipe, bore, p1, p2OverP1, kappa;
  } kExpansions[] = {
      {0.1, 0.075, 5e5, 0.75, 1.3}, {0.1, 0.01, 2e6, 0.99, 1.4},  {0.3, 0.15, 1e5, 0.9, 1.667},
      {0.05, 0.02, 8e5, 0.8, 1.1},  {0.5, 0.35, 3e6, 0.95, 1.31},
  };
  for (const auto& e : kExpansions) {
    const double p2 = e.p1 * e.p2OverP1;
    queries.push_back("eps " + queryNumber(e.pipe) + " " + queryNumber(e.bore) + " " + queryNumber(e.p1) + " " +
                      queryNumber(p2) + " " + queryNumber(e.kappa));
    // The query takes p2 but iso5167Epsilon takes the differential: 5e5 Pa at a ratio of 0.75 is
    // p2 = 3.75e5 and a differential of 1.25e5.
    got.push_back(iso5167Epsilon(e.bore, e.pipe, e.p1, e.p1 - p2, e.kappa));
  }
  const std::vector<std::string> answers = askFluids(queries);
  // The loop runs over the queries and not the answers, so a script that ends early fails for each
  // missing line instead of shortening the test.
  for (std::size_t i = 0; i < queries.size(); ++i) {
    SCOPED_TRACE(queries[i]);
    expectRelNear(got[i], fluidsNumber(answers, i, queries[i]), 1e-9);
  }
}

// The whole solve of each option, taps and fluid against fluids' equations
// solved by scipy's brentq. Some cases at 250 deg F: fluids is given the
// diameters at the flowing temperature.
TEST(Iso5167Method, SolvesOfEachOptionAndTapKindMatchFluids) {
  SKIP_WITHOUT_FLUIDS();
  std::vector<IsoCase> cases;
  for (IsoTaps taps : {IsoTaps::kCorner, IsoTaps::kFlange, IsoTaps::kDAndDOver2}) {
    for (int option : {kBore, kFlow, kDiff}) {
      for (bool liquid : {false, true}) {
        IsoCase c = liquid ? waterCase(option) : gasCase(option);
        c.taps = taps;
        // Only the flow cases are heated. The others stay at 68 deg F, where the diameters in the
        // line are those given.
        if (option == kFlow) c.temperatureK = 394.2611111111111;  // 250 deg F
        cases.push_back(c);
      }
    }
  }
  // A gas at a large dp / p1, epsilon far below 1, and a small pipe.
  IsoCase strong = gasCase(kDiff);
  strong.pressurePa = 1.5e5;
  strong.maxMassFlowKgS = 0.3;
  cases.push_back(strong);
  // The 52.5 mm pipe brings the small-pipe term of C into a bore solve, where C changes with each
  // trial bore.
  IsoCase small = waterCase(kBore);
  small.pipeIdM68 = 0.0525;
  small.maxMassFlowKgS = 3;
  cases.push_back(small);

  std::vector<std::string> queries;
  std::vector<double> got;
  for (const IsoCase& c : cases) {
    const IsoSolution s = solveIso5167(c);
    // The answer is dereferenced on the next line, so a case without one must end the test.
    ASSERT_TRUE(s.answer.has_value()) << s.statusText;
    const IsoAnswer& a = *s.answer;
    // A liquid is always sent with 0 in the place of kappa, whatever its heatRatio holds.
    const std::string k = queryNumber(c.liquid ? 0.0 : c.heatRatio);
    // The pipe comes from the answer, already expanded to the flowing temperature, and not from
    // the case; otherwise the heated cases would differ by the expansion.
    const std::string common = tapsWord(c.taps) + " " + queryNumber(a.pipeIdM);
    const std::string fluid = queryNumber(c.densityKgM3) + " " + queryNumber(c.viscosityPaS) + " " + k + " " +
                              queryNumber(c.pressurePa);
    if (c.option == kBore) {
      queries.push_back("bore " + common + " " + fluid + " " + queryNumber(c.maxDiffPa) + " " +
                        queryNumber(c.maxMassFlowKgS));
      // The bore in the line is compared, not boreM68, because the query gives the pipe at the
      // flowing temperature too.
      got.push_back(a.boreM);
    } else if (c.option == kFlow) {
      queries.push_back("flow " + common + " " + queryNumber(a.boreM) + " " + fluid + " " + queryNumber(c.maxDiffPa));
      got.push_back(a.massFlowKgS);
    } else {
      queries.push_back("diff " + common + " " + queryNumber(a.boreM) + " " + fluid + " " +
                        queryNumber(c.maxMassFlowKgS));
      got.push_back(a.maxDiffPa);
    }
  }
  const std::vector<std::string> answers = askFluids(queries);
  for (std::size_t i = 0; i < queries.size(); ++i) {
    SCOPED_TRACE(queries[i]);
    expectRelNear(got[i], fluidsNumber(answers, i, queries[i]), 1e-9);
  }
}

// The bore for a flow, then the flow through that bore, then the differential
// of that flow: each comes back to the value started from.
TEST(Iso5167Method, TheThreeSolvesRunBackwards) {
  for (IsoTaps taps : {IsoTaps::kCorner, IsoTaps::kFlange, IsoTaps::kDAndDOver2}) {
    for (const IsoCase& start : {gasCase(kBore), waterCase(kBore)}) {
      SCOPED_TRACE(testing::Message() << tapsWord(taps) << (start.liquid ? " water" : " gas"));
      IsoCase c = start;
      c.taps = taps;
      c.temperatureK = 450;  // the bore at 68 deg F must be taken to 350 deg F and back
      const IsoSolution bore = solveIso5167(c);
      ASSERT_TRUE(bore.answer.has_value()) << bore.statusText;

      c.option = kFlow;
      // The bore at 68 deg F is handed on because the solver expands a case's diameters itself;
      // passing boreM would apply the expansion twice.
      c.boreM68 = bore.answer->boreM68;
      const IsoSolution flow = solveIso5167(c);
      ASSERT_TRUE(flow.answer.has_value()) << flow.statusText;
      expectRelNear(flow.answer->massFlowKgS, start.maxMassFlowKgS, 1e-10);

      c.option = kDiff;
      // The computed flow is passed on rather than the starting one, so the last comparison covers
      // the error of the whole chain.
      c.maxMassFlowKgS = flow.answer->massFlowKgS;
      const IsoSolution diff = solveIso5167(c);
      ASSERT_TRUE(diff.answer.has_value()) << diff.statusText;
      expectRelNear(diff.answer->maxDiffPa, start.maxDiffPa, 1e-10);
      // The second and third solves have to expand the bore back to the very diameter that the
      // first one found in the line.
      expectRelNear(diff.answer->boreM, bore.answer->boreM, 1e-14);
    }
  }
}

// The bore of option 1 is answered at 68 deg F: hotter, the same flow needs
// the same bore in the line, so a smaller one as machined.
TEST(Iso5167Method, TheBoreOfOption1IsAnsweredAt68F) {
  IsoCase cold = waterCase(kBore);
  IsoCase hot = cold;
  hot.temperatureK = 533.15;  // 500 deg F
  // The plate keeps the material of a default IsoCase, which has to be stainless for the bore
  // check below to hold.
  hot.pipeMaterial = IsoMaterial::kStainless;  // pipe and plate expand alike
  const IsoSolution a = solveIso5167(cold), b = solveIso5167(hot);
  ASSERT_TRUE(a.answer && b.answer);
  // This is 1.003996, the factor for both pipe and plate at 500 deg F.
  const double expansion = 1 + 9.25e-6 * (500 - 68);
  expectRelNear(b.answer->pipeIdM, cold.pipeIdM68 * expansion, 1e-14);
  expectRelNear(b.answer->boreM68, b.answer->boreM / expansion, 1e-14);
  // In the line the bores differ only as C does with ReD and L1 (D is 0.4 % larger).
  expectRelNear(b.answer->boreM, a.answer->boreM, 1e-3);
  // Fully shrunk, the bore would be about 0.4 % smaller. Half of that is demanded, 0.2 %, which
  // leaves room for the 0.1 % that the bore in the line may shift.
  EXPECT_LT(b.answer->boreM68, a.answer->boreM68 * (1 - 0.5 * (expansion - 1)));
  // The plate is thick for the pipe as given, not as expanded.
  expectRelNear(b.answer->sheet.thickness.plateMaxM, 0.05 * hot.pipeIdM68, 1e-14);
}

TEST(Iso5167Method, NormalFlowGetsItsDifferentialAndReynoldsNumber) {
  // One case per option, so the normal flow is checked with a bore that was solved for and with a
  // bore that was given.
  for (IsoCase c : {gasCase(kBore), waterCase(kFlow), waterCase(kDiff)}) {
    SCOPED_TRACE(c.option);
    // The differential goes nearly with the square of the flow, so 0.5 kg/s against the 12 of the
    // water differential case needs about 1/576 of its maximum differential.
    c.normalMassFlowKgS = 0.5;
    const IsoSolution s = solveIso5167(c);
    ASSERT_TRUE(s.answer.has_value()) << s.statusText;
    const IsoAnswer& a = *s.answer;
    ASSERT_TRUE(a.normalDiffPa && a.normalReynoldsD);
    expectRelNear(*a.normalReynoldsD, iso5167ReynoldsD(0.5, a.pipeIdM, c.viscosityPaS), 1e-14);
    // The normal flow through the answer's bore at its own differential.
    IsoCase back = c;
    // Solving for flow from the answer's bore and normal differential checks the pair without
    // repeating the solver's formula here.
    back.option = kFlow;
    back.boreM68 = a.boreM68;
    back.maxDiffPa = *a.normalDiffPa;
    const IsoSolution flow = solveIso5167(back);
    ASSERT_TRUE(flow.answer.has_value()) << flow.statusText;
    expectRelNear(flow.answer->massFlowKgS, 0.5, 1e-10);
  }
  // A case that leaves the normal flow unset gets empty optionals, not zeros that could be read as
  // results.
  const IsoSolution none = solveIso5167(gasCase(kBore));
  ASSERT_TRUE(none.answer.has_value());
  EXPECT_FALSE(none.answer->normalDiffPa.has_value());
  EXPECT_FALSE(none.answer->normalReynoldsD.has_value());
}

// The data sheet of a solved case: the loss at the maximum differential, the
// combined uncertainty of the given inputs, the lengths of the fitting.
TEST(Iso5167Method, DataSheetOfASolvedCase) {
  IsoCase c = gasCase(kBore);
  c.uDiffPct = 0.25;
  c.uDensityPct = 0.5;
  c.fitting = UpstreamFitting::kTee;
  const IsoSolution s = solveIso5167(c);
  ASSERT_TRUE(s.answer.has_value()) << s.statusText;
  const IsoAnswer& a = *s.answer;
  // The loss uses the beta and C that were solved for, not those of the bore in the input, which
  // option 1 replaces.
  expectRelNear(a.sheet.pressureLossPa, iso5167PressureLossPa(a.beta, a.dischargeC, c.maxDiffPa), 1e-15);
  // The answer's uncertaintyPct already joins C and epsilon; the differential adds half of 0.25
  // and the density half of 0.5, as squares under the root.
  expectRelNear(a.sheet.combinedUncertaintyPct,
                std::sqrt(a.uncertaintyPct * a.uncertaintyPct + 0.125 * 0.125 + 0.25 * 0.25), 1e-13);
  EXPECT_EQ(a.sheet.uncertaintyBasis, "C, epsilon, diff, density");
  ASSERT_TRUE(a.sheet.straightLengths.has_value());
  EXPECT_EQ(*a.sheet.straightLengths, *iso5167StraightLengths(UpstreamFitting::kTee, a.beta));
  // Without a fitting in the case there are no straight lengths on the sheet.
  EXPECT_FALSE(solveIso5167(gasCase(kBore)).answer->sheet.straightLengths.has_value());
}

// The ReD limits of 5.3.1 by tap kind, a relative 1e-9 inside and outside.
TEST(Iso5167Limits, ReynoldsLimitsOfEachTapKind) {
  // A step this small on either side pins the limit itself, yet it is far above the rounding of a
  // double, so the outcome does not hang on the last bit.
  constexpr double kIn = 1e-9;
  // Builds the set with one limit in it. Comparing whole sets also catches a limit reported in
  // addition to the expected one.
  auto only = [](IsoLimit limit) {
    IsoLimits set;
    set.set(static_cast<std::size_t>(limit));
    return set;
  };
  // With corner or D and D/2 taps the limit is 5000 up to beta 0.56 and 16000 beta^2 above: 16000
  // * 0.36 = 5760 at beta 0.6 and 16000 * 0.49 = 7840 at 0.7. For flange taps D counts in
  // millimetres: 170 * 0.36 * 100 = 6120.
  const struct {
    const char* name;
    IsoTaps taps;
    double bore, reD;
    IsoLimits expected;
  } kCases[] = {
      {"corner, beta 0.56, ReD 5000 inside", IsoTaps::kCorner, 0.056, 5000 * (1 + kIn), {}},
      {"corner, beta 0.56, ReD 5000 outside", IsoTaps::kCorner, 0.056, 5000 * (1 - kIn),
       only(IsoLimit::kReynoldsBelow)},
      {"corner, beta 0.6, 16000 beta^2 inside", IsoTaps::kCorner, 0.06, 5760 * (1 + kIn), {}},
      {"corner, beta 0.6, 16000 beta^2 outside", IsoTaps::kCorner, 0.06, 5760 * (1 - kIn),
       only(IsoLimit::kReynoldsBelowCorner)},
      {"corner, beta 0.6, below 5000 names the limit of its beta", IsoTaps::kCorner, 0.06, 4000,
       only(IsoLimit::kReynoldsBelowCorner)},
      {"D and D/2, beta 0.7, 16000 beta^2 outside", IsoTaps::kDAndDOver2, 0.07, 7840 * (1 - kIn),
       only(IsoLimit::kReynoldsBelowCorner)},
      {"D and D/2, beta 0.3, ReD 5000 outside", IsoTaps::kDAndDOver2, 0.03, 5000 * (1 - kIn),
       only(IsoLimit::kReynoldsBelow)},
      // Flange taps in a 100 mm pipe at beta 0.6: 170 beta^2 D = 6120.
      {"flange, 170 beta^2 D outside", IsoTaps::kFlange, 0.06, 6120 * (1 - kIn), only(IsoLimit::kReynoldsBelowBeta)},
      {"flange, 16000 beta^2 does not apply", IsoTaps::kFlange, 0.06, 6120 * (1 + kIn), {}},
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.name);
    // The pipe is fixed at 0.1 m, so a bore of 0.06 is beta 0.6. Bores, pipe and betas are all
    // within their own limits, which leaves only the ReD limits to appear.
    EXPECT_EQ(iso5167Limits(k.taps, k.bore, 0.1, k.reD, std::nullopt), k.expected);
  }
}

// A case outside the limits is still computed; its status names every broken
// limit in the order of kIsoLimitTexts, separated by "; ".
TEST(Iso5167Method, OutsideTheLimitsIsComputedAndNamesThem) {
  const struct {
    const char* name;
    IsoCase c;
    const char* status;
  } kCases[] = {
      {"in range", gasCase(kBore), "ok"},
      {"beta and ReD", [] {
         // Beta is 0.08 / 0.1022604 = 0.782. Corner taps bring in the 16000 beta^2 limit, about
         // 9790 here, and the high viscosity puts ReD below it.
         IsoCase c = waterCase(kFlow);
         c.taps = IsoTaps::kCorner;
         c.boreM68 = 0.08;
         c.viscosityPaS = 0.5;
         return c;
       }(), "outside ISO 5167-2: beta > 0.75; ReD < 16000 beta^2"},
      {"a small bore in a small pipe", [] {
         // The 12 mm bore and 40 mm pipe each break a size limit while beta stays at 0.3, so no
         // beta limit joins them.
         IsoCase c = waterCase(kFlow);
         c.pipeIdM68 = 0.04;
         c.boreM68 = 0.012;
         return c;
       }(), "outside ISO 5167-2: d < 12.5 mm; D < 50 mm"},
      {"a gas at a large differential", [] {
         // The ratio p2/p1 is 1 - 3e5 / 8e5 = 0.625. The differential is still below the pressure,
         // so the case is computed and not refused.
         IsoCase c = gasCase(kFlow);
         c.maxDiffPa = 3e5;
         return c;
       }(), "outside ISO 5167-2: p2/p1 < 0.75"},
      {"flange taps, ReD under both limits", [] {
         // At 12 kg/s ReD is about 37, below both 5000 and 170 beta^2 D, which is about 4160;
         // flange taps report the two limits separately.
         IsoCase c = waterCase(kDiff);
         c.viscosityPaS = 4.0;
         return c;
       }(), "outside ISO 5167-2: ReD < 5000; ReD < 170 beta^2 D"},
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.name);
    const IsoSolution s = solveIso5167(k.c);
    EXPECT_EQ(s.statusText, k.status);
    EXPECT_EQ(s.status, std::string_view(k.status) == "ok" ? IsoStatus::kOk : IsoStatus::kOutsideLimits);
    // Breaking a limit must not cost the user the figures; only the status tells the difference.
    EXPECT_TRUE(s.answer.has_value());
  }
}

TEST(Iso5167Method, InputsItCannotTakeAreRefusedByName) {
  // Each row spoils one valid case. "not computable" stands for an input refused as given, "no ISO
  // solution" for acceptable inputs whose equation has no root in its range.
  const struct {
    const char* name;
    IsoCase c;
    void (*change)(IsoCase&);
    const char* status;
  } kCases[] = {
      {"option 4", gasCase(kBore), [](IsoCase& c) { c.option = 4; }, "not computable: option not 1, 2 or 3"},
      {"unknown taps", gasCase(kBore), [](IsoCase& c) { c.taps = static_cast<IsoTaps>(7); },
       "not computable: tap location"},
      {"unknown pipe material", gasCase(kBore), [](IsoCase& c) { c.pipeMaterial = static_cast<IsoMaterial>(9); },
       "not computable: material"},
      {"no pipe", gasCase(kBore), [](IsoCase& c) { c.pipeIdM68 = 0; }, "not computable: D <= 0"},
      {"NaN pipe", gasCase(kBore), [](IsoCase& c) { c.pipeIdM68 = std::nan(""); }, "not computable: D not finite"},
      {"no bore for the flow", waterCase(kFlow), [](IsoCase& c) { c.boreM68 = 0; }, "not computable: d <= 0"},
      {"bore as large as the pipe", waterCase(kDiff), [](IsoCase& c) { c.boreM68 = c.pipeIdM68; },
       "not computable: d >= D"},
      {"absolute zero", gasCase(kBore), [](IsoCase& c) { c.temperatureK = 0; }, "not computable: T <= 0"},
      {"no density", waterCase(kBore), [](IsoCase& c) { c.densityKgM3 = 0; }, "not computable: rho1 <= 0"},
      {"infinite viscosity", waterCase(kBore),
       [](IsoCase& c) { c.viscosityPaS = std::numeric_limits<double>::infinity(); }, "not computable: mu not finite"},
      {"negative heat ratio", gasCase(kBore), [](IsoCase& c) { c.heatRatio = -1.3; }, "not computable: kappa <= 0"},
      {"gas at no pressure", gasCase(kBore), [](IsoCase& c) { c.pressurePa = 0; }, "not computable: p1 <= 0"},
      {"no differential for the bore", gasCase(kBore), [](IsoCase& c) { c.maxDiffPa = 0; },
       "not computable: dp <= 0"},
      {"differential above the pressure", gasCase(kFlow), [](IsoCase& c) { c.maxDiffPa = 9e5; },
       "not computable: p2 <= 0"},
      // A liquid stops as a gas does.
      {"liquid differential above the pressure", waterCase(kFlow), [](IsoCase& c) { c.maxDiffPa = 6e5; },
       "not computable: p2 <= 0"},
      {"liquid differential on the pressure", waterCase(kBore), [](IsoCase& c) { c.maxDiffPa = c.pressurePa; },
       "not computable: p2 <= 0"},
      {"liquid at no pressure", waterCase(kBore), [](IsoCase& c) { c.pressurePa = 0; }, "not computable: p1 <= 0"},
      {"liquid differential reached above the pressure", waterCase(kDiff),
       [](IsoCase& c) {
         // At 12 kg/s a 25.4 mm bore would need roughly 7.8e5 Pa, far more than the 1.08e5 Pa
         // upstream. The differential is an outcome here, so this is a missing solution and not a
         // refused input.
         c.pressurePa = 1.08e5;  // 1 psig
         c.boreM68 = 0.0254;
       },
       "no ISO solution: flow not reached for p2 > 0"},
      {"no flow for the differential", waterCase(kDiff), [](IsoCase& c) { c.maxMassFlowKgS = 0; },
       "not computable: qm <= 0"},
      {"negative normal flow", waterCase(kDiff), [](IsoCase& c) { c.normalMassFlowKgS = -1; },
       "not computable: qm normal < 0"},
      {"negative uncertainty", waterCase(kDiff), [](IsoCase& c) { c.uBorePct = -0.1; }, "not computable: u < 0"},
      {"a flow no bore passes", gasCase(kBore),
       [](IsoCase& c) {
         // At p2/p1 = 0.2 and kappa 1.3 epsilon falls to about 0 as beta nears 1, so the flow does
         // not keep growing with the bore and 40 kg/s stays out of reach.
         c.maxDiffPa = 6.4e5;
         c.maxMassFlowKgS = 40;
       },
       "no ISO solution: flow not reached for d < D"},
      {"a flow the bore cannot pass", gasCase(kDiff), [](IsoCase& c) { c.maxMassFlowKgS = 5; },
       "no ISO solution: flow not reached for p2 > 0"},
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.name);
    // The table is const, so the change is made on a copy.
    IsoCase c = k.c;
    k.change(c);
    const IsoSolution s = solveIso5167(c);
    EXPECT_EQ(s.statusText, k.status);
    EXPECT_FALSE(s.answer.has_value());
    // The expected status follows from the start of the text, which keeps code and wording in step
    // without another column in the table.
    EXPECT_EQ(s.status, std::string_view(k.status).starts_with("no ISO") ? IsoStatus::kNoSolution
                                                                          : IsoStatus::kNotComputable);
  }
}

// Valid inputs at the ends of what a double holds: an answer, if any, is finite.
TEST(Iso5167Method, ExtremeInputsNeverGiveNaNOrInfinity) {
  // 1e300 and 1e-300 are valid doubles, but their squares overflow to infinity or vanish to 0, so
  // intermediate results leave the range even though the inputs pass as finite and positive.
  void (*const kExtremes[])(IsoCase&) = {
      [](IsoCase& c) { c.viscosityPaS = 1e-300; },  [](IsoCase& c) { c.viscosityPaS = 1e300; },
      [](IsoCase& c) { c.densityKgM3 = 1e-300; },   [](IsoCase& c) { c.densityKgM3 = 1e300; },
      [](IsoCase& c) { c.maxMassFlowKgS = 1e-300; }, [](IsoCase& c) { c.maxMassFlowKgS = 1e300; },
      [](IsoCase& c) { c.maxDiffPa = 1e-300; },     [](IsoCase& c) { c.pipeIdM68 = 1e300; },
      [](IsoCase& c) { c.boreM68 = 1e-300; },       [](IsoCase& c) { c.heatRatio = 1e-3; },
      [](IsoCase& c) { c.temperatureK = 1e300; },   [](IsoCase& c) { c.pressurePa = 1e300; },
      [](IsoCase& c) { c.normalMassFlowKgS = 1e300; }, [](IsoCase& c) { c.uBorePct = 1e300; },
  };
  for (const IsoCase& start : {gasCase(kBore), waterCase(kBore)}) {
    for (auto* extreme : kExtremes) {
      for (int option : {kBore, kFlow, kDiff}) {
        // Starting afresh each time keeps the extremes from adding up: 2 fluids, 14 extremes and 3
        // options make 84 separate solves.
        IsoCase c = start;
        c.option = option;
        extreme(c);
        const IsoSolution s = solveIso5167(c);
        EXPECT_FALSE(s.statusText.empty());
        // An answer and a status of ok or outside limits must come together. A caller may rely on
        // either one to know whether there are figures.
        EXPECT_EQ(s.answer.has_value(), s.status == IsoStatus::kOk || s.status == IsoStatus::kOutsideLimits);
        // Refusing an extreme or finding no solution is acceptable; only the figures that are
        // handed out have to be finite.
        if (!s.answer) continue;
        const IsoAnswer& a = *s.answer;
        for (double x : {a.boreM68, a.boreM, a.pipeIdM, a.beta, a.dischargeC, a.epsilon, a.reynoldsD,
                         a.massFlowKgS, a.maxDiffPa, a.uncertaintyPct, a.sheet.pressureLossPa,
                         a.sheet.combinedUncertaintyPct, a.sheet.thickness.plateMaxM}) {
          EXPECT_TRUE(std::isfinite(x)) << s.statusText;
        }
      }
    }
  }
}

}  // namespace
}  // namespace orifice::test
