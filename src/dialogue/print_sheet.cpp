// Printing the calculation sheet from the screens: the company-name question,
// the printer prompt, the delivery, and the report of a failed delivery.
#include "dialogue/print_sheet.h"

#include <array>
#include <string>
#include <string_view>

#include "report/calc_sheet.h"

namespace orifice {
namespace {

constexpr std::array kCompanyNameQuestion{
    PlacedText{12, 20, "INPUT COMPANY NAME (OR OTHER DATA)"},
    PlacedText{13, 20, "TO BE PRINTED ON THE CALCULATION SHEET"},
    PlacedText{15, 20, "(Example: Acme Refining and Chemicals)"},
    PlacedText{17, 30, "--OPTIONAL--"},
};
constexpr std::array kPrinterPrompt{
    PlacedText{10, 20, "TURN ON PRINTER AND ALIGN PAPER"},
    PlacedText{12, 20, "PRESS ANY KEY WHEN READY"},
};

void askCompanyName(Console& con, std::string& companyName) {
  con.setNormalColours();
  con.clearScreen();
  printPlacedLines(con, kCompanyNameQuestion);
  con.locate(18, 20);
  companyName = con.lineInput();
}

void waitForPrinter(Console& con) {
  con.clearScreen();
  printPlacedLines(con, kPrinterPrompt);
  con.waitKey();
  con.clearScreen();
  con.present();  // the cleared screen shows while a slow printer takes the sheet
}

// Screen text of a delivery failure: printable ASCII only, at most 79 columns so
// it never reaches column 80 (which would move the cursor to the next row).
std::string screenText(std::string_view reason) {
  constexpr std::size_t kMaxColumns = 79;
  std::string text;
  for (char ch : reason.substr(0, kMaxColumns)) {
    text += (ch >= ' ' && ch <= '~') ? ch : '?';
  }
  return text.empty() ? std::string("PRINTER NOT READY") : text;
}

// The sheet was not delivered: say why, in reverse video on the message row, and
// wait for a key so the message can be read before the review screen returns.
void reportFailure(Console& con, std::string_view reason) {
  con.clearScreen();
  con.locate(12, 20);
  con.printText("THE CALCULATION SHEET WAS NOT PRINTED");
  con.newLine();
  con.locate(14, 20);
  con.printText("PRESS ANY KEY TO CONTINUE");
  con.newLine();
  con.locate(22, 1);
  con.printReverse(screenText(reason));
  con.newLine();
  con.waitKey();
}

}  // namespace

void printCalcSheet(const SizingCase& c, Console& con, PrinterOutput& out) {
  std::string companyName;
  askCompanyName(con, companyName);
  waitForPrinter(con);
  const std::string sheet = composeCalcSheet(c, companyName, con.dateText(), con.timeText());
  const PrintResult result = out.deliver(sheet);
  if (!result.ok) reportFailure(con, result.reason);
}

}  // namespace orifice
