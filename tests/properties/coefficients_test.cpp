// The constexpr coefficient tables are the published lists: every number of
// tests/properties/data (the lists as published, one coefficient a line) is
// compared with its place in the tables, and every table entry the lists do
// not give has the publication's default (0 for a pure-component parameter, 1
// for a binary one).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "properties/aga8_coefficients.h"
#include "properties/if97_coefficients.h"

namespace orifice {
namespace {

// Reads a tab-separated list into rows of text cells, in file order. A file that cannot be opened
// gives no rows, which the callers' size checks turn into a failure.
std::vector<std::vector<std::string>> rowsOf(const std::string& name) {
  std::ifstream in(std::string(ORIFICE_SOURCE_DIR) + "/tests/properties/data/" + name);
  std::vector<std::vector<std::string>> rows;
  std::string line;
  while (std::getline(in, line)) {
    // Skips blank lines, comments and the column headings; rfind with position 0 is a starts-with
    // test.
    if (line.empty() || line[0] == '#' || line.rfind("name\t", 0) == 0 || line.rfind("table\t", 0) == 0) continue;
    // Rows are padded to at least five cells, so the tests can read r[4] even where a line ends
    // early.
    std::vector<std::string> cells;
    std::stringstream cellStream(line);
    std::string cell;
    while (std::getline(cellStream, cell, '\t')) cells.push_back(cell);
    while (cells.size() < 5) cells.emplace_back();
    rows.push_back(cells);
  }
  return rows;
}

// Text and source literal round to the same double, which is why the tables can be compared with
// EXPECT_EQ and no tolerance. A cell without a number reads as 0.
double number(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

// Works in both directions: each listed row is compared with its table entry, then counts show
// that the tables hold nothing beyond the list.
TEST(PropertyCoefficients, Aga8TablesAreThePublishedList) {
  const auto rows = rowsOf("aga8-detail.tsv");
  ASSERT_EQ(rows.size(), 693u);
  std::map<std::tuple<int, int>, std::array<double, 4>> binaries;  // E, U, K, G
  std::map<std::string, int> counted;
  for (const auto& r : rows) {
    SCOPED_TRACE(r[0] + " " + r[1] + " " + r[2]);
    const std::string& name = r[0];
    const int i = std::atoi(r[1].c_str());
    const int j = std::atoi(r[2].c_str());
    const double v = number(r[3]);
    ++counted[name];
    // The list counts from 1 and the arrays from 0, so row 58 is kAga8Terms[57]. Whether i means a
    // term or a component depends on the name, so both pointers are prepared and the branch below
    // uses the one that fits.
    const aga8::Aga8Term* term = i >= 1 && i <= 58 ? &aga8::kAga8Terms[i - 1] : nullptr;
    const aga8::Aga8Component* c = i >= 1 && i <= 21 ? &aga8::kAga8Components[i - 1] : nullptr;
    // In the ideal-gas rows j selects the coefficient: n0 counts from 1, but th0i starts at 4, so
    // j = 4 is theta0[0].
    if (name == "an") EXPECT_EQ(term->a, v);
    else if (name == "bn") EXPECT_EQ(term->b, v);
    else if (name == "kn") EXPECT_EQ(term->k, v);
    else if (name == "un") EXPECT_EQ(term->u, v);
    else if (name == "gn") EXPECT_EQ(term->g, v);
    else if (name == "qn") EXPECT_EQ(term->q, v);
    else if (name == "fn") EXPECT_EQ(term->f, v);
    else if (name == "sn") EXPECT_EQ(term->s, v);
    else if (name == "wn") EXPECT_EQ(term->w, v);
    else if (name == "MMiDetail") EXPECT_EQ(c->molarMass, v);
    else if (name == "Ei") EXPECT_EQ(c->e, v);
    else if (name == "Ki") EXPECT_EQ(c->k, v);
    else if (name == "Gi") EXPECT_EQ(c->g, v);
    else if (name == "Qi") EXPECT_EQ(c->q, v);
    else if (name == "Fi") EXPECT_EQ(c->f, v);
    else if (name == "Si") EXPECT_EQ(c->s, v);
    else if (name == "Wi") EXPECT_EQ(c->w, v);
    else if (name == "n0i") EXPECT_EQ(aga8::kAga8IdealGas[i - 1].n0[j - 1], v);
    else if (name == "th0i") EXPECT_EQ(aga8::kAga8IdealGas[i - 1].theta0[j - 4], v);
    else if (name == "Eij" || name == "Uij" || name == "Kij" || name == "Gij") {
      // A pair starts as four 1s when its first row appears, and later rows of the same pair
      // change only their own slot. A pair listed for Eij alone ends as its value followed by 1,
      // 1, 1.
      auto [it, fresh] = binaries.try_emplace({i, j}, std::array<double, 4>{1, 1, 1, 1});
      const int slot = name == "Eij" ? 0 : name == "Uij" ? 1 : name == "Kij" ? 2 : 3;
      it->second[slot] = v;
    } else {
      // An unfamiliar name fails instead of being passed over, so no row goes uncompared.
      ADD_FAILURE() << "a coefficient the tables do not hold";
    }
  }
  // Terms: a b k u each given for all 58; the flags only where 1.
  EXPECT_EQ(counted["an"], 58);
  // The loop sees only rows that exist; the count is what catches a missing one.
  EXPECT_EQ(counted["un"], 58);
  // Pure-component parameters not listed are 0: as many non-zero entries as rows.
  auto nonZero = [](auto member) {
    // The argument is a pointer to member, so one lambda counts the non-zero entries of whichever
    // parameter is passed.
    int n = 0;
    for (const aga8::Aga8Component& c : aga8::kAga8Components) n += (c.*member) != 0;
    return n;
  };
  // The listed values already match, so equal counts leave no room for an unlisted non-zero entry:
  // four non-zero entries against three rows would fail.
  EXPECT_EQ(nonZero(&aga8::Aga8Component::g), counted["Gi"]);
  EXPECT_EQ(nonZero(&aga8::Aga8Component::q), counted["Qi"]);
  EXPECT_EQ(nonZero(&aga8::Aga8Component::f), counted["Fi"]);
  EXPECT_EQ(nonZero(&aga8::Aga8Component::s), counted["Si"]);
  EXPECT_EQ(nonZero(&aga8::Aga8Component::w), counted["Wi"]);
  int flags = 0;
  for (const aga8::Aga8Term& t : aga8::kAga8Terms) flags += (t.g != 0) + (t.q != 0) + (t.f != 0) + (t.s != 0) + (t.w != 0);
  EXPECT_EQ(flags, counted["gn"] + counted["qn"] + counted["fn"] + counted["sn"] + counted["wn"]);
  // k is counted by itself because it is an exponent that may be 0, not a flag.
  int kNonZero = 0;
  for (const aga8::Aga8Term& t : aga8::kAga8Terms) kNonZero += t.k != 0;
  EXPECT_EQ(kNonZero, counted["kn"]);
  // The binary pairs: exactly the listed ones, each with the listed values and 1 elsewhere.
  ASSERT_EQ(binaries.size(), aga8::kAga8Binaries.size());
  for (const aga8::Aga8Binary& b : aga8::kAga8Binaries) {
    SCOPED_TRACE(std::to_string(b.i) + "-" + std::to_string(b.j));
    // The key is the pair in the list's own numbering and order; a pair stored the other way round
    // would not be found.
    const auto it = binaries.find({b.i, b.j});
    ASSERT_NE(it, binaries.end());
    EXPECT_EQ(b.e, it->second[0]);
    EXPECT_EQ(b.u, it->second[1]);
    EXPECT_EQ(b.k, it->second[2]);
    EXPECT_EQ(b.g, it->second[3]);
  }
}

TEST(PropertyCoefficients, If97TablesAreThePublishedList) {
  const auto rows = rowsOf("if97.tsv");
  // Groups the rows by table name and keeps their file order, since the comparisons below go by
  // position.
  std::map<std::string, std::vector<std::vector<std::string>>> tables;
  for (const auto& r : rows) tables[r[0]].push_back(r);
  // Here first is the number of leading rows that have no entry in the array. With first = 1,
  // table[0] is compared with listed[1].
  auto compareTerms = [&](const std::string& name, const auto& table, std::size_t first) {
    SCOPED_TRACE(name);
    const auto& listed = tables[name];
    // A failed ASSERT leaves only this lambda, so the remaining tables are still compared.
    ASSERT_EQ(listed.size(), table.size() + first);
    for (std::size_t k = 0; k < table.size(); ++k) {
      const auto& r = listed[k + first];
      SCOPED_TRACE("index " + r[1]);
      EXPECT_EQ(table[k].i, std::atoi(r[2].c_str()));
      EXPECT_EQ(table[k].j, std::atoi(r[3].c_str()));
      EXPECT_EQ(table[k].n, number(r[4]));
    }
  };
  compareTerms("region1", if97::kRegion1, 0);
  compareTerms("region2_ideal", if97::kRegion2Ideal, 0);
  compareTerms("region2_residual", if97::kRegion2Residual, 0);
  compareTerms("region3", if97::kRegion3, 1);
  compareTerms("visc1", if97::kViscosityH1, 0);
  // The row skipped in region3 is checked here: its coefficient is held in a constant of its own,
  // outside the array of i, j, n terms.
  EXPECT_EQ(if97::kRegion3LogCoefficient, number(tables["region3"][0][4]));
  // For tables that hold bare numbers: only the value in the fifth cell is compared, by position.
  auto comparePlain = [&](const std::string& name, const auto& table) {
    SCOPED_TRACE(name);
    const auto& listed = tables[name];
    ASSERT_EQ(listed.size(), table.size());
    for (std::size_t k = 0; k < table.size(); ++k) EXPECT_EQ(table[k], number(listed[k][4]));
  };
  comparePlain("region4", if97::kRegion4);
  comparePlain("b23", if97::kB23);
  comparePlain("visc0", if97::kViscosityH0);
}

}  // namespace
}  // namespace orifice
