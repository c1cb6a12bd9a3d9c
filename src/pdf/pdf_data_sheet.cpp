// The data sheet drawn with cairo's PDF surface.
//
// Page layout, in points from the top left corner:
//   title block   program | ORIFICE PLATE DATA SHEET | tag, then company and date
//   two columns   Identification, Fluid, Flow  |  Primary element, Pipe, ISO 5167-2
//   warnings      the whole width, a thick frame
//   plot | notes  the differential against the flow beside the Notes section
//   footer        source | page N of M
// When a sheet is longer than the page (a mixture of many gases, many
// warnings), everything between the title block and the footer is scaled down
// to fit, so a sheet is always one page.
#include "pdf/pdf_data_sheet.h"
#include "pdf/plot_axis.h"

#include "text/ascii.h"
#include "text/echo.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <string_view>
#include <vector>

#include "pdf/pdf_data_sheet_fonts.h"
#include "pdf/pdf_data_sheet_spool.h"
#include "os/posix_file.h"

namespace orifice {

Result<Paper> paperNamed(std::string_view name) {
  if (equalsIgnoringCase(name, "a4")) return Paper::kA4;
  if (equalsIgnoringCase(name, "letter")) return Paper::kLetter;
  return Status::error(StatusCode::kUsage, "--paper takes a4 or letter, not '" + echoText(name) + "'");
}

PaperSize paperSize(Paper paper) {
  return paper == Paper::kLetter ? PaperSize{612, 792} : PaperSize{595, 842};
}

namespace {

// Sizes, points.
constexpr double kMargin = 36;
constexpr double kColumnGap = 14;
constexpr double kSectionGap = 7;
constexpr double kTitleBlockHeight = 46;
constexpr double kFooterHeight = 18;
constexpr double kSectionTitleHeight = 11;
constexpr double kRowHeight = 9.6;
constexpr double kTableRowHeight = 8.6;
constexpr double kTextSize = 6.8;
constexpr double kMinTextSize = 5.2;
constexpr double kTitleTextSize = 7.4;
constexpr double kUnitWidth = 46;
constexpr double kCellPad = 3;
constexpr double kPlotHeight = 172;
constexpr double kNoteLine = 8.4;       // a line of the remarks
constexpr double kContinuedHeight = 11;  // "continued on page N"
constexpr double kPlotWidthShare = 0.6;
constexpr double kWarningFrame = 2.2;

struct Rgb {
  double r, g, b;
};
constexpr Rgb kInk{0, 0, 0};
constexpr Rgb kRule{0.55, 0.55, 0.55};
constexpr Rgb kTitleFill{0.88, 0.90, 0.93};
constexpr Rgb kWarningInk{0.70, 0.0, 0.0};
constexpr Rgb kWarningFill{1.0, 0.94, 0.90};
constexpr Rgb kMinorGrid{0.88, 0.88, 0.88};
constexpr Rgb kMajorGrid{0.62, 0.62, 0.62};
constexpr Rgb kCurve{0.05, 0.20, 0.60};
constexpr Rgb kBand{0.72, 0.80, 0.95};

void setColour(cairo_t* cr, Rgb c) { cairo_set_source_rgb(cr, c.r, c.g, c.b); }

enum class Face { kSans, kSansBold, kMono };

void setFont(cairo_t* cr, Face face, double size) {
  selectSheetFont(cr, face == Face::kMono ? SheetFace::kMono : face == Face::kSansBold ? SheetFace::kSansBold : SheetFace::kSans,
                  size);
}

double textWidth(cairo_t* cr, const std::string& text) { return sheetTextWidth(cr, text); }

// Text with its baseline at y: from x, or ending at x (right), or centred on x.
enum class Align { kLeft, kRight, kCentre };
void showText(cairo_t* cr, const std::string& text, double x, double y, Align align = Align::kLeft) {
  if (text.empty()) return;
  const double width = textWidth(cr, text);
  const double left = align == Align::kLeft ? x : align == Align::kRight ? x - width : x - width / 2;
  cairo_move_to(cr, left, y);
  showSheetText(cr, text);
}

void strokeLine(cairo_t* cr, double x0, double y0, double x1, double y1, double width, Rgb colour) {
  setColour(cr, colour);
  cairo_set_line_width(cr, width);
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  cairo_stroke(cr);
}

void strokeBox(cairo_t* cr, double x, double y, double w, double h, double width, Rgb colour) {
  setColour(cr, colour);
  cairo_set_line_width(cr, width);
  cairo_rectangle(cr, x, y, w, h);
  cairo_stroke(cr);
}

void fillBox(cairo_t* cr, double x, double y, double w, double h, Rgb colour) {
  setColour(cr, colour);
  cairo_rectangle(cr, x, y, w, h);
  cairo_fill(cr);
}

// The length of the UTF-8 character that starts with this byte (1 for a byte
// that starts none).
std::size_t characterLength(unsigned char lead) {
  return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
}

// A word wider than width, cut between characters into pieces that fit (a
// text without blanks, as Chinese or Japanese is written).
std::vector<std::string> brokenWord(cairo_t* cr, const std::string& word, double width) {
  std::vector<std::string> pieces;
  std::string piece;
  for (std::size_t i = 0; i < word.size();) {
    const std::size_t n = std::min(characterLength(static_cast<unsigned char>(word[i])), word.size() - i);
    const std::string character = word.substr(i, n);
    if (!piece.empty() && textWidth(cr, piece + character) > width) {
      pieces.push_back(piece);
      piece.clear();
    }
    piece += character;
    i += n;
  }
  if (!piece.empty()) pieces.push_back(piece);
  return pieces;
}

// Words of text in lines no wider than width at the current font. A word
// wider than the line is cut between its characters.
std::vector<std::string> wrapped(cairo_t* cr, const std::string& text, double width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    const std::string longer = line.empty() ? word : line + " " + word;
    if (textWidth(cr, longer) <= width) {
      line = longer;
    } else if (textWidth(cr, word) <= width) {
      if (!line.empty()) lines.push_back(line);
      line = word;
    } else {
      if (!line.empty()) lines.push_back(line);
      std::vector<std::string> pieces = brokenWord(cr, word, width);
      for (std::size_t i = 0; i + 1 < pieces.size(); ++i) lines.push_back(pieces[i]);
      line = pieces.empty() ? std::string() : pieces.back();
    }
    start = end + 1;
  }
  if (!line.empty() || lines.empty()) lines.push_back(line);
  return lines;
}

bool looksNumeric(const std::string& value) {
  if (value.empty()) return false;
  const char first = value.front();
  return (first >= '0' && first <= '9') || first == '-' || first == '+' ||
         value.compare(0, kDataSheetNoValue.size(), kDataSheetNoValue) == 0;
}

// How a row is drawn: its value's face, size and lines.
struct RowLayout {
  Face face = Face::kSans;
  double size = kTextSize;
  std::vector<std::string> lines;
  double height = kRowHeight;
};

// A row's value fits beside its label at the text size, else at a smaller
// size down to kMinTextSize, else it is wrapped over several lines.
RowLayout layoutRow(cairo_t* cr, const DataSheetRow& row, double width, bool notes) {
  RowLayout layout;
  setFont(cr, Face::kSans, kTextSize);
  const double labelWidth = textWidth(cr, row.label);
  if (notes) {
    layout.lines = wrapped(cr, row.value, width - 2 * kCellPad - 14);
    layout.height = kRowHeight + static_cast<double>(layout.lines.size() - 1) * (kTextSize + 1.6);
    return layout;
  }
  layout.face = looksNumeric(row.value) ? Face::kMono : Face::kSans;
  const double room = width - kUnitWidth - labelWidth - 3 * kCellPad - 4;
  for (double size = kTextSize; size >= kMinTextSize - 1e-9; size -= 0.4) {
    setFont(cr, layout.face, size);
    if (textWidth(cr, row.value) <= room) {
      layout.size = size;
      layout.lines = {row.value};
      return layout;
    }
  }
  layout.size = kMinTextSize;
  setFont(cr, layout.face, kMinTextSize);
  layout.lines = wrapped(cr, row.value, std::max(room, width / 2));
  layout.height = kRowHeight + static_cast<double>(layout.lines.size() - 1) * (kMinTextSize + 1.4);
  return layout;
}

double tableHeight(const DataSheetTable& table) {
  return kTableRowHeight * static_cast<double>(table.rows.size() + 1) + 4;
}

// Draws a section at (x, y) of the given width, or only measures it when
// draw is false; returns its height.
double section(cairo_t* cr, const DataSheetSection& s, double x, double y, double width, bool draw) {
  const bool notes = s.title == sheettitle::kNotes;
  double height = kSectionTitleHeight;
  std::vector<RowLayout> layouts;
  layouts.reserve(s.rows.size());
  for (const DataSheetRow& row : s.rows) {
    layouts.push_back(layoutRow(cr, row, width, notes));
    height += layouts.back().height;
  }
  for (const DataSheetTable& table : s.tables) height += tableHeight(table);
  if (!draw) return height;

  fillBox(cr, x, y, width, kSectionTitleHeight, kTitleFill);
  setColour(cr, kInk);
  setFont(cr, Face::kSansBold, kTitleTextSize);
  showText(cr, s.title, x + kCellPad, y + kSectionTitleHeight - 3);
  double rowTop = y + kSectionTitleHeight;
  const double valueRight = x + width - kUnitWidth - kCellPad;
  for (std::size_t i = 0; i < s.rows.size(); ++i) {
    const DataSheetRow& row = s.rows[i];
    const RowLayout& layout = layouts[i];
    const double baseline = rowTop + kRowHeight - 2.7;
    setColour(cr, kInk);
    setFont(cr, Face::kSans, kTextSize);
    showText(cr, row.label, x + kCellPad, baseline);
    if (notes) {
      for (std::size_t line = 0; line < layout.lines.size(); ++line) {
        showText(cr, layout.lines[line], x + kCellPad + 14, baseline + static_cast<double>(line) * (kTextSize + 1.6));
      }
    } else {
      setFont(cr, layout.face, layout.size);
      const double step = layout.lines.size() > 1 ? kMinTextSize + 1.4 : 0;
      for (std::size_t line = 0; line < layout.lines.size(); ++line) {
        showText(cr, layout.lines[line], valueRight, baseline + static_cast<double>(line) * step, Align::kRight);
      }
      setFont(cr, Face::kSans, kTextSize);
      showText(cr, row.unit, valueRight + kCellPad + 1, baseline);
    }
    rowTop += layout.height;
    strokeLine(cr, x, rowTop, x + width, rowTop, 0.3, kRule);
  }
  for (const DataSheetTable& table : s.tables) {
    const std::size_t columns = table.headings.size();
    if (columns == 0) continue;
    // The first column (a name) takes what the others, right-aligned, leave.
    const double numberWidth = std::min(70.0, (width - 2 * kCellPad) / static_cast<double>(columns));
    const double firstWidth = width - 2 * kCellPad - numberWidth * static_cast<double>(columns - 1);
    auto cellRight = [&](std::size_t column) {
      return x + kCellPad + firstWidth + numberWidth * static_cast<double>(column);
    };
    double baseline = rowTop + kTableRowHeight;
    setColour(cr, kInk);
    setFont(cr, Face::kSansBold, kTextSize - 0.4);
    showText(cr, table.headings[0], x + kCellPad + 8, baseline);
    for (std::size_t column = 1; column < columns; ++column) showText(cr, table.headings[column], cellRight(column), baseline, Align::kRight);
    strokeLine(cr, x + kCellPad + 6, baseline + 2, x + width - kCellPad, baseline + 2, 0.3, kRule);
    setColour(cr, kInk);
    for (const std::vector<std::string>& cells : table.rows) {
      baseline += kTableRowHeight;
      for (std::size_t column = 0; column < std::min(columns, cells.size()); ++column) {
        if (column == 0) {
          setFont(cr, Face::kSans, kTextSize - 0.4);
          showText(cr, cells[0], x + kCellPad + 8, baseline);
        } else {
          setFont(cr, Face::kMono, kTextSize - 0.4);
          showText(cr, cells[column], cellRight(column), baseline, Align::kRight);
        }
      }
    }
    rowTop += tableHeight(table);
    strokeLine(cr, x, rowTop, x + width, rowTop, 0.3, kRule);
  }
  strokeBox(cr, x, y, width, height, 0.7, kInk);
  return height;
}

// The warnings box: a thick frame and the warnings as numbered lines; a thin
// frame and "No warnings." when there are none. Returns its height.
double warningsBox(cairo_t* cr, const std::vector<std::string>& warnings, double x, double y, double width, bool draw) {
  constexpr double kHeading = 14;
  constexpr double kLine = 9;
  setFont(cr, Face::kSansBold, kTextSize + 0.4);
  std::vector<std::vector<std::string>> lines;
  double height = kHeading + 4;
  for (const std::string& warning : warnings) {
    lines.push_back(wrapped(cr, warning, width - 30));
    height += kLine * static_cast<double>(lines.back().size());
  }
  if (warnings.empty()) height = kHeading;
  if (!draw) return height;
  if (warnings.empty()) {
    strokeBox(cr, x, y, width, height, 0.7, kInk);
    setColour(cr, kInk);
    setFont(cr, Face::kSans, kTextSize);
    showText(cr, "No warnings.", x + kCellPad, y + kHeading - 4);
    return height;
  }
  fillBox(cr, x, y, width, height, kWarningFill);
  strokeBox(cr, x + kWarningFrame / 2, y + kWarningFrame / 2, width - kWarningFrame, height - kWarningFrame,
            kWarningFrame, kWarningInk);
  setColour(cr, kWarningInk);
  setFont(cr, Face::kSansBold, kTitleTextSize + 1);
  showText(cr, warnings.size() == 1 ? "WARNING" : "WARNINGS", x + 8, y + kHeading - 2);
  setFont(cr, Face::kSansBold, kTextSize + 0.4);
  double baseline = y + kHeading + kLine - 1;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    showText(cr, std::to_string(i + 1) + ".", x + 10, baseline);
    for (const std::string& line : lines[i]) {
      showText(cr, line, x + 22, baseline);
      baseline += kLine;
    }
  }
  return height;
}

