// The manual page quotes the program's conventions from the code: every
// figure of kConventions stands in docs/orifice.1 as the code's constant.
#include "units/conventions.h"

#include <gtest/gtest.h>

#include <cctype>
#include <charconv>
#include <fstream>
#include <sstream>
#include <string>

#include "calc/corrections.h"

namespace orifice {
namespace {

std::string manualPage() {
  std::ifstream in(std::string(ORIFICE_SOURCE_DIR) + "/docs/orifice.1", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The shortest decimal of the constant: of its float when it is one, else of the double.
std::string figure(double value) {
  char buffer[32];
  const auto single = static_cast<float>(value);
  const auto result = static_cast<double>(single) == value ? std::to_chars(buffer, buffer + sizeof buffer, single)
                                                          : std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// The figure as a number of its own in the text, not part of a longer one.
bool standsIn(const std::string& text, const std::string& number) {
  for (std::size_t at = text.find(number); at != std::string::npos; at = text.find(number, at + 1)) {
    const bool startsAlone = at == 0 || !(std::isdigit(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '.');
    const std::size_t end = at + number.size();
    const bool endsAlone = end == text.size() || !(std::isdigit(static_cast<unsigned char>(text[end])) ||
                                                   (text[end] == '.' && end + 1 < text.size() &&
                                                    std::isdigit(static_cast<unsigned char>(text[end + 1]))));
    if (startsAlone && endsAlone) return true;
  }
  return false;
}

TEST(Conventions, TheManualPageQuotesEachFigureOfTheCode) {
  const std::string page = manualPage();
  ASSERT_NE(page.find(".SH CONVENTIONS"), std::string::npos) << "docs/orifice.1 not found or without CONVENTIONS";
  const std::string conventions = page.substr(page.find(".SH CONVENTIONS"));
  for (const Convention& row : kConventions) {
    SCOPED_TRACE(row.what);
    EXPECT_TRUE(standsIn(conventions, figure(row.value))) << figure(row.value) << " is not in CONVENTIONS";
  }
}

// The paragraph of the manual's CONVENTIONS (from one .TP to the next) that
// holds the figure.
std::string paragraphWith(const std::string& page, const std::string& number) {
  const std::size_t conventions = page.find(".SH CONVENTIONS");
  const std::size_t at = page.find(number, conventions);
  if (conventions == std::string::npos || at == std::string::npos) return {};
  const std::size_t start = page.rfind(".TP", at);
  const std::size_t end = page.find(".TP", at);
  return page.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// 379.48 standard cubic feet per pound-mole is R T / p at 60 deg F and 14.696
// psia (379.38 at 14.7 psia), with the gas constant of the density formula;
// the manual says so beside the figure.
TEST(Conventions, TheMolarVolumeIsThatOfTheStatedPressure) {
  const double gasConstant = 1.0 / static_cast<double>(kInverseGasConstant);  // 10.7316 psia ft3 / (lbmol R)
  const double rankine = static_cast<double>(kStandardTemperatureF) + static_cast<double>(kRankineOffsetF);
  const double molarVolume = gasConstant * rankine / static_cast<double>(kMolarVolumePressurePsia);
  EXPECT_NEAR(molarVolume, static_cast<double>(kStdFt3PerLbMole), 0.005);
  EXPECT_NEAR(gasConstant * rankine / static_cast<double>(kStandardPressurePsia), 379.38, 0.005);
  const std::string paragraph = paragraphWith(manualPage(), "379.48");
  EXPECT_TRUE(standsIn(paragraph, figure(kMolarVolumePressurePsia))) << paragraph;
  EXPECT_TRUE(standsIn(paragraph, "379.38")) << paragraph;
}

// The reference temperature is where the thermal correction is 1 for every plate.
TEST(Conventions, ThePlateReferenceTemperatureIsWhereFaIsOne) {
  for (std::string_view material : PlateMaterial::kMenu) {
    SCOPED_TRACE(material);
    SizingCase c;
    c.plateMaterial = material;
    c.temperatureF = kPlateReferenceTemperatureF;
    thermalExpansionFa(c);
    EXPECT_EQ(c.thermalFa, 1.0f);
  }
}

}  // namespace
}  // namespace orifice
