// The API's handlers (docs/api.md): the access checks, then one function per
// endpoint. A case is computed as the one-row case file its keys and values
// make, by runBatch itself: the row is the batch run's own output, and the
// data sheet's sections and plot are the sheet the run composes.
#include "web/web_api.h"

#include "casefile/revision_history.h"

#include <algorithm>
#include <cstddef>
#include <sstream>
#include <string>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "casefile/case_columns.h"
#include "casefile/case_reader.h"
#include "casefile/case_row.h"
#include "casefile/csv.h"
#include "text/ascii.h"
#include "text/echo.h"
#include "text/number_cell.h"

namespace orifice::web {
namespace {

using Json = nlohmann::ordered_json;

constexpr std::string_view kApi = "/api/";
// Source name for runs made from a request's single case; compute and save pass it through
// requestSettings, and datasheetOfCase also prints it on the sheet.
constexpr std::string_view kServeSource = "orifice serve";
// The plot's points from zero to the maximum flow.
constexpr int kPlotPoints = 21;

// The replace handler writes U+FFFD for bytes that are not UTF-8, where the library's default
// would throw. Cells and echoed text can hold such bytes. Answers built here are marked no-store
// because they depend on the request, the clock or the state of the log.
Response json(int status, const Json& body) {
  Response r;
  r.status = status;
  r.body = body.dump(-1, ' ', false, Json::error_handler_t::replace);
  r.headers.emplace_back("Cache-Control", "no-store");
  return r;
}

// Compares in time independent of where the texts differ.
bool sameSecret(std::string_view a, std::string_view b) {
  // Only a difference in length ends the comparison early. For equal lengths the loop ORs the XOR
  // of each byte pair into differ and runs to the end, wherever the first mismatch lies.
  if (a.size() != b.size()) return false;
  unsigned char differ = 0;
  for (std::size_t i = 0; i < a.size(); ++i) differ |= static_cast<unsigned char>(a[i] ^ b[i]);
  return differ == 0;
}

// The value of a cookie in a Cookie header ("a=1; orifice_token=X"), or empty.
std::string_view cookieValue(std::string_view header, std::string_view name) {
  // Traced for "a=1; orifice_token=X" and the name orifice_token: the first pair "a=1" does not
  // match, four characters are dropped, and the trimmed second pair yields "X". The result is a
  // view into the header, so the header's text must outlive it.
  while (!header.empty()) {
    const std::size_t end = header.find(';');
    std::string_view pair = trimBlanks(header.substr(0, end));
    // The size test keeps pair[name.size()] in range, and the '=' test refuses a longer name that
    // merely starts the same, such as orifice_token2.
    if (pair.size() > name.size() && pair.substr(0, name.size()) == name && pair[name.size()] == '=') {
      return pair.substr(name.size() + 1);
    }
    // The last pair has no ';' after it. Without this break, npos + 1 would wrap to 0, nothing
    // would be removed and the loop would not end.
    if (end == std::string_view::npos) break;
    header.remove_prefix(end + 1);
  }
  return {};
}

// Compares the whole Host text, port included, without regard to case. A server reachable under
// several names needs each of them in the list.
bool hostServed(const Settings& settings, std::string_view host) {
  return std::any_of(settings.hosts.begin(), settings.hosts.end(),
                     [&](const std::string& h) { return equalsIgnoringCase(h, host); });
}

// ---- A case as a one-row case file, run as a batch ---------------------------

// Writes the JSON case as a header and one row; false with the reason.
bool caseCsv(const Json& body, std::string& csv, std::string& reason) {
  // Header and row grow in one pass, the header straight into csv and the cells into row, which is
  // joined on at the end. {"tag": "FE-1", "pipe_id_in": 4.026} gives a line naming tag and
  // pipe_id_in and a line with FE-1 and 4.026. When this returns false, csv may already hold part
  // of a header and must be dropped.
  if (!body.is_object()) {
    reason = "the case must be a JSON object of columns and cells";
    return false;
  }
  if (body.empty()) {
    reason = "the case has no columns";
    return false;
  }
  std::string row;
  CsvRowWriter header(csv);
  CsvRowWriter cells(row);
  for (const auto& [name, value] : body.items()) {
    header.text(name);
    if (value.is_string()) {
      cells.text(value.get<std::string>());
    } else if (value.is_number()) {
      // A number becomes its JSON text, the shortest that reads back as the same double, so no
      // digits are lost on the way into the file.
      cells.text(value.dump());
    } else if (value.is_null()) {
      // An empty cell is still written, since skipping it would shift the later cells under the
      // wrong headers.
      cells.empty();
    } else {
      // Booleans, arrays and nested objects end here; they have no single-cell form.
      reason = echoText(name) + ": a cell is a string, a number or null";
      return false;
    }
  }
  header.endRow();
  cells.endRow();
  csv += row;
  return true;
}

// Keeps the one data sheet a one-row run composes.
class KeptSheet : public DataSheetSink {
 public:
  // Keeps a copy, because the caller's sheet is only lent for the call. A second sheet would
  // replace the first, so this sink suits one-row runs only.
  Status add(const DataSheet& sheet) override {
    sheet_ = sheet;
    return Status::ok();
  }
  std::optional<DataSheet> sheet_;
};

// What one run leaves behind. Check outcome.end for kUnreadable first: computeJson expects a run
// that got past its header. The sheet is absent when the run composed none.
struct RowRun {
  BatchOutcome outcome;
  std::string output;  // the run's CSV: the header and the row
  std::optional<DataSheet> sheet;
};

// Works on a copy of the settings, so the pointer to the local sink does not reach the caller's
// object. The sink lives until runBatch has returned, and only then is its sheet moved into the
// result.
RowRun runOneRow(const std::string& csv, const BatchSettings& base) {
  RowRun run;
  KeptSheet kept;
  BatchSettings settings = base;
  settings.dataSheets = &kept;
  std::istringstream in(csv);
  std::ostringstream out;
  run.outcome = runBatch(in, out, settings, nullptr, nullptr);
  run.output = std::move(out).str();
  run.sheet = std::move(kept.sheet_);
  return run;
}

// The outcome's word for a one-row run.
std::string_view outcomeOf(const BatchCounts& counts) {
  // The first count above zero, in this order, gives the word. A row that none of the three
  // counted is "refused", the one outcome for which computeJson looks for a column to point at.
  if (counts.computed > 0) return "computed";
  if (counts.outsideLimits > 0) return "outside_limits";
  if (counts.stopped > 0) return "stopped";
  return "refused";
}

// Built member by member: nlohmann-json's brace lists copy every value they hold.
Json sectionsJson(const DataSheet& sheet) {
  Json sections = Json::array();
  for (const DataSheetSection& s : sheet.sections) {
    Json rows = Json::array();
    for (const DataSheetRow& r : s.rows) {
      Json row = Json::object();
      // ordered_json writes keys in the order they are first set, so the order of these
      // assignments is the order in the answer.
      row["label"] = r.label;
      row["value"] = r.value;
      row["unit"] = r.unit;
      rows.push_back(std::move(row));
    }
    Json tables = Json::array();
    for (const DataSheetTable& t : s.tables) {
      Json table = Json::object();
      table["headings"] = t.headings;
      table["rows"] = t.rows;
      tables.push_back(std::move(table));
    }
    Json section = Json::object();
    section["title"] = s.title;
    section["rows"] = std::move(rows);
    section["tables"] = std::move(tables);
    sections.push_back(std::move(section));
  }
  return sections;
}

Json plotJson(const DataSheetPlot& plot) {
  Json points = Json::array();
  for (int i = 0; i < kPlotPoints; ++i) {
    // 21 points have 20 gaps between them, so dividing by kPlotPoints - 1 puts the first point at
    // zero and the last at the maximum flow.
    const double flow = plot.maxFlow * i / (kPlotPoints - 1);
    const double ratio = flow / plot.maxFlow;
    points.push_back(Json::array({flow, plot.maxDiff * ratio * ratio}));
  }
  Json normal = nullptr;
  // Stays null when the sheet gives no normal flow above zero, so the key is present in either
  // case.
  if (plot.normalFlow > 0) normal = {{"flow", plot.normalFlow}, {"diff", plot.normalDiff}};
  return {{"flow_unit", plot.flowUnit},
          {"diff_unit", plot.diffUnit},
          {"max", {{"flow", plot.maxFlow}, {"diff", plot.maxDiff}}},
          {"normal", normal},
          {"uncertainty_pct", plot.uncertaintyPct},
          {"points", points}};
}

// The cells of the header and first row of a CSV text, by column name.
std::vector<std::pair<std::string, std::string>> csvRow(const std::string& text) {
  // Names come from the first record and cells from the second. With no header the result is
  // empty; with a header alone each name keeps an empty cell. A short row leaves its last names
  // empty, and cells beyond the header are dropped.
  std::istringstream in(text);
  CsvReader reader(in);
  reader.detectDialect();
  std::vector<std::pair<std::string, std::string>> row;
  if (reader.next() != CsvRead::kRecord) return row;
  for (const std::string_view name : reader.cells()) row.emplace_back(std::string(name), std::string());
  if (reader.next() != CsvRead::kRecord) return row;
  const auto cells = reader.cells();
  for (std::size_t i = 0; i < row.size() && i < cells.size(); ++i) row[i].second = std::string(cells[i]);
  return row;
}

// The column a message names before its ": " ("pipe_id_in: ..."), or empty.
std::string columnNamedBy(std::string_view message) {
  const std::size_t colon = message.find(": ");
  if (colon == std::string_view::npos) return {};
  const std::string_view name = message.substr(0, colon);
  // The text before the colon counts only if it is a column the program knows; a message that has
  // ": " for another reason yields an empty name.
  if (columnNamed(name).column < 0) return {};
  return std::string(name);
}

// The answer of compute (and save) for a one-row run that read its header.
Json computeJson(const RowRun& run) {
  Json row = Json::object();
  std::string status;
  std::string warnings;
  for (auto& [name, cell] : csvRow(run.output)) {
    // Status and warnings are copied before the move further down empties the cell.
    if (name == "status") status = cell;
    if (name == "warnings") warnings = cell;
    row[name] = std::move(cell);
  }
  Json warningList = Json::array();
  // Cuts the warnings cell at each "; ". "bore small; beta high" is cut at position 10, then 12
  // characters are dropped and "beta high" is the last piece. An empty cell skips the loop and
  // gives an empty list. A warning must not contain "; " itself, or it would be split in two.
  for (std::string_view rest = warnings; !rest.empty();) {
    const std::size_t end = rest.find("; ");
    warningList.push_back(std::string(rest.substr(0, end)));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 2);
  }
  const std::string_view outcome = outcomeOf(run.outcome.counts);
  Json body = Json::object();
  body["row"] = std::move(row);
  body["status"] = status;
  body["outcome"] = outcome;
  // Only a refusal has its status searched for a column name; for other outcomes the key is an
  // empty string.
  body["status_column"] = outcome == "refused" ? columnNamedBy(status) : std::string();
  body["warnings"] = std::move(warningList);
  // Without a sheet, sections is an empty array and plot is null, so both keys are present whether
  // or not the row computed.
  body["sections"] = run.sheet ? sectionsJson(*run.sheet) : Json::array();
  body["plot"] = run.sheet && run.sheet->plot ? plotJson(*run.sheet->plot) : Json(nullptr);
  return body;
}

// The one-row CSV of a request's case; an error response when there is none.
std::optional<Response> caseOfRequest(const Request& request, std::string& csv) {
  // The size is tested before the parse, so an oversized body costs no parsing. An empty result
  // means csv now holds the case; otherwise the caller returns the response as it is.
  if (request.body.size() > kCaseBodyLimit) {
    return errorResponse(413, "too_large", "a case is at most " + std::to_string(kCaseBodyLimit) + " bytes");
  }
  Json body;
  try {
    // The order of the handlers matters: parse_error derives from exception and carries the byte
    // position. The second handler takes the library's other errors, such as a number like 1e999
    // that no double can hold.
    body = Json::parse(request.body);
  } catch (const Json::parse_error& e) {
    return errorResponse(400, "bad_json", "the body is not JSON: byte " + std::to_string(e.byte));
  } catch (const Json::exception&) {
    return errorResponse(400, "bad_json", "the body is not JSON that can be read (a number out of range?)");
  }
  std::string reason;
  if (!caseCsv(body, csv, reason)) return errorResponse(400, "bad_case", reason);
  return std::nullopt;
}

// A run that could not read its own header: the keys make no case file.
Response unreadableCase(const RowRun& run) {
  return errorResponse(400, "bad_case", "the keys do not make a case file's header: " + run.outcome.fault.message());
}

// ---- The case log --------------------------------------------------------------

struct LogRow {
  // One row of the log with each cell beside its column's name. The line number is kept so that a
  // data sheet can cite where the row stands; fault is empty for a whole row.
  long line = 0;
  std::vector<std::pair<std::string, std::string>> cells;
  std::string fault;  // a damaged row: its located fault
};

// One tag's summary for listCases. The texts are those of the tag's latest row, rows counts its
// rows, and lastSeen is the position of its latest row among the rows visited, which serves as the
// sort key.
struct TagEntry {
  std::string tag;
  std::string calculatedAt, fluidName, method, option, status;
  std::size_t rows = 0;
  std::size_t lastSeen = 0;
};

// Reads the log row by row as the program's own file (one row a line); calls
// visit(tagCell, row) for each row whose tag cell is whole. False with the
// located fault when the log as a whole cannot be read.
template <typename Visit>
bool readLog(std::istream& in, std::string& fault, Visit visit) {
  CaseCsvReader reader(in);
  reader.readRowsAsSingleLines();
  const FileStatus header = reader.readHeader();
  if (!header.isOk()) {
    fault = header.located();
    return false;
  }
  // A log with no header yet is an empty log and no failure: listCases then answers with an empty
  // list and rowsOfTag with 404.
  if (!reader.hasHeader()) return true;
  std::vector<std::string> names;
  for (const LayoutColumn& l : reader.columns().layout()) names.push_back(layoutColumnName(l));
  // The names are gathered in the order of the file's own header, so names[i] belongs to cells[i].
  // The position is negative when the log has no tag column, and then each row is passed over.
  const int tagAt = reader.columns().positionOf(Column::kTag);
  for (;;) {
    const CsvRead read = reader.next();
    if (read == CsvRead::kEnd) break;
    // Two kinds of fault part here. One the reader cannot get past fails the whole log; one it can
    // get past marks a single damaged row, which is still visited with its fault as long as its
    // tag cell exists.
    if (read == CsvRead::kFault && !reader.canGoOn()) {
      fault = reader.fault().located();
      return false;
    }
    const auto cells = reader.cells();
    if (tagAt < 0 || static_cast<std::size_t>(tagAt) >= cells.size()) continue;
    LogRow row;
    row.line = reader.line();
    // The cells are copied into the row because the reader goes on to the next record. A visitor
    // may therefore keep or move the row, but must copy the tag cell if it needs it after the
    // call.
    for (std::size_t i = 0; i < cells.size() && i < names.size(); ++i) row.cells.emplace_back(names[i], cells[i]);
    if (read == CsvRead::kFault) row.fault = reader.fault().located();
    visit(cells[static_cast<std::size_t>(tagAt)], row);
  }
  return true;
}

// Gives an empty text both for an empty cell and for a column the log does not have; callers
// cannot tell the two apart.
std::string cellOf(const LogRow& row, std::string_view name) {
  for (const auto& [n, cell] : row.cells) {
    if (n == name) return cell;
  }
  return {};
}

Json rowJson(const LogRow& row) {
  Json cells = Json::object();
  for (const auto& [name, cell] : row.cells) cells[name] = cell;
  Json r = {{"line", row.line}, {"cells", cells}};
  // The key appears only on damaged rows, so its presence alone tells them from whole ones.
  if (!row.fault.empty()) r["fault"] = row.fault;
  return r;
}

// The tag's rows of the log, oldest first; an error response when the log cannot be read.
std::optional<Response> rowsOfTag(CaseStore& store, std::string_view tag, std::vector<LogRow>& rows) {
  // On success rows holds at least one row, in file order. history and datasheetOfTag rely on that
  // when they take rows.back() as the newest.
  if (store.off()) return errorResponse(409, "log_off", "the case log is off (ORIFICE_CASES=off)");
  std::string error;
  const std::unique_ptr<std::istream> in = store.read(error);
  if (!in) return errorResponse(500, "log_unreadable", error);
  std::string fault;
  const bool read = readLog(*in, fault, [&](std::string_view tagCell, LogRow& row) {
    if (sameTag(tagCell, tag)) rows.push_back(std::move(row));
  });
  if (!read) return errorResponse(500, "log_unreadable", store.fileName() + ": " + fault);
  if (rows.empty()) return errorResponse(404, "tag_not_found", "tag " + echoText(tag) + " is not in " + store.fileName());
  return std::nullopt;
}

// A one-row case file of a log row: the log's columns, the row's cells.
std::string logRowCsv(const LogRow& row) {
  // Feeds a logged row back to runOneRow, so its data sheet is computed again from the logged
  // cells. A header is written only for cells the row has, so the two lines have equal length.
  std::string csv;
  std::string cells;
  CsvRowWriter header(csv);
  CsvRowWriter w(cells);
  for (const auto& [name, cell] : row.cells) {
    header.text(name);
    w.text(cell);
  }
  header.endRow();
  w.endRow();
  return csv + cells;
}

// Start, one add for each sheet, then finish; the first step that fails becomes a 500 and no
// partial PDF is sent. The document is owned by started, which must stay in scope while doc is
// used.
Response pdfOf(SheetPrinter& printer, const std::vector<DataSheet>& sheets) {
  Result<std::unique_ptr<SheetPrinter::Document>> started = printer.start();
  if (!started.isOk()) return errorResponse(500, "pdf_failed", started.status().message());
  SheetPrinter::Document& doc = *started.value();
  for (const DataSheet& sheet : sheets) {
    if (const Status added = doc.add(sheet); !added.isOk()) return errorResponse(500, "pdf_failed", added.message());
  }
  Result<std::string> finished = doc.finish();
  if (!finished.isOk()) return errorResponse(500, "pdf_failed", finished.status().message());
  Response r;
  r.body = std::move(finished).value();
  r.contentType = "application/pdf";
  r.headers.emplace_back("Cache-Control", "no-store");
  return r;
}

// Turns YYYY-MM-DDThh:mm into YYYY-MM-DD hh:mm. One character replaces one, so callers can still
// take the date from the first 10 characters and the time from position 11. Shorter or differently
// shaped text passes unchanged.
std::string sheetTime(const std::string& isoText) {
  std::string t = isoText;
  if (t.size() > 10 && t[10] == 'T') t[10] = ' ';
  return t;
}

}  // namespace

