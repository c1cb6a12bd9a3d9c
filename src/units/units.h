// units/ (pure core, above text/): every quantity the program takes, its units
// and the factor of each to the quantity's SI base, in one table; the unit
// words typed after a number at the questions. docs/units.md describes both.
//
// Conversions are in double precision. The calculations keep their own US
// single-precision units; a value is converted once where it enters and once
// where it leaves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace orifice {

// The defined factors, in their own namespace beside the calculations' own.
namespace factors {

// ---- Defined factors (exact, or the program's stated conventions) ----------

// Pa in one psi (lbf/in²): 0.45359237 kg × 9.80665 m/s² / 0.0254² m², exact.
inline constexpr double kPaPerPsi = 6894.757293168;
// Pa in one bar, exact.
inline constexpr double kPaPerBar = 100000.0;
// Pa in one millibar, exact.
inline constexpr double kPaPerMbar = 100.0;
// Pa in one standard atmosphere (atm), exact by definition. Only the unit ATM
// uses it; gauge units keep the program's atmosphere below.
inline constexpr double kPaPerStandardAtmosphere = 101325.0;
// Pa in one kgf/cm²: 9.80665 N / 1e-4 m², exact.
inline constexpr double kPaPerKgfCm2 = 98066.5;
// The program's atmosphere for gauge <-> absolute, psia; every gauge unit is
// relative to it.
inline constexpr double kAtmospherePsia = 14.696;
// The same atmosphere in Pa (101325.35318...).
inline constexpr double kAtmospherePa = kAtmospherePsia * kPaPerPsi;
// Metres in one inch, exact.
inline constexpr double kMPerInch = 0.0254;
// Pa in one inch of water: the program's convention, also used by the ISO line.
inline constexpr double kPaPerInWc = 248.84;
// Pa in one conventional millimetre of water (1 kgf/m²), exact.
inline constexpr double kPaPerMmH2O = 9.80665;
// Kilograms in one pound, exact.
inline constexpr double kKgPerLb = 0.45359237;
// Cubic metres in one US gallon (231 in³), exact.
inline constexpr double kM3PerUsGallon = 0.003785411784;
// Cubic metres in one cubic foot (0.3048³), exact.
inline constexpr double kM3PerFt3 = 0.028316846592;
// kg/m³ in one lb/ft³ (16.01846337396...).
inline constexpr double kKgM3PerLbFt3 = kKgPerLb / kM3PerFt3;
// Pa s in one centipoise (= one mPa s), exact.
inline constexpr double kPaSPerCp = 0.001;
// Standard cubic feet in one pound-mole: the program's figure at 60 °F and
// 14.696 psia.
inline constexpr double kScfPerLbmol = 379.48;
// Kilomoles in one pound-mole, exact.
inline constexpr double kKmolPerLbmol = kKgPerLb;
// Normal cubic metres (0 °C, 101.325 kPa) in one kilomole of ideal gas.
inline constexpr double kNm3PerKmol = 22.413969545;
// Standard cubic metres (15 °C, 101.325 kPa) in one kilomole of ideal gas.
inline constexpr double kSm3PerKmol = 23.644830036;
// Kelvin of 0 °C, exact.
inline constexpr double kKelvinAtZeroC = 273.15;
// Seconds in an hour, a day and a minute.
inline constexpr double kSecondsPerHour = 3600.0;
inline constexpr double kSecondsPerDay = 86400.0;
inline constexpr double kSecondsPerMinute = 60.0;

// ---- Quantities and units ---------------------------------------------------

}  // namespace factors

enum class Quantity : std::uint8_t { kPressure, kTemperature, kViscosity, kDiameter, kDifferential, kDensity, kFlow };

// Flows convert into each other only within one kind: a mass flow needs a
// density or a molecular weight to become a volume.
enum class FlowKind : std::uint8_t { kNone, kMass, kStandardVolume, kLiquidVolume };

enum class Unit : std::uint8_t {
  kNone,
  kPsig, kPsia, kBarg, kBara, kKpag, kKpaa, kMpag, kKgCm2g,   // pressure (SI: Pa absolute)
  kKgCm2a, kAtm, kMbarg, kMbara,
  kDegF, kDegC, kKelvin,                                      // temperature (SI: K)
  kCp, kMPaS, kPaS,                                           // viscosity (SI: Pa s)
  kInch, kMm,                                                 // diameters (SI: m)
  kInWc, kMbar, kKPaDiff, kPaDiff, kMmH2O, kPsid,             // differential (SI: Pa)
  kLbFt3, kKgM3,                                              // density (SI: kg/m3)
  // flow: mass (SI kg/s), standard volume (SI kmol/s), liquid volume (SI m3/s)
  kGpm, kScfh, kScfd, kMscfh, kMscfd, kMmscfh, kMmscfd, kLbHr, kKgH, kKgS, kTH, kNm3H, kSm3H, kSm3D,
  kM3H, kLMin,
};

struct UnitRow {
  Unit unit;
  Quantity quantity;
  // The end of a case-file column name ("barg" of pressure_barg); for a flow
  // unit its flow_units text, the same as its name.
  std::string_view suffix;
  // The unit as screens and files write it ("PSIG", "DEG F", "#/HR").
  std::string_view name;
  bool si;            // an SI (metric) unit
  FlowKind flowKind;  // kNone for units that are not flows
  // si = value * toSiScale + toSiOffset
  double toSiScale;
  double toSiOffset;
};

