#include "dialogue/fluid_dialogs.h"

#include <array>
#include <string>
#include <string_view>

#include "calc/steam.h"
#include "dialogue/density_dialog.h"
#include "dialogue/dialog_frame.h"
#include "text/numbers.h"

namespace orifice {
namespace {

using dialog::askUntilAccepted;
using dialog::Layout;
using dialog::storeIfAccepted;
using dialog::storeWithUnit;
using dialog::Verdict;

constexpr int kStatusFluidTypeRow = 1;
constexpr int kStatusFluidTypeColumn = 30;
constexpr int kStatusServiceRow = 3;
constexpr int kStatusTagRow = 4;
constexpr int kStatusValueColumn = 10;
constexpr int kSteamPressureHintColumn = 25;
constexpr int kSteamTemperatureHintColumn = 26;

constexpr std::array<std::string_view, 5> kFluidTypeHints{
    "", "1.  GAS", "2.  STEAM", "3.  VAPOR", "4.  LIQUID"};
constexpr Layout kFluidTypeLayout{"PLEASE CHOOSE FLUID TYPE (1 THRU 4)", kFluidTypeHints};
constexpr Layout kFluidNameLayout{"INPUT FLUID NAME (TAR, 50# STEAM, ETC.)", {}};
constexpr Layout kTagNumberLayout{"INPUT FUNCTIONAL TAG (FE-1059-A  ETC.)", {}};
constexpr Layout kPressureLayout{"INPUT UPSTREAM PRESSURE PSIG", {}};
constexpr std::array<std::string_view, 2> kViscosityHints{"(LIQUID WATER IS ABOUT 1.0 AND ",
                                                          "GASES ARE ABOUT 0.02)"};
constexpr Layout kViscosityLayout{"INPUT VISCOSITY CENTIPOISE", kViscosityHints};
constexpr std::array<std::string_view, 1> kHeatRatioHints{"(TYPICAL VALUES OF 1.0 TO 1.4)"};
constexpr Layout kHeatRatioLayout{"ENTER SPECIFIC HEAT RATIO", kHeatRatioHints};
constexpr std::array<std::string_view, 5> kFlowUnitsHints{
    "", "1.  GPM (LIQUIDS ONLY)", "2.  SCFH (GASES ONLY)", "3.  SCFD (GASES ONLY)", "4.  #/HR"};
constexpr Layout kFlowUnitsLayout{"PLEASE CHOOSE FLOW UNITS--", kFlowUnitsHints};

constexpr std::string_view kTemperatureTitle = "INPUT FLOWING TEMPERATURE FAHRENHEIT";
constexpr std::string_view kTemperatureExample = "( -135.9 FOR EXAMPLE)";
constexpr std::string_view kNormalFlowHint = "(USUALLY ABOUT 0.7 X MAX FLOW)";

// Status line of rows 3 and 4: the label in reverse video at column 1, the value at column 10.
void writeStatus(Console& con, int row, std::string_view label, std::string_view value) {
  con.locateRow(row);
  con.printReverse(label);
  con.locateColumn(kStatusValueColumn);
  con.printText(value);
  con.newLine();
}

// Runs the density dialog again on a cleared screen, since the flowing conditions changed.
void askDensityAgain(SizingCase& c, Console& con) {
  dialog::clearScreenForDialog(con);
  askDensity(c, con);
}

}  // namespace

// Sets fluidType from the menu; writes its status on row 1 from column 30.
void askFluidType(SizingCase& c, Console& con) {
  askUntilAccepted(con, kFluidTypeLayout, [&](const std::string& typed) -> Verdict {
    return storeIfAccepted(acceptFluidTypeChoice(leadingNumber(typed)), c.fluidType);
  });
  con.locate(kStatusFluidTypeRow, kStatusFluidTypeColumn);
  con.setNormalColours();
  con.printText("-- " + c.fluidType);
  con.newLine();
}

// Sets fluidName as typed; writes the service status on row 3.
void askFluidName(SizingCase& c, Console& con) {
  askUntilAccepted(con, kFluidNameLayout, [&](const std::string& typed) -> Verdict {
    c.fluidName = typed;
    return {};
  });
  writeStatus(con, kStatusServiceRow, "SERVICE:", c.fluidName);
}

// Sets tagNumber as typed; writes the tag status on row 4.
void askTagNumber(SizingCase& c, Console& con) {
  askUntilAccepted(con, kTagNumberLayout, [&](const std::string& typed) -> Verdict {
    c.tagNumber = typed;
    return {};
  });
  writeStatus(con, kStatusTagRow, "TAG:", c.tagNumber);
}

// Sets pressurePsig; for steam with a density also steamSatTempF. Reads fluidType,
// densityLbFt3, temperatureF to decide whether the temperature or density must follow.
void askPressure(SizingCase& c, Console& con) {
  askUntilAccepted(con, kPressureLayout, [&](const std::string& typed) -> Verdict {
    return storeWithUnit(typed, Unit::kPsig, acceptPressure, c.pressurePsig, c.given.pressure);
  });
  if (isSteam(c) && c.densityLbFt3 > 0.0f) {
    steamSaturationTemp(c);
    if (c.temperatureF < c.steamSatTempF) {
      dialog::clearScreenForDialog(con);
      askTemperature(c, con);
      return;
    }
  }
  if (c.densityLbFt3 > 0.0f && !isLiquid(c)) askDensityAgain(c, con);
}

// Sets temperatureF (and steamSatTempF for steam, from pressurePsig); reads
// densityLbFt3 to decide whether the density must follow.
void askTemperature(SizingCase& c, Console& con) {
  const auto drawLines = [&] {
    dialog::writeTitle(con, kTemperatureTitle);
    if (isSteam(c)) {
      // Computed again on every redraw, so the hint always matches the pressure.
      steamSaturationTemp(c);
      con.tab(kSteamPressureHintColumn);
      con.printText("(");
      con.printNumber(c.pressurePsig);
      con.printText("PSIG SATURATED STEAM ");
      con.newLine();
      con.tab(kSteamTemperatureHintColumn);
      con.printText("TEMPERATURE IS");
      con.printNumber(c.steamSatTempF);
      con.printText("DEG.F)");
      con.newLine();
    } else {
      con.tab(dialog::kHintColumn);
      con.printText(kTemperatureExample);
      con.newLine();
    }
  };
  askUntilAccepted(con, drawLines, [&](const std::string& typed) -> Verdict {
    // steamSatTempF is the one the hint above shows, computed on this redraw.
    return storeWithUnit(
        typed, Unit::kDegF, [&](double value) { return acceptTemperature(value, isSteam(c), c.steamSatTempF); },
        c.temperatureF, c.given.temperature);
  });
  if (c.densityLbFt3 > 0.0f) askDensityAgain(c, con);
}

// Sets viscosityCp.
void askViscosity(SizingCase& c, Console& con) {
  askUntilAccepted(con, kViscosityLayout, [&](const std::string& typed) -> Verdict {
    return storeWithUnit(typed, Unit::kCp, acceptViscosity, c.viscosityCp, c.given.viscosity);
  });
}

// Sets heatRatio; a liquid has none and keeps what the field holds.
void askHeatRatio(SizingCase& c, Console& con) {
  if (isLiquid(c)) return;
  askUntilAccepted(con, kHeatRatioLayout, [&](const std::string& typed) -> Verdict {
    return storeIfAccepted(acceptHeatRatio(leadingNumber(typed)), c.heatRatio);
  });
}

// Sets flowUnits from the menu, checked against fluidType; steam is always "#/HR".
void askFlowUnits(SizingCase& c, Console& con) {
  if (startsWith(c.fluidType, 'S')) {
    c.flowUnits = FlowUnits::kLbHr;
    return;
  }
  askUntilAccepted(con, kFlowUnitsLayout, [&](const std::string& typed) -> Verdict {
    return storeIfAccepted(acceptFlowUnitsChoice(leadingNumber(typed), c.fluidType), c.flowUnits);
  });
}

// Sets maxFlow; reads flowUnits, and normalFlow to decide whether the normal flow must follow.
void askMaxFlow(SizingCase& c, Console& con) {
  const std::string title = "INPUT MAX FLOW " + c.flowUnits;
  askUntilAccepted(
      con, [&] { dialog::writeTitle(con, title); },
      [&](const std::string& typed) -> Verdict {
        return storeWithUnit(typed, seedFlowUnit(c), acceptMaxFlow, c.maxFlow,
                             c.given.maxFlow);
      });
  if (c.maxFlow < c.normalFlow) {
    dialog::clearWorkingArea(con);
    askNormalFlow(c, con);
  }
}

// Sets normalFlow: typed for option 1 (not above maxFlow), equal to maxFlow otherwise.
void askNormalFlow(SizingCase& c, Console& con) {
  if (c.option != CalcOption::kBoreSize) {
    c.normalFlow = c.maxFlow;
    c.given.normalFlow = c.given.maxFlow;
    return;
  }
  const std::string title = "INPUT NORMAL FLOW " + c.flowUnits;
  askUntilAccepted(
      con,
      [&] {
        dialog::writeTitle(con, title);
        dialog::writeHint(con, kNormalFlowHint);
      },
      [&](const std::string& typed) -> Verdict {
        return storeWithUnit(
            typed, seedFlowUnit(c),
            [&](double value) { return acceptNormalFlow(value, c.maxFlow); }, c.normalFlow, c.given.normalFlow);
      });
}

}  // namespace orifice