// The first value wins when a name is repeated. A name given without text returns an empty string,
// which differs from a name that is absent.
std::optional<std::string> Request::param(std::string_view name) const {
  for (const auto& [key, value] : query) {
    if (key == name) return value;
  }
  return std::nullopt;
}

// The one shape of failure for the API: an object "error" with a code for programs and a message
// for people.
Response errorResponse(int status, std::string_view code, std::string_view message) {
  return json(status, {{"error", {{"code", code}, {"message", message}}}});
}

// The tables and the page are built once here and served from memory afterwards. The store and the
// printer are held by reference and must outlive the App.
App::App(Settings settings, CaseStore& store, SheetPrinter& printer, Now (*now)())
    : settings_(std::move(settings)), store_(store), printer_(printer), now_(now), tables_(tablesJson()) {
  // The tables go into the page as data (never run): a "</" in them could end
  // the element early, so it is written "<\/", which JSON reads the same.
  std::string data = tables_;
  // Two characters become three, so the search resumes three further on, just past the
  // replacement.
  for (std::size_t at = 0; (at = data.find("</", at)) != std::string::npos; at += 3) data.replace(at, 2, "<\\/");
  const std::string_view html = pageHtml();
  const std::string_view mark = "</body>";
  // The last "</body>" is taken, so an earlier mention in the page does not count. The page must
  // contain one: without it the final substr would throw.
  const std::size_t end = html.rfind(mark);
  page_ = std::string(html.substr(0, end)) + "<script type=\"application/json\" id=\"tables\">" + data + "</script>\n" +
          std::string(html.substr(end));
}