// The plot of the differential against the flow in the box (x, y, w, h).
void plot(cairo_t* cr, const DataSheetPlot& p, double x, double y, double w, double h) {
  constexpr double kLeftRoom = 38;
  constexpr double kBottomRoom = 26;
  constexpr double kTopRoom = 14;
  constexpr double kRightRoom = 8;
  const double left = x + kLeftRoom;
  const double right = x + w - kRightRoom;
  const double top = y + kTopRoom;
  const double bottom = y + h - kBottomRoom;
  const double band = p.uncertaintyPct > 0 ? p.uncertaintyPct / 100 : 0;

  // Axes from zero to a round value at or just above the maximum point.
  // Some room above the maximum point for its label.
  constexpr double kDiffHeadroom = 1.06;
  const PlotAxis flowAxis = roundPlotAxis(p.maxFlow * (1 + band));
  const PlotAxis diffAxis = roundPlotAxis(p.maxDiff * kDiffHeadroom);
  const double flowStep = flowAxis.step;
  const double diffStep = diffAxis.step;
  const double flowTop = flowAxis.top;
  const double diffTop = diffAxis.top;
  auto px = [&](double flow) { return left + (right - left) * flow / flowTop; };
  auto py = [&](double diff) { return bottom - (bottom - top) * diff / diffTop; };

  setColour(cr, kInk);
  setFont(cr, Face::kSansBold, kTitleTextSize);
  showText(cr, "DIFFERENTIAL AGAINST FLOW", x + w / 2, y + 8, Align::kCentre);

  // Minor lines between the major ones: a differential read to two digits.
  const int flowMajors = static_cast<int>(std::lround(flowTop / flowStep));
  const int diffMajors = static_cast<int>(std::lround(diffTop / diffStep));
  const int flowMinors = plotMinorLines((right - left) / flowMajors);
  const int diffMinors = plotMinorLines((bottom - top) / diffMajors);
  for (int i = 0; i <= flowMajors * flowMinors; ++i) {
    const double gx = px(flowStep * i / flowMinors);
    const bool major = i % flowMinors == 0;
    strokeLine(cr, gx, top, gx, bottom, major ? 0.45 : 0.2, major ? kMajorGrid : kMinorGrid);
  }
  for (int i = 0; i <= diffMajors * diffMinors; ++i) {
    const double gy = py(diffStep * i / diffMinors);
    const bool major = i % diffMinors == 0;
    strokeLine(cr, left, gy, right, gy, major ? 0.45 : 0.2, major ? kMajorGrid : kMinorGrid);
  }

  cairo_save(cr);
  cairo_rectangle(cr, left, top, right - left, bottom - top);
  cairo_clip(cr);
  constexpr int kCurvePoints = 120;
  auto curve = [&](double flowScale) {  // dp = dpMax (q / (qMax flowScale))^2, q over the axis
    for (int i = 0; i <= kCurvePoints; ++i) {
      const double q = flowTop * i / kCurvePoints;
      const double ratio = q / (p.maxFlow * flowScale);
      cairo_line_to(cr, px(q), py(p.maxDiff * ratio * ratio));
    }
  };
  if (band > 0 && band < 1) {
    cairo_new_path(cr);
    cairo_move_to(cr, px(0), py(0));
    curve(1 - band);
    for (int i = kCurvePoints; i >= 0; --i) {
      const double q = flowTop * i / kCurvePoints;
      const double ratio = q / (p.maxFlow * (1 + band));
      cairo_line_to(cr, px(q), py(p.maxDiff * ratio * ratio));
    }
    cairo_close_path(cr);
    setColour(cr, kBand);
    cairo_fill(cr);
  }
  cairo_new_path(cr);
  cairo_move_to(cr, px(0), py(0));
  curve(1);
  setColour(cr, kCurve);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  cairo_restore(cr);

  strokeBox(cr, left, top, right - left, bottom - top, 0.7, kInk);
  setColour(cr, kInk);
  setFont(cr, Face::kMono, kTextSize - 0.6);
  const int flowDecimals = plotStepDecimals(flowStep);
  const int diffDecimals = plotStepDecimals(diffStep);
  for (int i = 0; i <= flowMajors; ++i) showText(cr, plotTickText(flowStep * i, flowDecimals), px(flowStep * i), bottom + 8, Align::kCentre);
  for (int i = 0; i <= diffMajors; ++i) showText(cr, plotTickText(diffStep * i, diffDecimals), left - 3, py(diffStep * i) + 2, Align::kRight);
  setFont(cr, Face::kSans, kTextSize);
  showText(cr, "FLOW, " + p.flowUnit, (left + right) / 2, bottom + 18, Align::kCentre);
  cairo_save(cr);
  cairo_move_to(cr, x + 8, (top + bottom) / 2);
  cairo_rotate(cr, -std::numbers::pi / 2);
  const std::string diffTitle = "DIFFERENTIAL, " + p.diffUnit;
  cairo_rel_move_to(cr, -textWidth(cr, diffTitle) / 2, 0);
  showSheetText(cr, diffTitle);
  cairo_restore(cr);

  // The points, each labelled on its left at its own height: the curve rises,
  // so the plot is empty there. A normal point too close below the maximum
  // point is labelled on its right, where the curve has passed.
  setFont(cr, Face::kSansBold, kTextSize - 0.4);
  auto mark = [&](double flow, double diff, const std::string& name, bool toLeft) {
    setColour(cr, kInk);
    cairo_new_path(cr);
    cairo_arc(cr, px(flow), py(diff), 2.4, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
    const std::string label = name + " " + plotPointText(flow) + " " + p.flowUnit + ", " + plotPointText(diff) + " " + p.diffUnit;
    const double width = textWidth(cr, label);
    const double labelX = std::clamp(toLeft ? px(flow) - width - 5 : px(flow) + 5, left + 2, right - width - 2);
    const double labelY = toLeft ? py(diff) - 2.5 : py(diff) + 9;
    setColour(cr, Rgb{1, 1, 1});
    cairo_rectangle(cr, labelX - 1, labelY - 6.5, width + 2, 8.5);
    cairo_fill(cr);
    setColour(cr, kInk);
    showText(cr, label, labelX, labelY);
  };
  mark(p.maxFlow, p.maxDiff, "MAX", true);
  if (p.normalFlow > 0) mark(p.normalFlow, p.normalDiff, "NORMAL", py(p.normalDiff) - py(p.maxDiff) >= 10);
  if (band > 0) {
    setFont(cr, Face::kSans, kTextSize - 0.6);
    setColour(cr, kInk);
    showText(cr, "shaded: flow uncertainty +-" + plotTickText(p.uncertaintyPct, 2) + " %", right - 2, bottom - 4, Align::kRight);
  }
}

void titleBlock(cairo_t* cr, const DataSheet& sheet, const std::string& company, const std::string& program,
                const std::string& date, double x, double y, double w) {
  strokeBox(cr, x, y, w, kTitleBlockHeight, 1.2, kInk);
  const double third = w / 4;
  strokeLine(cr, x + third, y, x + third, y + kTitleBlockHeight, 0.6, kInk);
  strokeLine(cr, x + w - third, y, x + w - third, y + kTitleBlockHeight, 0.6, kInk);
  setColour(cr, kInk);
  setFont(cr, Face::kSans, kTextSize);
  showText(cr, "Program", x + kCellPad, y + 9);
  showText(cr, "Tag", x + w - third + kCellPad, y + 9);
  setFont(cr, Face::kSansBold, 9);
  showText(cr, program, x + kCellPad, y + 22);
  setFont(cr, Face::kSansBold, 13);
  showText(cr, "ORIFICE PLATE DATA SHEET", x + w / 2, y + 20, Align::kCentre);
  setFont(cr, Face::kSansBold, 12);
  showText(cr, sheet.tag, x + w - third + kCellPad, y + 24);
  setFont(cr, Face::kSans, kTextSize + 0.6);
  showText(cr, company, x + w / 2, y + 34, Align::kCentre);
  showText(cr, date, x + w / 2, y + 42, Align::kCentre);
}

const DataSheetRow* findRow(const DataSheet& sheet, std::string_view title, std::string_view label) {
  for (const DataSheetSection& s : sheet.sections) {
    if (s.title != title) continue;
    for (const DataSheetRow& row : s.rows) {
      if (row.label == label) return &row;
    }
  }
  return nullptr;
}

std::string rowValue(const DataSheet& sheet, std::string_view label) {
  const DataSheetRow* row = findRow(sheet, sheettitle::kIdentification, label);
  return row ? row->value : std::string();
}

// Draws the body (everything between title block and footer) at (x, y) of width w;
// returns its height.
double body(cairo_t* cr, const DataSheet& sheet, double x, double y, double w, bool draw) {
  const double column = (w - kColumnGap) / 2;
  auto isLeft = [](const std::string& title) {
    return title == sheettitle::kIdentification || title == sheettitle::kFluid || title == sheettitle::kFlow ||
           title == sheettitle::kPurchase;
  };
  double leftY = y;
  double rightY = y;
  const DataSheetSection* notes = nullptr;
  for (const DataSheetSection& s : sheet.sections) {
    if (s.title == sheettitle::kNotes) {
      notes = &s;
    } else if (isLeft(s.title)) {
      leftY += section(cr, s, x, leftY, column, draw) + kSectionGap;
    } else {
      rightY += section(cr, s, x + column + kColumnGap, rightY, column, draw) + kSectionGap;
    }
  }
  double nextY = std::max(leftY, rightY);
  nextY += warningsBox(cr, sheet.warnings, x, nextY, w, draw) + kSectionGap;
  const double plotWidth = sheet.plot ? w * kPlotWidthShare : 0;
  double lowest = nextY;
  if (sheet.plot) {
    if (draw) plot(cr, *sheet.plot, x, nextY, plotWidth, kPlotHeight);
    lowest = nextY + kPlotHeight;
  }
  if (notes) {
    const double notesX = sheet.plot ? x + plotWidth + kColumnGap : x;
    const double notesWidth = sheet.plot ? w - plotWidth - kColumnGap : w;
    lowest = std::max(lowest, nextY + section(cr, *notes, notesX, nextY, notesWidth, draw));
  }
  return lowest - y;
}

// The remarks (the case's notes) as lines of the remarks box.
std::vector<std::string> remarkLines(cairo_t* cr, const std::string& remarks, double width) {
  if (remarks.empty()) return {};
  setFont(cr, Face::kSans, kTextSize);
  return wrapped(cr, remarks, width - 2 * kCellPad - 4);
}

double remarksHeight(std::size_t lines) {
  return lines == 0 ? 0 : kSectionTitleHeight + kNoteLine * static_cast<double>(lines) + 4;
}

// The remarks box: a framed box titled "Remarks" with the lines [from, to).
void remarksBox(cairo_t* cr, const std::vector<std::string>& lines, std::size_t from, std::size_t to, bool continued,
                double x, double y, double w) {
  const double height = remarksHeight(to - from);
  fillBox(cr, x, y, w, kSectionTitleHeight, kTitleFill);
  setColour(cr, kInk);
  setFont(cr, Face::kSansBold, kTitleTextSize);
  showText(cr, continued ? "Remarks (continued)" : "Remarks", x + kCellPad, y + kSectionTitleHeight - 3);
  setFont(cr, Face::kSans, kTextSize);
  double baseline = y + kSectionTitleHeight + kNoteLine - 1;
  for (std::size_t i = from; i < to; ++i, baseline += kNoteLine) showText(cr, lines[i], x + kCellPad + 2, baseline);
  strokeBox(cr, x, y, w, height, 1.0, kInk);
}

// The revision block's columns: heading and share of the width. To add a
// column: a row here and its cell in revisionCells.
struct RevisionColumn {
  std::string_view heading;
  double share;
};
constexpr std::array kRevisionColumns{
    RevisionColumn{"Rev", 0.06}, RevisionColumn{"Date", 0.11}, RevisionColumn{"Description", 0.41},
    RevisionColumn{"Prepared", 0.14}, RevisionColumn{"Checked", 0.14}, RevisionColumn{"Approved", 0.14},
};
std::array<const std::string*, 6> revisionCells(const DataSheetRevision& r) {
  return {&r.revision, &r.date, &r.note, &r.preparedBy, &r.checkedBy, &r.approvedBy};
}

// Each revision's cells wrapped in their columns.
using RevisionLayout = std::vector<std::array<std::vector<std::string>, 6>>;
RevisionLayout layoutRevisions(cairo_t* cr, const std::vector<DataSheetRevision>& revisions, double w) {
  RevisionLayout layout;
  setFont(cr, Face::kSans, kTextSize);
  for (const DataSheetRevision& r : revisions) {
    std::array<std::vector<std::string>, 6> cells;
    const auto texts = revisionCells(r);
    for (std::size_t c = 0; c < cells.size(); ++c) {
      cells[c] = wrapped(cr, *texts[c], w * kRevisionColumns[c].share - 2 * kCellPad);
    }
    layout.push_back(std::move(cells));
  }
  return layout;
}
double revisionRowHeight(const std::array<std::vector<std::string>, 6>& cells) {
  std::size_t lines = 1;
  for (const auto& cell : cells) lines = std::max(lines, cell.size());
  return kTableRowHeight * static_cast<double>(lines) + 1.5;
}
// The block's title and headings; an empty block has one empty row.
constexpr double kRevisionHead = kSectionTitleHeight + kTableRowHeight + 2;

double revisionsHeight(const RevisionLayout& layout, std::size_t from, std::size_t to) {
  double height = kRevisionHead + 2;
  if (from == to) return height + kTableRowHeight + 1.5;
  for (std::size_t i = from; i < to; ++i) height += revisionRowHeight(layout[i]);
  return height;
}

void revisionBlock(cairo_t* cr, const RevisionLayout& layout, std::size_t from, std::size_t to, bool continued,
                   double x, double y, double w) {
  const double height = revisionsHeight(layout, from, to);
  fillBox(cr, x, y, w, kSectionTitleHeight, kTitleFill);
  setColour(cr, kInk);
  setFont(cr, Face::kSansBold, kTitleTextSize);
  showText(cr, continued ? "Revisions (continued)" : "Revisions", x + kCellPad, y + kSectionTitleHeight - 3);
  std::array<double, 6> left{};
  double cx = x;
  for (std::size_t c = 0; c < left.size(); ++c) {
    left[c] = cx;
    cx += w * kRevisionColumns[c].share;
  }
  setFont(cr, Face::kSansBold, kTextSize - 0.4);
  const double headBaseline = y + kSectionTitleHeight + kTableRowHeight - 1;
  for (std::size_t c = 0; c < left.size(); ++c) showText(cr, std::string(kRevisionColumns[c].heading), left[c] + kCellPad, headBaseline);
  double rowTop = y + kRevisionHead;
  strokeLine(cr, x, rowTop, x + w, rowTop, 0.5, kInk);
  setFont(cr, Face::kSans, kTextSize);
  for (std::size_t i = from; i < to; ++i) {
    const auto& cells = layout[i];
    setColour(cr, kInk);
    for (std::size_t c = 0; c < cells.size(); ++c) {
      double baseline = rowTop + kTableRowHeight - 1;
      for (const std::string& line : cells[c]) {
        showText(cr, line, left[c] + kCellPad, baseline);
        baseline += kTableRowHeight;
      }
    }
    rowTop += revisionRowHeight(cells);
    strokeLine(cr, x, rowTop, x + w, rowTop, 0.3, kRule);
  }
  for (std::size_t c = 1; c < left.size(); ++c) strokeLine(cr, left[c], y + kSectionTitleHeight, left[c], y + height, 0.3, kRule);
  strokeBox(cr, x, y, w, height, 1.0, kInk);
}

// What one page of a sheet holds: the body (on the first page only, at a
// scale), and the remark lines and revision rows [from, to) it shows.
struct PagePlan {
  bool body = false;
  double bodyScale = 1;
  std::size_t remarksFrom = 0, remarksTo = 0;
  std::size_t revisionsFrom = 0, revisionsTo = 0;
  bool continues = false;  // the rest is on the next page
};

// A sheet measured for its pages.
struct SheetLayout {
  double bodyHeight = 0;
  std::vector<std::string> remarks;
  RevisionLayout revisions;
  std::vector<PagePlan> pages;
};

double bodyTopOf() { return kMargin + kTitleBlockHeight + kSectionGap + 2; }
double roomOf(PaperSize paper) { return paper.heightPt - kMargin - kFooterHeight - bodyTopOf(); }

// Fills a page's remaining room with revision rows, then remark lines, from
// where the pages before left off; at least one of either when forced.
void fillPage(PagePlan& page, const SheetLayout& sheet, std::size_t& nextRevision, std::size_t& nextRemark,
              double room, bool force) {
  page.revisionsFrom = page.revisionsTo = nextRevision;
  page.remarksFrom = page.remarksTo = nextRemark;
  const std::size_t revisionCount = sheet.revisions.size();
  const std::size_t remarkCount = sheet.remarks.size();
  // The revision block is always drawn, so its head is always counted.
  double used = revisionsHeight(sheet.revisions, nextRevision, nextRevision) - kTableRowHeight - 1.5;
  while (page.revisionsTo < revisionCount) {
    const double row = revisionRowHeight(sheet.revisions[page.revisionsTo]);
    if (used + row + kContinuedHeight > room && !(force && page.revisionsTo == page.revisionsFrom)) break;
    used += row;
    ++page.revisionsTo;
  }
  if (page.revisionsTo == page.revisionsFrom) used += kTableRowHeight + 1.5;  // the empty row
  if (page.revisionsTo == revisionCount && nextRemark < remarkCount) {
    used += remarksHeight(0) + kSectionTitleHeight + 4 + kSectionGap;
    while (page.remarksTo < remarkCount) {
      const bool last = page.remarksTo + 1 == remarkCount;
      if (used + kNoteLine + (last ? 0 : kContinuedHeight) > room &&
          !(force && page.revisionsTo == page.revisionsFrom && page.remarksTo == page.remarksFrom)) {
        break;
      }
      used += kNoteLine;
      ++page.remarksTo;
    }
  }
  nextRevision = page.revisionsTo;
  nextRemark = page.remarksTo;
  page.continues = nextRevision < revisionCount || nextRemark < remarkCount;
}

// bodyHeight: the body's height when it was measured before (0: measure it).
SheetLayout planSheet(cairo_t* cr, const DataSheet& sheet, PaperSize paper, double bodyHeight = 0) {
  SheetLayout layout;
  const double w = paper.widthPt - 2 * kMargin;
  const double room = roomOf(paper);
  layout.bodyHeight = bodyHeight > 0 ? bodyHeight : body(cr, sheet, kMargin, bodyTopOf(), w, false);
  layout.remarks = remarkLines(cr, sheet.remarks, w);
  layout.revisions = layoutRevisions(cr, sheet.revisions, w);
  const double extras = remarksHeight(layout.remarks.size()) + (layout.remarks.empty() ? 0 : kSectionGap) +
                        revisionsHeight(layout.revisions, 0, layout.revisions.size());
  PagePlan first;
  first.body = true;
  const double bodyRoom = room - kSectionGap;
  if (layout.bodyHeight + extras <= bodyRoom || extras <= 0.3 * room) {
    // One page: the body scaled down when it is longer than its room.
    first.bodyScale = std::min(1.0, (bodyRoom - extras) / layout.bodyHeight);
    first.remarksTo = layout.remarks.size();
    first.revisionsTo = layout.revisions.size();
    layout.pages.push_back(first);
    return layout;
  }
  // The body as it is (or at the scale that leaves 30 % of the page), and the
  // revisions and remarks that fit below it; the rest on the pages after.
  first.bodyScale = std::min(1.0, 0.7 * room / layout.bodyHeight);
  std::size_t nextRevision = 0;
  std::size_t nextRemark = 0;
  fillPage(first, layout, nextRevision, nextRemark, bodyRoom - layout.bodyHeight * first.bodyScale, false);
  layout.pages.push_back(first);
  while (layout.pages.back().continues) {
    PagePlan next;
    fillPage(next, layout, nextRevision, nextRemark, room - kContinuedHeight, true);
    layout.pages.push_back(next);
  }
  return layout;
}

void drawFooter(cairo_t* cr, const DataSheet& sheet, PaperSize paper, int page, int totalPages) {
  const double w = paper.widthPt - 2 * kMargin;
  const double footerY = paper.heightPt - kMargin;
  strokeLine(cr, kMargin, footerY - 9, kMargin + w, footerY - 9, 0.5, kInk);
  setColour(cr, kInk);
  setFont(cr, Face::kSans, kTextSize);
  showText(cr, sheet.source.empty() ? std::string() : "Source: " + sheet.source, kMargin, footerY);
  showText(cr, "ORIFICE PLATE DATA SHEET " + sheet.tag, kMargin + w / 2, footerY, Align::kCentre);
  showText(cr, "page " + std::to_string(page) + " of " + std::to_string(totalPages), kMargin + w, footerY, Align::kRight);
}

// Draws one page of a sheet as planned; page is its number in the document.
void drawPage(cairo_t* cr, const DataSheet& sheet, const SheetLayout& layout, const PagePlan& plan, PaperSize paper,
              int page, int totalPages) {
  const double w = paper.widthPt - 2 * kMargin;
  titleBlock(cr, sheet, rowValue(sheet, "Company"), rowValue(sheet, "Program"), rowValue(sheet, "Calculated"),
             kMargin, kMargin, w);
  const double bodyTop = bodyTopOf();
  const double bottom = bodyTop + roomOf(paper);
  double y = bodyTop;
  if (plan.body) {
    cairo_save(cr);
    if (plan.bodyScale < 1) {
      // Scaled about the body's top centre, its width kept within the margins.
      cairo_translate(cr, kMargin + w * (1 - plan.bodyScale) / 2, bodyTop);
      cairo_scale(cr, plan.bodyScale, plan.bodyScale);
      body(cr, sheet, 0, 0, w, true);
    } else {
      body(cr, sheet, kMargin, bodyTop, w, true);
    }
    cairo_restore(cr);
    y += layout.bodyHeight * plan.bodyScale + kSectionGap;
  } else {
    setColour(cr, kInk);
    setFont(cr, Face::kSansBold, kTitleTextSize + 1);
    showText(cr, "(continued from page " + std::to_string(page - 1) + ")", kMargin, y + 8);
    y += kContinuedHeight;
  }
  if (plan.remarksTo > plan.remarksFrom) {
    remarksBox(cr, layout.remarks, plan.remarksFrom, plan.remarksTo, plan.remarksFrom > 0, kMargin, y, w);
    y += remarksHeight(plan.remarksTo - plan.remarksFrom) + kSectionGap;
  }
  // The revision block stands at the foot of the page, as a drawing's does.
  const double revisionHeight = revisionsHeight(layout.revisions, plan.revisionsFrom, plan.revisionsTo);
  const double continuedRoom = plan.continues ? kContinuedHeight : 0;
  const double revisionY = std::max(y, bottom - revisionHeight - continuedRoom);
  if (plan.body || plan.revisionsTo > plan.revisionsFrom) {
    revisionBlock(cr, layout.revisions, plan.revisionsFrom, plan.revisionsTo, plan.revisionsFrom > 0, kMargin,
                  revisionY, w);
  }
  if (plan.continues) {
    setColour(cr, kInk);
    setFont(cr, Face::kSansBold, kTextSize + 0.4);
    showText(cr, "continued on page " + std::to_string(page + 1), kMargin + w, revisionY + revisionHeight + 8,
             Align::kRight);
  }
  drawFooter(cr, sheet, paper, page, totalPages);
}

// Documents open now. When the last one ends, cairo's font caches and
// fontconfig's are released, so that a program writing a document keeps no
// memory of it afterwards (and a leak checker sees none).
int gOpenDocuments = 0;

void releaseFontCaches() {
  releaseSheetFonts();
  cairo_debug_reset_static_data();
  FcFini();
}

}  // namespace