// One row per Unit except kNone, in the order of the enumeration.
std::span<const UnitRow> unitTable();
// The row of a unit. REQUIRES: unit != kNone.
const UnitRow& unitRow(Unit unit);

// A case's system of units, for what the program writes of it (output columns
// missing from the list, the data sheet): SI when its pressure was given in an
// SI unit, US customary otherwise (kNone included). Decided here only.
bool siSystemOf(Unit pressureUnit);

// A value in the unit to the quantity's SI base, and back. Like every
// conversion here the result is never NaN or infinity: beyond the double
// range it clamps to the largest double, and NaN becomes 0.
// REQUIRES: unit != kNone.
double toSi(double value, Unit unit);
double fromSi(double si, Unit unit);

// Same quantity, and for flows the same flow kind. kNone converts to nothing.
bool convertible(Unit from, Unit to);
// The value in `from` expressed in `to`, in double precision. Returns the
// value unchanged (bit for bit) when from == to; units that share an offset
// (two gauge pressures, two differentials) are converted by their scales
// alone:
//   gauge to gauge   v * scaleFrom / scaleTo
//   otherwise        ((v * scaleFrom + offsetFrom) - offsetTo) / scaleTo
// Worked values: 17.2 BARG = 17.2 x 100000 / 6894.757293168 = 249.464908896
// PSIG; 100 DEG C = 212 DEG F; 1 NM3/H = 37.32539 SCFH.
// REQUIRES: convertible(from, to).
double convertUnits(double value, Unit from, Unit to);

// The unit of a quantity whose column-name suffix is the text, ignoring ASCII
// case: (kPressure, "barg") -> kBarg, (kFlow, "kg/h") -> kKgH.
std::optional<Unit> unitWithSuffix(Quantity quantity, std::string_view suffix);
// A flow unit by its flow_units text, ignoring case and blanks: "kg/h",
// " KG/H " -> kKgH; also the program's first four ("GPM", "SCFH", "SCFD", "#/HR").
std::optional<Unit> flowUnitNamed(std::string_view text);

// ---- Unit words at the questions -------------------------------------------

// kNoUnit: nothing after the number but blanks or signs without letters (or
// no number at all), read by the leading-number rule as always. kConverted: a
// unit word of the question, taken in that unit. kRefused: letters after the
// number that are not a unit word of the question; nothing is stored.
enum class UnitWordOutcome : std::uint8_t { kNoUnit, kConverted, kRefused };

struct UnitAnswer {
  UnitWordOutcome outcome;
  double typed;           // the leading number of the line, exactly as leadingNumber(line) reads it
  Unit typedUnit;         // the unit typed (kConverted), else the question's unit
  double inQuestionUnit;  // typed in the question's unit, double precision (== typed unless kConverted)
};

// The widest refusal the message row holds: 79 columns, so that the message
// never reaches column 80 (writing there would end its line).
inline constexpr std::size_t kUnitMessageColumns = 79;

// Reads an answer typed at a question whose unit is questionUnit (kPsig,
// kDegF, kCp, kInch, kInWc, kLbFt3 or a flow unit; any unit of a quantity
// works). The rest of the line after the leading number, uppercased without
// blanks, is compared with the unit words of the question's quantity
// (docs/units.md, which lists them): a word of the question (for flows, of
// the question's flow kind) gives kConverted; a rest with a letter in it (an
// ASCII letter or any byte outside ASCII) that is not such a word gives
// kRefused; an empty rest, a rest without letters ("7 5", "1,5") or a line
// without a number gives kNoUnit.
// Worked value: "7 KG/CM2" at kPsig is 7 x 98066.5 / 6894.757293168 =
// 99.5634 psig. REQUIRES: questionUnit != kNone.
UnitAnswer readAnswerWithUnit(std::string_view line, Unit questionUnit);

// The refusal of kRefused, naming the units the question takes, the
// question's own unit first: "UNITS ARE DEG F, DEG C, K--REENTER". A list
// longer than kUnitMessageColumns loses its "--REENTER", then its last names,
// and ends in ", ..." instead. The text lives as long as the program.
// REQUIRES: questionUnit != kNone.
std::string_view refusedUnitMessage(Unit questionUnit);

// The pipe-size question: NPS inches, a DN, or refused.
enum class PipeSizeForm : std::uint8_t { kInches, kDn, kRefused };
struct PipeSizeAnswer {
  PipeSizeForm form;
  double value;  // kInches: the NPS (the leading number as always); kDn: the DN; kRefused: 0
};
// "6", "6 IN", "6 INCHES", "NPS 6" are NPS 6 inches; "DN150", "dn 150",
// "150 DN" and "150 MM" are DN 150 (the pipe table turns a DN into its NPS).
// The table's fractional sizes are read as written: "1/2", "1-1/2" and
// "1 1/2" are NPS 0.5 and 1.5; a fraction the table lacks ("3/5") is
// kRefused. Letters that are none of these words are kRefused ("150 DN 3",
// "6 FT"); a line without a number reads as 0 inches, as always.
PipeSizeAnswer readPipeSizeAnswer(std::string_view line);
// "UNITS ARE INCHES, DN, MM--REENTER", the refusal of PipeSizeForm::kRefused.
std::string_view refusedPipeSizeMessage();

// The pipe-size question's DN answer: "DN150", "dn 150", "150 DN", "150 MM" -> 150.
// Nothing when the line is not a DN answer.
std::optional<double> readDnAnswer(std::string_view line);

}  // namespace orifice