// Either credential is enough. The header is tried first, and a wrong or missing one still leaves
// the cookie to decide. The word Bearer must be written with exactly this case.
bool App::authorized(const Request& request) const {
  const std::string_view bearer = "Bearer ";
  std::string_view auth = request.authorization;
  if (auth.size() > bearer.size() && auth.substr(0, bearer.size()) == bearer &&
      sameSecret(trimBlanks(auth.substr(bearer.size())), settings_.token)) {
    return true;
  }
  return sameSecret(cookieValue(request.cookie, kCookieName), settings_.token);
}

Response App::handle(const Request& request) const {
  // The checks run in a fixed order: host, origin, token exchange, authorization, then routing.
  // The host comes first so that nothing, the cookie included, is given out under a name this
  // server does not serve.
  if (!hostServed(settings_, request.host)) {
    return errorResponse(403, "bad_host", "this server answers only at " + settings_.hosts.front() + ", not at " +
                                              echoText(request.host));
  }
  // Browsers send Origin with a POST, so a page from another site is turned away here. Programs
  // that send no Origin pass on to the authorization check.
  if (request.method == "POST" && request.origin) {
    const bool own = std::any_of(settings_.hosts.begin(), settings_.hosts.end(), [&](const std::string& h) {
      return equalsIgnoringCase("http://" + h, *request.origin);
    });
    if (!own) return errorResponse(403, "bad_origin", "a request from " + echoText(*request.origin) + " is refused");
  }
  if (request.path == "/" && request.method == "GET") {
    // This must stand before authorized(), since the first visit has no cookie yet. A matching
    // token is traded for the cookie, and the 303 sends the browser to a plain "/", which takes
    // the token out of the address. That second request then passes by its cookie.
    if (const std::optional<std::string> token = request.param("token")) {
      if (!sameSecret(*token, settings_.token)) {
        return errorResponse(401, "unauthorized", "the token is not this run's: open the address orifice serve printed");
      }
      Response r;
      r.status = 303;
      r.contentType = "text/plain";
      r.headers.emplace_back("Location", "/");
      // HttpOnly hides the cookie from page scripts, and SameSite=Strict keeps browsers from
      // sending it with requests that other sites start. With no expiry given, it lasts for the
      // browser session.
      r.headers.emplace_back("Set-Cookie",
                             std::string(kCookieName) + "=" + settings_.token + "; Path=/; HttpOnly; SameSite=Strict");
      r.headers.emplace_back("Cache-Control", "no-store");
      return r;
    }
  }
  if (!authorized(request)) {
    return errorResponse(401, "unauthorized",
                         "open the address orifice serve printed (with its ?token=), or send Authorization: Bearer TOKEN");
  }
  return route(request);
}