struct DataSheetPdf::State {
  State() { ++gOpenDocuments; }
  std::string path;
  ReplacementFile file;    // the temporary file that replaces path, when replacing
  bool replacing = false;  // false: a device or FIFO written directly through fd
  PaperSize paper{};
  int pages = 0;  // counted as the sheets are added, continuation pages included
  std::optional<DataSheetSpool> spool;
  std::vector<double> bodyHeights;  // of the sheets added, measured once
  int fd = -1;
  int writeError = 0;  // errno of the first failed write
  bool committed = false;
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;

  ~State() {
    if (cr) cairo_destroy(cr);
    if (surface) {
      // Finishing writes the document's end; a discarded document need not have one.
      writeError = writeError == 0 ? -1 : writeError;
      cairo_surface_destroy(surface);
    }
    if (fd >= 0 && !replacing) ::close(fd);
    if (!committed) file.discard();
    if (--gOpenDocuments == 0) releaseFontCaches();
  }

  static cairo_status_t write(void* closure, const unsigned char* data, unsigned int length) {
    auto* self = static_cast<State*>(closure);
    if (self->writeError != 0) return CAIRO_STATUS_WRITE_ERROR;
    std::size_t done = 0;
    while (done < length) {
      const ssize_t wrote = ::write(self->fd, data + done, length - done);
      if (wrote < 0) {
        if (errno == EINTR) continue;
        self->writeError = errno;
        return CAIRO_STATUS_WRITE_ERROR;
      }
      done += static_cast<std::size_t>(wrote);
    }
    return CAIRO_STATUS_SUCCESS;
  }