// Expects a request that handle has already checked; nothing here looks at the token again.
Response App::route(const Request& request) const {
  const std::string& path = request.path;
  const bool get = request.method == "GET";
  const bool post = request.method == "POST";
  // The answer is a callable so that its work is done only when the method is allowed; otherwise
  // the reply is 405 and no handler runs.
  const auto only = [&](bool allowed, auto answer) -> Response {
    if (!allowed) return errorResponse(405, "method_not_allowed", request.method + " is not allowed on " + path);
    return answer();
  };
  const auto page = [&](std::string_view body, std::string_view type) {
    return only(get, [&] {
      Response r;
      r.contentType = type;
      r.body = body;
      // The policy permits scripts and styles only from this server's own files, so inline ones do
      // not run. The tables element in the page is unaffected because its type is JSON, which
      // browsers treat as data.
      r.headers.emplace_back("Content-Security-Policy",
                             "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self' data:; "
                             "connect-src 'self'; form-action 'self'; frame-ancestors 'none'; base-uri 'none'");
      r.headers.emplace_back("X-Content-Type-Options", "nosniff");
      r.headers.emplace_back("Referrer-Policy", "no-referrer");
      return r;
    });
  };
  if (path == "/") return page(page_, "text/html; charset=utf-8");
  if (path == "/app.css") return page(pageCss(), "text/css; charset=utf-8");
  if (path == "/app.js") return page(pageJs(), "text/javascript; charset=utf-8");
  if (path == "/api/compute") return only(post, [&] { return compute(request); });
  if (path == "/api/tables") {
    return only(get, [&] {
      Response r;
      r.body = tables_;
      return r;
    });
  }
  if (path == "/api/cases") {
    // POST is taken first, and other methods fall to the GET test, so a PUT gets 405 and not the
    // list.
    if (post) return save(request);
    return only(get, [&] { return listCases(); });
  }
  const std::string_view casesPrefix = "/api/cases/";
  // The path must be longer than the prefix: a bare "/api/cases/" names no tag and ends as 404.
  // Whatever follows the prefix is the tag, further slashes included.
  if (path.size() > casesPrefix.size() && path.compare(0, casesPrefix.size(), casesPrefix) == 0) {
    return only(get, [&] { return history(std::string_view(path).substr(casesPrefix.size())); });
  }
  if (path == "/api/datasheet") {
    if (post) return datasheetOfCase(request);
    return only(get, [&] { return datasheetOfTag(request); });
  }
  if (path == "/api/batch") return only(post, [&] { return batch(request); });
  return errorResponse(404, "not_found", "no such path: " + echoText(path));
}

BatchSettings App::requestSettings(const Now& now) const {
  BatchSettings settings;
  settings.company = settings_.company;
  settings.dateText = now.isoText.substr(0, 10);
  // The length test guards substr, which throws when its start lies past the end. A text with only
  // a date gives an empty time.
  settings.timeText = now.isoText.size() > 11 ? now.isoText.substr(11) : std::string();
  settings.program = settings_.program;
  settings.sourceName = std::string(kServeSource);
  return settings;
}

Response App::compute(const Request& request) const {
  std::string csv;
  if (std::optional<Response> refused = caseOfRequest(request, csv)) return *refused;
  const Now now = now_();
  const RowRun run = runOneRow(csv, requestSettings(now));
  // Only an unusable header is an error response. A row that was refused or stopped is still
  // answered with 200, and its outcome and status tell why.
  if (run.outcome.end == BatchEnd::kUnreadable) return unreadableCase(run);
  return json(200, computeJson(run));
}

Response App::save(const Request& request) const {
  std::string csv;
  if (std::optional<Response> refused = caseOfRequest(request, csv)) return *refused;
  if (store_.off()) return errorResponse(409, "log_off", "the case log is off (ORIFICE_CASES=off)");
  // One reading of the clock serves both the run and the logged row, so the two carry the same
  // time.
  const Now now = now_();
  const RowRun run = runOneRow(csv, requestSettings(now));
  if (run.outcome.end == BatchEnd::kUnreadable) return unreadableCase(run);
  Json body = computeJson(run);
  // Only rows that computed, within limits or outside them, go into the log. The others get 422
  // with the row's own status as the reason.
  if (run.outcome.counts.computed + run.outcome.counts.outsideLimits == 0) {
    return errorResponse(422, "not_computed", "not saved: " + body["status"].get<std::string>());
  }
  // The log's row is written from the case's result, as the screens write theirs.
  std::istringstream in(csv);
  // runOneRow returns text and a sheet, whereas the store appends a CaseResult. The same CSV is
  // therefore read again into a SizingCase and computed once more.
  CaseCsvReader reader(in);
  reader.acceptLastRowWithoutLineEnd();
  reader.detectDialect();
  SizingCase c;
  DensityBasis basis = DensityBasis::kTyped;
  if (!reader.readHeader().isOk() || reader.next() != CsvRead::kRecord || !reader.readCase(c, basis).isOk()) {
    return errorResponse(422, "not_computed", "not saved: " + body["status"].get<std::string>());
  }
  const CaseResult computed = computeCase(std::move(c));
  if (const Status saved = store_.append(computed, now.isoText); !saved.isOk()) {
    return errorResponse(503, "not_saved", saved.message());
  }
  // Set only after the append succeeded, so its presence means the row is in the log.
  body["saved"] = true;
  return json(200, body);
}