  std::string failure() const {
    if (writeError > 0) return "cannot write " + echoText(path) + ": " + std::strerror(writeError);
    if (cr && cairo_status(cr) != CAIRO_STATUS_SUCCESS) return "cannot draw " + echoText(path) + ": " + cairo_status_to_string(cairo_status(cr));
    if (surface && cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
      return "cannot write " + echoText(path) + ": " + cairo_status_to_string(cairo_surface_status(surface));
    }
    return {};
  }
};

DataSheetPdf::DataSheetPdf(std::unique_ptr<State> state) : state_(std::move(state)) {}
DataSheetPdf::DataSheetPdf(DataSheetPdf&&) noexcept = default;
DataSheetPdf& DataSheetPdf::operator=(DataSheetPdf&&) noexcept = default;
DataSheetPdf::~DataSheetPdf() = default;

Result<DataSheetPdf> DataSheetPdf::create(const std::string& path, Paper paper) {
  const auto refused = [](std::string reason) { return Status::error(StatusCode::kIoFailed, std::move(reason)); };
  auto state = std::make_unique<State>();
  state->path = path;
  state->paper = paperSize(paper);
  // A device or FIFO is written as it is; anything else is replaced whole, as batch -o replaces its output.
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
    return refused("cannot write " + echoText(path) + ": it is a directory");
  }
  if (ReplacementFile::isSpecial(path)) {
    state->fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (state->fd < 0) {
      return refused("cannot write " + echoText(path) + ": " + std::strerror(errno));
    }
  } else {
    if (const Status opened = state->file.open(path); !opened.isOk()) {
      return refused("cannot write " + echoText(path) + ": " +
                     (opened.code() == StatusCode::kIsADirectory ? std::string("it is a directory") : opened.message()));
    }
    state->fd = state->file.fd();
    state->replacing = true;
  }
  State* raw = state.get();
  state->surface = cairo_pdf_surface_create_for_stream(&State::write, raw, state->paper.widthPt, state->paper.heightPt);
  cairo_pdf_surface_restrict_to_version(state->surface, CAIRO_PDF_VERSION_1_5);
  cairo_pdf_surface_set_metadata(state->surface, CAIRO_PDF_METADATA_TITLE, "Orifice plate data sheets");
  cairo_pdf_surface_set_metadata(state->surface, CAIRO_PDF_METADATA_CREATOR, "orifice");
  state->cr = cairo_create(state->surface);
  Result<DataSheetSpool> spool = DataSheetSpool::create();
  if (!spool.isOk()) return spool.status();
  state->spool.emplace(std::move(spool).value());
  if (std::string reason = state->failure(); !reason.empty()) return refused(reason);
  return DataSheetPdf(std::move(state));
}