Response App::listCases() const {
  if (store_.off()) return errorResponse(409, "log_off", "the case log is off (ORIFICE_CASES=off)");
  std::string error;
  const std::unique_ptr<std::istream> in = store_.read(error);
  if (!in) return errorResponse(500, "log_unreadable", error);
  std::vector<TagEntry> entries;
  // Maps a tag to an index into entries; a pointer would dangle when the vector grows.
  std::unordered_map<std::string, std::size_t> byTag;
  std::size_t seen = 0;
  std::string fault;
  const bool read = readLog(*in, fault, [&](std::string_view tagCell, const LogRow& row) {
    // Trimmed and in upper case, " fe-1" and "FE-1" share one entry. The entry shows the tag as
    // its latest row spells it, since each row overwrites the texts.
    const std::string key = asciiUpperCase(trimBlanks(tagCell));
    auto [at, added] = byTag.try_emplace(key, entries.size());
    if (added) entries.emplace_back();
    TagEntry& e = entries[at->second];
    e.tag = std::string(trimBlanks(tagCell));
    e.calculatedAt = cellOf(row, "calculated_at");
    e.fluidName = cellOf(row, "fluid_name");
    e.method = cellOf(row, "method");
    e.option = cellOf(row, "option");
    e.status = row.fault.empty() ? cellOf(row, "status") : row.fault;
    ++e.rows;
    e.lastSeen = ++seen;
  });
  if (!read) return errorResponse(500, "log_unreadable", store_.fileName() + ": " + fault);
  // Latest activity first. Rows tagged A, B, A give A a lastSeen of 3 and B a lastSeen of 2, so A
  // leads with two rows. No two entries share a lastSeen, so the order is fully determined.
  std::sort(entries.begin(), entries.end(), [](const TagEntry& a, const TagEntry& b) { return a.lastSeen > b.lastSeen; });
  Json cases = Json::array();
  for (const TagEntry& e : entries) {
    cases.push_back({{"tag", e.tag},
                     {"calculated_at", e.calculatedAt},
                     {"fluid_name", e.fluidName},
                     {"method", e.method},
                     {"option", e.option},
                     {"status", e.status},
                     {"rows", e.rows}});
  }
  return json(200, {{"cases", cases}});
}

Response App::history(std::string_view tag) const {
  std::vector<LogRow> rows;
  if (std::optional<Response> refused = rowsOfTag(store_, tag, rows)) return *refused;
  Json list = Json::array();
  for (const LogRow& row : rows) list.push_back(rowJson(row));
  return json(200, {{"tag", std::string(trimBlanks(cellOf(rows.back(), "tag")))}, {"rows", list}});
}

Response App::datasheetOfCase(const Request& request) const {
  std::string csv;
  if (std::optional<Response> refused = caseOfRequest(request, csv)) return *refused;
  const Now now = now_();
  BatchSettings settings;
  settings.company = settings_.company;
  const std::string at = sheetTime(now.isoText);
  settings.dateText = at.substr(0, 10);
  settings.timeText = at.size() > 11 ? at.substr(11) : std::string();
  settings.program = settings_.program;
  settings.sourceName = std::string(kServeSource);
  RowRun run = runOneRow(csv, settings);
  if (run.outcome.end == BatchEnd::kUnreadable) return unreadableCase(run);
  // A row that did not compute leaves no sheet; its status cell then explains the 422.
  if (!run.sheet) return errorResponse(422, "not_computed", "no data sheet: " + computeJson(run)["status"].get<std::string>());
  run.sheet->source = std::string(kServeSource);
  return pdfOf(printer_, {*run.sheet});
}

Response App::datasheetOfTag(const Request& request) const {
  const std::optional<std::string> tag = request.param("tag");
  if (!tag || trimBlanks(*tag).empty()) return errorResponse(400, "bad_query", "name the tag: /api/datasheet?tag=TAG");
  std::vector<LogRow> rows;
  if (std::optional<Response> refused = rowsOfTag(store_, *tag, rows)) return *refused;
  const LogRow& newest = rows.back();
  const std::string source = store_.fileName() + " line " + std::to_string(newest.line);
  // A damaged newest row stops here. No older row is used in its place, because the sheet would
  // then show a case that is not the tag's latest.
  if (!newest.fault.empty()) {
    return errorResponse(422, "not_computed", "no sheet for " + echoText(*tag) + ": " + store_.fileName() + ": " + newest.fault);
  }
  // The sheet carries the time the case was logged; the present time stands in only when that cell
  // is empty.
  std::string at = sheetTime(cellOf(newest, "calculated_at"));
  if (at.empty()) at = sheetTime(now_().isoText);
  BatchSettings settings;
  settings.company = settings_.company;
  settings.dateText = at.substr(0, std::min<std::size_t>(10, at.size()));
  settings.timeText = at.size() > 11 ? at.substr(11) : std::string();
  settings.program = settings_.program;
  settings.sourceName = store_.fileName();
  RowRun run = runOneRow(logRowCsv(newest), settings);
  if (!run.sheet) {
    return errorResponse(422, "not_computed",
                         "no sheet for " + echoText(*tag) + ": " + source + ": " + computeJson(run)["status"].get<std::string>());
  }
  // The sheet's time is the row's own and its source the log's line, and its
  // revision block the tag's history, as orifice datasheet gives them.
  run.sheet->source = source;
  // The history takes in all whole rows of the tag, oldest first, and not just the newest one.
  // Damaged rows are left out.
  std::vector<LoggedRevisionCells> history;
  for (const LogRow& row : rows) {
    if (!row.fault.empty()) continue;
    history.push_back(LoggedRevisionCells{cellOf(row, "calculated_at"), cellOf(row, "revision"), cellOf(row, "revision_note"),
                                          cellOf(row, "prepared_by"), cellOf(row, "checked_by"), cellOf(row, "approved_by")});
  }
  run.sheet->revisions = revisionLines(history);
  return pdfOf(printer_, {*run.sheet});
}