Status DataSheetPdf::addPage(const DataSheet& sheet) {
  State& s = *state_;
  // Measured now, for the count of pages; drawn at the commit, numbered.
  const SheetLayout layout = planSheet(s.cr, sheet, s.paper);
  s.pages += static_cast<int>(layout.pages.size());
  s.bodyHeights.push_back(layout.bodyHeight);
  return s.spool->add(sheet);
}

// Draws every sheet of the spool on its pages, "page N of M"; the reason why not.
std::string DataSheetPdf::drawSpooled() {
  State& s = *state_;
  if (const Status rewound = s.spool->rewind(); !rewound.isOk()) return rewound.message();
  int page = 0;
  for (std::size_t n = 0;; ++n) {
    Result<std::optional<DataSheet>> read = s.spool->next();
    if (!read.isOk()) return read.status().message();
    const std::optional<DataSheet>& sheet = read.value();
    if (!sheet) return {};
    const SheetLayout layout = planSheet(s.cr, *sheet, s.paper, n < s.bodyHeights.size() ? s.bodyHeights[n] : 0);
    for (const PagePlan& plan : layout.pages) {
      const WriteSignalsHeld held;
      drawPage(s.cr, *sheet, layout, plan, s.paper, ++page, s.pages);
      cairo_show_page(s.cr);
      // The page's objects go to the file now rather than at the end.
      cairo_surface_flush(s.surface);
      if (std::string failed = s.failure(); !failed.empty()) return failed;
    }
  }
}

int DataSheetPdf::pagesAdded() const { return state_->pages; }

Status DataSheetPdf::commit() {
  State& s = *state_;
  if (std::string reason = drawSpooled(); !reason.empty()) {
    return Status::error(StatusCode::kIoFailed, reason);  // the destructor removes the temporary file
  }
  const WriteSignalsHeld held;
  cairo_destroy(s.cr);
  s.cr = nullptr;
  cairo_surface_finish(s.surface);
  std::string reason = s.failure();
  cairo_surface_destroy(s.surface);
  s.surface = nullptr;
  if (s.replacing) {
    s.fd = -1;  // the replacement file's own
    if (reason.empty()) {
      if (const Status committed = s.file.commit(); !committed.isOk()) {
        reason = "cannot write " + echoText(s.path) + ": " + committed.message();
      }
    }
  } else {
    const int closed = ::close(s.fd);
    const int closeError = errno;
    s.fd = -1;
    if (reason.empty() && closed != 0) reason = "cannot write " + echoText(s.path) + ": " + std::strerror(closeError);
  }
  if (!reason.empty()) return Status::error(StatusCode::kIoFailed, reason);  // the destructor removes the temporary file
  s.committed = true;
  return Status::ok();
}

}  // namespace orifice