namespace {

// Passes each page of a batch run on to the PDF as it comes.
class PagesTo : public DataSheetSink {
 public:
  explicit PagesTo(SheetPrinter::Document& doc) : doc_(doc) {}
  // The document's status goes back to the run, so a page that fails can end it; batch then
  // answers with the printer's reason.
  Status add(const DataSheet& sheet) override { return doc_.add(sheet); }

 private:
  SheetPrinter::Document& doc_;
};

// Takes the output and drops it: only the pages are wanted.
class Discard : public std::streambuf {
 protected:
  // Returning anything but eof reports the character as written. An eof would set the stream's bad
  // bit, and the run would see a failed output.
  int_type overflow(int_type ch) override { return traits_type::not_eof(ch); }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

}  // namespace

Response App::batch(const Request& request) const {
  if (request.body.size() > kListBodyLimit) {
    return errorResponse(413, "too_large", "a list is at most " + std::to_string(kListBodyLimit) + " bytes");
  }
  const std::optional<std::string> datasheets = request.param("datasheets");
  const bool withSheets = datasheets && *datasheets == "1";
  // Absent or "0" means the checked CSV and "1" means the PDF; other values are refused and not
  // guessed at.
  if (datasheets && !withSheets && *datasheets != "0") {
    return errorResponse(400, "bad_query", "datasheets takes 1 or 0");
  }
  const Now now = now_();
  BatchSettings settings;
  settings.company = settings_.company;
  settings.dateText = now.dateText;
  settings.timeText = now.timeText;
  settings.program = settings_.program;
  settings.sourceName = "list";
  // The tags that stand on more than one row are warned of, as orifice batch warns of them.
  std::istringstream tags(request.body);
  // Finding duplicates reads the list to its end, so it has its own stream and the run gets a
  // fresh one. The settings hold only a pointer, so duplicates must live until runBatch returns.
  const DuplicateTags duplicates = DuplicateTags::of(tags);
  if (!duplicates.empty()) settings.duplicates = &duplicates;
  std::istringstream in(request.body);
  if (!withSheets) {
    std::ostringstream out;
    const BatchOutcome outcome = runBatch(in, out, settings, nullptr, nullptr);
    if (outcome.end == BatchEnd::kUnreadable) return errorResponse(400, "bad_csv", outcome.fault.located());
    Response r;
    r.contentType = "text/csv; charset=utf-8";
    r.body = std::move(out).str();
    // The counts travel in a header, which leaves the body a plain CSV file that can be saved as
    // it is.
    r.headers.emplace_back("X-Orifice-Summary", outcome.summary());
    r.headers.emplace_back("Content-Disposition", "attachment; filename=\"checked.csv\"");
    r.headers.emplace_back("Cache-Control", "no-store");
    return r;
  }
  Result<std::unique_ptr<SheetPrinter::Document>> started = printer_.start();
  if (!started.isOk()) return errorResponse(500, "pdf_failed", started.status().message());
  SheetPrinter::Document& doc = *started.value();
  PagesTo pages(doc);
  settings.dataSheets = &pages;
  // The run still writes its CSV rows, but here they go nowhere; the sheets reach the PDF through
  // settings.dataSheets.
  Discard discard;
  std::ostream out(&discard);
  const BatchOutcome outcome = runBatch(in, out, settings, nullptr, nullptr);
  if (outcome.end == BatchEnd::kUnreadable) return errorResponse(400, "bad_csv", outcome.fault.located());
  if (outcome.end == BatchEnd::kDataSheetsFailed) return errorResponse(500, "pdf_failed", outcome.printerReason);
  // Tested before finish, so a list in which no row gave a page is answered with its summary and
  // not with an empty PDF.
  if (outcome.counts.pages == 0) return errorResponse(422, "not_computed", "no row computed: " + outcome.summary());
  Result<std::string> finished = doc.finish();
  if (!finished.isOk()) return errorResponse(500, "pdf_failed", finished.status().message());
  Response r;
  r.body = std::move(finished).value();
  r.contentType = "application/pdf";
  r.headers.emplace_back("X-Orifice-Summary", outcome.summary());
  r.headers.emplace_back("Content-Disposition", "attachment; filename=\"datasheets.pdf\"");
  r.headers.emplace_back("Cache-Control", "no-store");
  return r;
}

}  // namespace orifice::web
