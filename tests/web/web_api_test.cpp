// The API in-process: requests as values through App::handle, no sockets.
// The case log is kept in memory, written by the same row writer as the log's;
// the PDF writer counts pages.
#include <gtest/gtest.h>

#include "casefile/result_row.h"

#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "batch/batch_run.h"
#include "casefile/case_columns.h"
#include "casefile/case_row.h"
#include "web/web_api.h"

namespace orifice::web {
namespace {

using Json = nlohmann::ordered_json;

// The fixture gives this both to the App's settings and to each request it builds, so a test of a
// refusal has to clear or replace it.
constexpr const char* kToken = "test-token_0123456789abcdefghijklmnopqrstuv";
// The port is part of the match: the same address with port 9999 is answered with bad_host further
// down.
constexpr const char* kHost = "127.0.0.1:8765";

// The log as CaseLog writes it: the header, then a row per save in the log's columns.
class MemoryStore : public CaseStore {
 public:
  // Answers from a plain flag, so a test can switch the log off after the App has been built.
  bool off() const override { return off_; }
  std::string fileName() const override { return "cases.csv"; }
  // The time comes in from the caller and is written as given, which lets the tests expect an
  // exact calculated_at.
  Status append(const CaseResult& computed, std::string_view calculatedAt) override {
    std::lock_guard<std::mutex> hold(lock_);
    const ColumnLayout layout = caseLogLayout();
    if (log_.empty()) appendHeader(log_, layout);
    appendResultRow(log_, layout, computed, {calculatedAt});
    return Status::ok();
  }
  // The stream holds its own copy of the text, made under the lock, so a save that follows neither
  // changes nor disturbs a reading in progress. Reading memory has no way to fail, and the error
  // text is left untouched.
  std::unique_ptr<std::istream> read(std::string&) override {
    std::lock_guard<std::mutex> hold(lock_);
    return std::make_unique<std::istringstream>(log_);
  }
  // Public so that tests can reach past the interface: one sets off_, another appends a torn row
  // straight to log_.
  bool off_ = false;
  std::string log_;
  std::mutex lock_;
};

// A "PDF" that lists its pages' tags and sources.
class CountingPrinter : public SheetPrinter {
 public:
  // Gathers the pages as text, so a test can compare a whole document with one string: which cases
  // got a page, in which order and from which source.
  class Doc : public Document {
   public:
    Status add(const DataSheet& sheet) override {
      pages_ += "page " + sheet.tag + " from " + sheet.source + "\n";
      // One line for each revision, in the order the sheet gives them. A sheet without revisions
      // adds nothing, so its document is just the page line.
      for (const DataSheetRevision& r : sheet.revisions) pages_ += "revision " + r.revision + " " + r.note + "\n";
      return Status::ok();
    }
    Result<std::string> finish() override { return "%PDF-test\n" + pages_; }
    std::string pages_;
  };
  // Each call starts a new Doc, so pages do not run over from one answer to the next. The pointer
  // is turned into one to Document here, which is the type that Result carries.
  Result<std::unique_ptr<Document>> start() override { return std::unique_ptr<Document>(std::make_unique<Doc>()); }
};

// One moment in three forms. The third is the one that comes back as calculated_at in the list of
// cases; a real clock would make that comparison fail.
Now fixedNow() { return {"12-24-2026", "15:48:10", "2026-12-24T15:48:10"}; }

// Tests pick these by position: 0 is the gas FE-402 in metric units, 1 the steam FE-303, 2 the
// water FT-202. Reordering the fixture would change what they test. Each entry has a name for the
// trace and the case itself, whose keys stay in file order because Json is the ordered kind.
std::vector<Json> threeCases() {
  // ORIFICE_SOURCE_DIR has to be defined by the build. If the file cannot be opened, the parse
  // throws and the test fails there instead of running over no cases.
  std::ifstream in(std::string(ORIFICE_SOURCE_DIR) + "/tests/web/fixtures/three_cases.json");
  const Json all = Json::parse(in);
  std::vector<Json> cases;
  for (const Json& c : all) cases.push_back(c);
  return cases;
}

// The CSV `orifice batch` would be given for a case: its keys, its values.
std::string csvOfCase(const Json& c) {
  std::string header, row;
  for (const auto& [key, value] : c.items()) {
    header += (header.empty() ? "" : ",") + key;
    // Throws on a value that is not text, so cases passed here must hold all their cells as
    // strings, as the fixture and the two literal cases below do.
    const std::string cell = value.get<std::string>();
    row += (row.empty() ? "" : ",") + (cell.find_first_of(",\"") == std::string::npos ? cell : "\"" + cell + "\"");
  }
  return header + "\r\n" + row + "\r\n";
}

// The expected side of the comparisons: the batch run itself with default settings, on strings
// instead of files. No expected figures are kept in the tests, so a change in the calculation
// moves both sides together.
std::string batchOutput(const std::string& csv) {
  std::istringstream in(csv);
  std::ostringstream out;
  runBatch(in, out, BatchSettings{}, nullptr, nullptr);
  return std::move(out).str();
}

// Takes one CSV line apart and removes the quoting. The line a,"b,""c""" gives the two cells a and
// b,"c": the comma inside the quotes is kept and each doubled quote becomes one.
std::vector<std::string> split(const std::string& line) {
  std::vector<std::string> cells;
  std::string cell;
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char ch = line[i];
    if (quoted) {
      // A doubled quote has to be looked for before a closing one, otherwise the first of the pair
      // would end the cell. The extra step of i passes over the second of the pair.
      if (ch == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        cell += '"';
        ++i;
      } else if (ch == '"') {
        quoted = false;
      } else {
        cell += ch;
      }
    } else if (ch == '"') {
      quoted = true;
    } else if (ch == ',') {
      cells.push_back(cell);
      cell.clear();
    } else if (ch != '\r' && ch != '\n') {
      // Outside quotes a carriage return is dropped. std::getline takes off just the line feed, so
      // without this the last cell of a CRLF line would end in a stray character and match
      // nothing.
      cell += ch;
    }
  }
  // The last cell has no comma after it and is added here. An empty line therefore gives one empty
  // cell, not none.
  cells.push_back(cell);
  return cells;
}

class Api : public ::testing::Test {
 protected:
  // The store and the printer stand before app because members are built in this order and
  // destroyed in reverse: app is given both and uses them for as long as it lives.
  MemoryStore store;
  CountingPrinter printer;
  // Two host names are allowed, each with its port; the tests of host and origin use both.
  App app{Settings{kToken, {kHost, "localhost:8765"}, "Acme", "orifice 3.01"}, store, printer, fixedNow};

  // Builds a request that passes the host and token checks and has no origin. A test then changes
  // the one field it is about, so a refusal can be put down to that field.
  Request request(std::string method, std::string path, std::string body = {}) const {
    Request r;
    r.method = std::move(method);
    r.path = std::move(path);
    r.host = kHost;
    r.authorization = std::string("Bearer ") + kToken;
    r.body = std::move(body);
    return r;
  }
  Response post(const std::string& path, const Json& body) const { return app.handle(request("POST", path, body.dump())); }
  Response get(const std::string& path) const { return app.handle(request("GET", path)); }
};

// Throws when the body is not JSON, so each use also checks that the answer can be parsed.
Json bodyOf(const Response& r) { return Json::parse(r.body); }

// The row of compute is the batch run's row for the same input row, cell for cell.
TEST_F(Api, ComputeGivesTheBatchRunsRowForTheSameInputRow) {
  for (const Json& c : threeCases()) {
    SCOPED_TRACE(c["name"].get<std::string>());
    const Response r = post("/api/compute", c["case"]);
    ASSERT_EQ(r.status, 200) << r.body;
    const Json body = bodyOf(r);
    EXPECT_EQ(body["outcome"], "computed");
    EXPECT_EQ(body["status"], "ok");
    // The same keys and values go through the batch run as a one-row CSV, which gives a header
    // line and a row line to set against the answer.
    std::istringstream out(batchOutput(csvOfCase(c["case"])));
    std::string headerLine, rowLine;
    std::getline(out, headerLine);
    std::getline(out, rowLine);
    const std::vector<std::string> names = split(headerLine), cells = split(rowLine);
    // Has to stop the test on a mismatch, because the loop indexes names and cells by the position
    // in the row.
    ASSERT_EQ(names.size(), body["row"].size());
    std::size_t i = 0;
    // The ordered Json keeps the members as they were sent, so the index runs in step with the CSV
    // columns and the order of the columns is checked along with their content.
    for (const auto& [name, cell] : body["row"].items()) {
      EXPECT_EQ(name, names[i]);
      EXPECT_EQ(cell.get<std::string>(), cells[i]) << name;
      ++i;
    }
    ASSERT_TRUE(body["plot"].is_object());
    EXPECT_EQ(body["plot"]["points"].size(), 21u);
    // Compared without a tolerance: the last point of the curve has to be the maximum itself, not
    // a value computed again that lands near it.
    EXPECT_EQ(body["plot"]["points"].back()[0], body["plot"]["max"]["flow"]);
    EXPECT_EQ(body["plot"]["points"].back()[1], body["plot"]["max"]["diff"]);
    EXPECT_FALSE(body["sections"].empty());
  }
}

// A natural gas by AGA-8 and a steam line by IAPWS-IF97 computed through the
// API: the row is the batch run's, the filled heat ratio and viscosity and the
// isentropic exponent among its cells.
// The data sheet of a logged tag carries the tag's revision history, oldest
// first, as orifice datasheet gives it; a list's repeated tag is warned of as
// orifice batch warns of it.
TEST_F(Api, ALoggedTagsSheetHasItsHistoryAndAListItsRepeatedTags) {
  // A copy, changed between the two saves, so that the log holds revision A and then revision B of
  // one tag.
  Json c = threeCases()[2]["case"];
  c["tag"] = "FE-950";
  c["revision"] = "A";
  c["revision_note"] = "issued for design";
  ASSERT_EQ(post("/api/cases", c).status, 200);
  c["revision"] = "B";
  c["revision_note"] = "as built";
  c["max_diff_inwc"] = "120";
  ASSERT_EQ(post("/api/cases", c).status, 200);
  Request asked = request("GET", "/api/datasheet");
  asked.query = {{"tag", "FE-950"}};
  const Response sheet = app.handle(asked);
  ASSERT_EQ(sheet.status, 200) << sheet.body;
  // The phrases are those CountingPrinter writes for the revisions, so their positions in the body
  // show the order in which the sheet received them.
  const std::size_t a = sheet.body.find("revision A issued for design");
  const std::size_t b = sheet.body.find("revision B as built");
  ASSERT_NE(a, std::string::npos) << sheet.body;
  ASSERT_NE(b, std::string::npos) << sheet.body;
  EXPECT_LT(a, b);

  const std::string list = csvOfCase(c) + csvOfCase(c).substr(csvOfCase(c).find('\n') + 1);
  const Response checked = app.handle(request("POST", "/api/batch", list));
  ASSERT_EQ(checked.status, 200) << checked.body;
  EXPECT_NE(checked.body.find("tag: ALSO ON LINE 3"), std::string::npos) << checked.body;
}

TEST_F(Api, ThePropertyStandardsAreComputedAsABatchRunComputesThem) {
  // heat_ratio is sent blank, so a value in that cell of the answer was put there by the program.
  // The viscosity is typed here, unlike in the steam case.
  const Json gas = {{"tag", "FE-801"}, {"fluid_name", "NATURAL GAS"}, {"option", "1"}, {"method", "3"},
                    {"fluid", "GAS"}, {"pressure_barg", "69"}, {"temperature_c", "15"}, {"viscosity_cp", "0.011"},
                    {"heat_ratio", ""}, {"flow_units", "NM3/H"}, {"max_flow", "20000"}, {"normal_flow", "15000"},
                    {"pipe_size_in", "6"}, {"pipe_schedule", "40"}, {"pipe_id_mm", ""}, {"plate_material", "304/316 SS"},
                    {"taps", "FLANGE"}, {"max_diff_mbar", "250"}, {"density_basis", "aga8"}, {"mixture_basis", "VOLUME"},
                    {"mixture", "Methane 96.5; Nitrogen 0.3; Carbon Dioxide 0.6; Ethane 1.8; Propane 0.45; "
                                "I-Butane 0.1; N-Butane 0.1; I-Pentane 0.05; N-Pentane 0.05; N-Hexane 0.05"}};
  // Both viscosity_cp and heat_ratio are blank here, so two cells have to be filled for steam.
  const Json steam = {{"tag", "FE-802"}, {"fluid_name", "STEAM"}, {"option", "1"}, {"method", "1"},
                      {"fluid", "STEAM"}, {"pressure_psig", "150"}, {"temperature_f", "500"}, {"viscosity_cp", ""},
                      {"heat_ratio", ""}, {"flow_units", "#/HR"}, {"max_flow", "20000"}, {"normal_flow", "15000"},
                      {"pipe_size_in", "6"}, {"pipe_schedule", "40"}, {"pipe_id_in", "6.065"},
                      {"plate_material", "304/316 SS"}, {"taps", "FLANGE"}, {"max_diff_inwc", "100"},
                      {"density_basis", "if97"}};
  for (const Json& c : {gas, steam}) {
    SCOPED_TRACE(c["tag"].get<std::string>());
    const Response r = post("/api/compute", c);
    ASSERT_EQ(r.status, 200) << r.body;
    const Json body = bodyOf(r);
    EXPECT_EQ(body["status"], "ok") << r.body;
    std::istringstream out(batchOutput(csvOfCase(c)));
    std::string headerLine, rowLine;
    std::getline(out, headerLine);
    std::getline(out, rowLine);
    const std::vector<std::string> names = split(headerLine), cells = split(rowLine);
    // Guards the indexing below, as in the test of the three cases. The loop here compares the
    // cells and not the names.
    ASSERT_EQ(names.size(), body["row"].size());
    std::size_t i = 0;
    for (const auto& [name, cell] : body["row"].items()) {
      EXPECT_EQ(cell.get<std::string>(), cells[i]) << name;
      ++i;
    }
    EXPECT_NE(body["row"]["heat_ratio"], "") << "filled from the isentropic exponent";
    EXPECT_NE(body["row"]["isentropic_exponent"], "");
  }
  // Asked of the steam alone, outside the loop, because the gas brings its own viscosity and the
  // check would prove nothing there.
  EXPECT_NE(bodyOf(post("/api/compute", steam))["row"]["viscosity_cp"], "") << "the IAPWS 2008 viscosity";
}

TEST_F(Api, TheGasInSiIsAnsweredInItsUnitsWithTheIsoSection) {
  // The case comes in with metric columns, and the row has to carry those same columns, such as
  // pressure_barg, along with a bore in millimetres.
  const Json body = bodyOf(post("/api/compute", threeCases()[0]["case"]));
  EXPECT_TRUE(body["row"].contains("bore_mm"));
  EXPECT_TRUE(body["row"].contains("pressure_barg"));
  EXPECT_EQ(body["plot"]["flow_unit"], "NM3/H");
  // The sections are searched by title, so the test does not depend on how many there are or where
  // this one stands.
  bool iso = false;
  for (const Json& s : body["sections"]) iso = iso || s["title"] == "ISO 5167-2:2003";
  EXPECT_TRUE(iso);
}

TEST_F(Api, ARefusedInputNamesItsColumnAndAnOvertypedIdIsWarned) {
  Json c = threeCases()[1]["case"];
  // The refusal quotes the text as typed and gives the column a second time in status_column, so a
  // page can mark the field without taking the message apart.
  c["pressure_psig"] = "abc";
  Json body = bodyOf(post("/api/compute", c));
  EXPECT_EQ(body["outcome"], "refused");
  EXPECT_EQ(body["status"], "pressure_psig: NOT A NUMBER: abc");
  EXPECT_EQ(body["status_column"], "pressure_psig");
  EXPECT_TRUE(body["plot"].is_null());

  // Starts from a fresh copy, otherwise the bad pressure set above would refuse this case too.
  c = threeCases()[1]["case"];
  // The typed diameter of 6.065 does not fit schedule 80, whose table value is 5.761. That is a
  // warning and not a refusal: the case is still computed.
  c["pipe_schedule"] = "80";
  body = bodyOf(post("/api/compute", c));
  EXPECT_EQ(body["outcome"], "computed");
  ASSERT_EQ(body["warnings"].size(), 1u);
  EXPECT_EQ(body["warnings"][0], "pipe_id_in: 6.065 IS NOT SCHEDULE 80 (5.761)");
}

TEST_F(Api, NumbersAndNullAreCellsToo) {
  Json c = threeCases()[2]["case"];
  // A JSON number has to be read like the same figure typed as text, and null like a blank cell.
  c["pressure_psig"] = 50;
  c["bore_in"] = 1.5;
  c["heat_ratio"] = nullptr;
  const Json body = bodyOf(post("/api/compute", c));
  EXPECT_EQ(body["outcome"], "computed");
  // Compared with the case as the fixture has it, in text, so the numbers set above have to mean
  // the same pressure and bore as the fixture's cells.
  EXPECT_EQ(body["row"]["max_flow"], bodyOf(post("/api/compute", threeCases()[2]["case"]))["row"]["max_flow"]);
}

TEST_F(Api, TheTokenInTheAddressBecomesAStrictHttpOnlyCookie) {
  Request r = request("GET", "/");
  // Without the header, the token in the query is the one credential left, so the answer shows
  // that it alone was enough.
  r.authorization.clear();
  r.query = {{"token", kToken}};
  const Response set = app.handle(r);
  // A redirect and not the page: the browser goes on to the plain address, and the token does not
  // stay in the address it shows.
  EXPECT_EQ(set.status, 303);
  std::string cookie, location;
  for (const auto& [name, value] : set.headers) {
    if (name == "Set-Cookie") cookie = value;
    if (name == "Location") location = value;
  }
  EXPECT_EQ(location, "/");
  // Compared whole, so losing an attribute fails. HttpOnly keeps the cookie from page scripts, and
  // SameSite=Strict keeps browsers from sending it with requests that start on another site.
  EXPECT_EQ(cookie, std::string("orifice_token=") + kToken + "; Path=/; HttpOnly; SameSite=Strict");

  Request page = request("GET", "/");
  page.authorization.clear();
  // Another cookie stands first, so the token has to be found by its name within the header and
  // not at its beginning.
  page.cookie = std::string("theme=dark; orifice_token=") + kToken;
  const Response got = app.handle(page);
  EXPECT_EQ(got.status, 200);
  EXPECT_NE(got.body.find("<html"), std::string::npos);
}

// Every refusal: a JSON error with its status and stable code.
TEST_F(Api, EveryErrorIsJsonWithItsCode) {
  // Holds a finished request, the status and the code. The message text is left free and is just
  // checked for not being empty.
  struct Case {
    const char* what;
    Request request;
    int status;
    const char* code;
  };
  // A good case as the body, so the rows about a wrong origin can be refused for the origin and
  // for nothing in the body.
  const std::string gas = threeCases()[0]["case"].dump();
  // Takes the request by value, changes the copy and returns it, so each row states just what sets
  // it apart from a good request.
  const auto with = [&](Request r, auto change) {
    change(r);
    return r;
  };
  // The oversized bodies are one byte over their limits and all blanks. They would fail as JSON or
  // as a list too, so the 413 shows that the size is looked at before the content. An unreadable
  // case gives 400, while one that is read but cannot be computed gives 422 where a sheet or a
  // save needs its result.
  const std::vector<Case> cases = {
      {"no token", with(request("GET", "/api/tables"), [](Request& r) { r.authorization.clear(); }), 401, "unauthorized"},
      {"a wrong bearer", with(request("GET", "/api/tables"), [](Request& r) { r.authorization = "Bearer nope"; }), 401,
       "unauthorized"},
      {"a wrong cookie",
       with(request("GET", "/api/tables"), [](Request& r) { r.authorization.clear(); r.cookie = "orifice_token=x"; }),
       401, "unauthorized"},
      {"a wrong token in the address",
       with(request("GET", "/"), [](Request& r) { r.authorization.clear(); r.query = {{"token", "x"}}; }), 401,
       "unauthorized"},
      {"the page without a token", with(request("GET", "/"), [](Request& r) { r.authorization.clear(); }), 401,
       "unauthorized"},
      {"another host (DNS rebinding)", with(request("GET", "/api/tables"), [](Request& r) { r.host = "evil.example:8765"; }),
       403, "bad_host"},
      {"another port", with(request("GET", "/api/tables"), [](Request& r) { r.host = "127.0.0.1:9999"; }), 403,
       "bad_host"},
      {"a POST from another origin",
       with(request("POST", "/api/compute", gas), [](Request& r) { r.origin = "http://evil.example"; }), 403,
       "bad_origin"},
      {"a POST from a null origin", with(request("POST", "/api/compute", gas), [](Request& r) { r.origin = "null"; }),
       403, "bad_origin"},
      {"a case over 64 KiB", request("POST", "/api/compute", std::string(kCaseBodyLimit + 1, ' ')), 413, "too_large"},
      {"a list over 32 MiB", request("POST", "/api/batch", std::string(kListBodyLimit + 1, ' ')), 413, "too_large"},
      {"not JSON", request("POST", "/api/compute", "{\"tag\": "), 400, "bad_json"},
      {"an array", request("POST", "/api/compute", "[1, 2]"), 400, "bad_case"},
      {"an empty object", request("POST", "/api/compute", "{}"), 400, "bad_case"},
      {"a cell that is an object", request("POST", "/api/compute", "{\"tag\": {\"a\": 1}}"), 400, "bad_case"},
      {"two columns of one quantity", request("POST", "/api/compute", "{\"pressure_psig\": \"1\", \"pressure_barg\": \"1\"}"),
       400, "bad_case"},
      {"no such path", request("GET", "/api/nothing"), 404, "not_found"},
      {"GET of compute", request("GET", "/api/compute"), 405, "method_not_allowed"},
      {"DELETE of the cases", request("DELETE", "/api/cases"), 405, "method_not_allowed"},
      {"a tag not in the log", request("GET", "/api/cases/FE-999"), 404, "tag_not_found"},
      {"a data sheet of a tag not in the log",
       with(request("GET", "/api/datasheet"), [](Request& r) { r.query = {{"tag", "FE-999"}}; }), 404, "tag_not_found"},
      {"a data sheet without its tag", request("GET", "/api/datasheet"), 400, "bad_query"},
      {"a data sheet of a refused case", request("POST", "/api/datasheet", "{\"tag\": \"X\"}"), 422, "not_computed"},
      {"a save of a refused case", request("POST", "/api/cases", "{\"tag\": \"X\"}"), 422, "not_computed"},
      {"a list with an open quote", request("POST", "/api/batch", "tag,fluid\r\n\"FE-1,GAS\r\n"), 400, "bad_csv"},
      {"datasheets=2", with(request("POST", "/api/batch", "tag\r\n"), [](Request& r) { r.query = {{"datasheets", "2"}}; }),
       400, "bad_query"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Response r = app.handle(c.request);
    EXPECT_EQ(r.status, c.status) << r.body;
    // The exact type is asked for without a charset, for the refusals of the page itself as well.
    EXPECT_EQ(r.contentType, "application/json");
    const Json body = bodyOf(r);
    EXPECT_EQ(body["error"]["code"], c.code);
    EXPECT_FALSE(body["error"]["message"].get<std::string>().empty());
  }
}

// Bodies no form sends: each is refused with a JSON error or answered, never a crash.
TEST_F(Api, HostileBodiesAreRefusedOrAnswered) {
  std::string manyKeys = "{";
  // The comma goes in front of each key but the first: i is 0 for k0, which opens the object, and
  // k1 to k2999 follow a comma.
  for (int i = 0; i < 3000; ++i) manyKeys += (i ? ",\"k" : "\"k") + std::to_string(i) + "\": \"1\"";
  manyKeys += "}";
  struct Case {
    const char* what;
    std::string body;
    // 200 means that the body was read and answered; the case in it may still be refused by its
    // outcome.
    int status;
  };
  // The two huge numbers part ways: 1e400 as a JSON number fails while the body is parsed and
  // gives 400, whereas "1e999999" is a valid string that reaches the reading of the cells and is
  // answered with 200.
  const std::vector<Case> cases = {
      {"nested 20000 deep", std::string(20000, '[') + std::string(20000, ']'), 400},
      {"a number beyond double", "{\"pressure_psig\": 1e400}", 400},
      {"not UTF-8", "{\"tag\": \"\xff\xfe\"}", 400},
      {"a NUL and an escape in a key", "{\"ta\\u0000g\\u001b[2J\": \"x\", \"tag\": \"FE-1\"}", 200},
      {"quotes and line ends in a cell", "{\"tag\": \"FE\\\"1\\r\\n2,3\", \"fluid\": \"GAS\"}", 200},
      {"3000 unknown columns", manyKeys, 200},
      {"a duplicated key", "{\"tag\": \"A\", \"tag\": \"B\"}", 200},
      {"a huge exponent as text", "{\"pressure_psig\": \"1e999999\"}", 200},
      {"an empty key", "{\"\": \"x\"}", 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Response r = app.handle(request("POST", "/api/compute", c.body));
    // The body is cut in the failure text, since an answer to 3000 columns would bury the rest of
    // the output.
    EXPECT_EQ(r.status, c.status) << r.body.substr(0, 300);
    const Json body = bodyOf(r);
    if (r.status == 200) {
      EXPECT_TRUE(body["row"].is_object());
      // The escape character sent inside a key must not come back as a raw byte, where a terminal
      // showing the answer would act on it.
      EXPECT_EQ(r.body.find('\x1b'), std::string::npos);
    } else {
      EXPECT_TRUE(body["error"]["code"].is_string());
    }
  }
}

TEST_F(Api, AnOwnOriginAndAnyOriginOnAGetAreServed) {
  Request r = request("POST", "/api/compute", threeCases()[0]["case"].dump());
  r.origin = "http://127.0.0.1:8765";
  EXPECT_EQ(app.handle(r).status, 200);
  // The host part of an origin is compared without regard to case, and the second allowed host
  // counts as an own origin too.
  r.origin = "http://LOCALHOST:8765";
  EXPECT_EQ(app.handle(r).status, 200);
  // The same kind of origin that refuses a POST is let through on a GET. The host and the token
  // are still those of a good request.
  Request g = request("GET", "/api/tables");
  g.origin = "http://elsewhere.example";
  EXPECT_EQ(app.handle(g).status, 200);
}

TEST_F(Api, EchoedInputInAnErrorIsCutAndEscaped) {
  Request r = request("GET", "/api/tables");
  // 208 characters with an escape sequence in front. The message has to stay under 150, so the
  // echo is cut, and the escape character has to appear as the four characters \x1B.
  r.host = std::string("evil\x1b[2J") + std::string(200, 'x');
  const std::string message = bodyOf(app.handle(r))["error"]["message"];
  EXPECT_EQ(message.find('\x1b'), std::string::npos);
  EXPECT_NE(message.find("\\x1B"), std::string::npos);
  EXPECT_LT(message.size(), 150u);
}

TEST_F(Api, SavesGoToTheLogAndTheCasesPanelListsThemNewestFirst) {
  const std::vector<Json> cases = threeCases();
  // A copy, so that the second save can change the bore and leave the two rows of one tag
  // distinguishable.
  Json steam = cases[1]["case"];
  ASSERT_EQ(post("/api/cases", steam).status, 200);
  steam["bore_in"] = "3.25";
  const Response saved = post("/api/cases", steam);
  ASSERT_EQ(saved.status, 200);
  EXPECT_EQ(bodyOf(saved)["saved"], true);
  ASSERT_EQ(post("/api/cases", cases[2]["case"]).status, 200);

  const Json list = bodyOf(get("/api/cases"));
  // Three saves give two entries, because the rows of one tag are gathered into one.
  ASSERT_EQ(list["cases"].size(), 2u);
  // FT-202 was saved last and so comes first, although it has fewer rows.
  EXPECT_EQ(list["cases"][0]["tag"], "FT-202");
  EXPECT_EQ(list["cases"][1]["tag"], "FE-303");
  EXPECT_EQ(list["cases"][1]["rows"], 2);
  EXPECT_EQ(list["cases"][1]["calculated_at"], "2026-12-24T15:48:10");

  // The tag was saved as FE-303 and is asked for in lower case, so the lookup must not depend on
  // case.
  const Json history = bodyOf(get("/api/cases/fe-303"));
  ASSERT_EQ(history["rows"].size(), 2u);
  // Within one tag the order is the log's own, oldest first, the reverse of the list of tags
  // above.
  EXPECT_EQ(history["rows"][0]["cells"]["bore_in"], "3.5");
  EXPECT_EQ(history["rows"][1]["cells"]["bore_in"], "3.25");
  EXPECT_EQ(history["rows"][1]["line"], 3);

  Request sheet = request("GET", "/api/datasheet");
  sheet.query = {{"tag", "FE-303"}};
  const Response pdf = app.handle(sheet);
  ASSERT_EQ(pdf.status, 200) << pdf.body;
  EXPECT_EQ(pdf.contentType, "application/pdf");
  EXPECT_EQ(pdf.body, "%PDF-test\npage FE-303 from cases.csv line 3\n");
}

TEST_F(Api, ADamagedNewestRowHasNoSheetAndIsListedWithItsFault) {
  ASSERT_EQ(post("/api/cases", threeCases()[1]["case"]).status, 200);
  store.log_ += "2026-12-24T16:00:00,FE-303,\"TORN\r\n";
  const Json list = bodyOf(get("/api/cases"));
  // The torn row is still counted under FE-303, so it does not show up as a tag of its own.
  ASSERT_EQ(list["cases"].size(), 1u);
  EXPECT_NE(list["cases"][0]["status"].get<std::string>().find("line 3"), std::string::npos);
  Request sheet = request("GET", "/api/datasheet");
  sheet.query = {{"tag", "FE-303"}};
  const Response r = app.handle(sheet);
  EXPECT_EQ(r.status, 422);
  EXPECT_EQ(bodyOf(r)["error"]["code"], "not_computed");
}

TEST_F(Api, TheLogOffIsSaidSo) {
  // The flag is set after the App was built, so it has to be asked at the time of the request.
  store.off_ = true;
  EXPECT_EQ(bodyOf(post("/api/cases", threeCases()[1]["case"]))["error"]["code"], "log_off");
  EXPECT_EQ(bodyOf(get("/api/cases"))["error"]["code"], "log_off");
  // The refused save must not have written anything, not even the header.
  EXPECT_TRUE(store.log_.empty());
}

TEST_F(Api, ADataSheetOfAPostedCase) {
  const Response r = post("/api/datasheet", threeCases()[0]["case"]);
  ASSERT_EQ(r.status, 200);
  // A posted case has no place in a file, so its page names the program as the source where a
  // logged case names the file and line.
  EXPECT_EQ(r.body, "%PDF-test\npage FE-402 from orifice serve\n");
}

TEST_F(Api, ABatchIsTheBatchRunsOutputByteForByteAndItsSheets) {
  std::string list = "tag,fluid_name,option,method,fluid,pressure_psig,temperature_f,viscosity_cp,heat_ratio,"
                     "flow_units,max_flow,normal_flow,pipe_size_in,pipe_schedule,pipe_id_in,bore_in,plate_material,"
                     "taps,max_diff_inwc,density_basis,density_lbft3,molecular_weight,compressibility_z\n"
                     "FE-101,NATURAL GAS,bore,spink,GAS,250,100,0.012,1.3,SCFH,150000,120000,4,40,4.026,,304/316 SS,"
                     "FLANGE,100,mw_z,,18,0.98\n"
                     "FT-202,COOLING WATER,flow,miller,LIQUID,abc,100,0.68,,GPM,,,3,40,3.068,1.5,MONEL,FLANGE,150,"
                     "typed,62,,\n"
                     "FE-303,150# STEAM,differential,spink,STEAM,150,400,0.015,1.3,#/HR,20000,,6,40,6.065,3.5,"
                     "CARBON STEEL,FLANGE,,steam,,,\n";
  const Response csv = app.handle(request("POST", "/api/batch", list));
  ASSERT_EQ(csv.status, 200);
  EXPECT_EQ(csv.contentType, "text/csv; charset=utf-8");
  // A refused row does not fail the request: the answer is still the full CSV with status 200, the
  // same bytes the batch run writes.
  EXPECT_EQ(csv.body, batchOutput(list));

  Request withSheets = request("POST", "/api/batch", list);
  // The same list with one query value answers with a PDF in place of the CSV.
  withSheets.query = {{"datasheets", "1"}};
  const Response pdf = app.handle(withSheets);
  ASSERT_EQ(pdf.status, 200);
  EXPECT_EQ(pdf.body, "%PDF-test\npage FE-101 from list line 2\npage FE-303 from list line 4\n");
  std::string summary;
  for (const auto& [name, value] : pdf.headers) {
    if (name == "X-Orifice-Summary") summary = value;
  }
  // With a PDF as the body, the counts travel in a header. The refused row is counted here, and
  // this is where its absence from the pages can be seen.
  EXPECT_EQ(summary, "3 rows: 2 computed, 1 refused, 0 stopped, 2 pages");
}

TEST_F(Api, ThePageItsStyleAndScriptAreServedFromTheProgramAndAskNoOtherHost) {
  struct Case {
    const char* path;
    const char* type;
    // A piece of text that the body must contain, to show that the right file was served and not
    // just its type.
    const char* holds;
  };
  for (const Case& c : {Case{"/", "text/html; charset=utf-8", "name=\"pressure_unit\""},
                        Case{"/app.css", "text/css; charset=utf-8", "[data-column]"},
                        Case{"/app.js", "text/javascript; charset=utf-8", "/api/compute"}}) {
    SCOPED_TRACE(c.path);
    const Response r = get(c.path);
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.contentType, c.type);
    EXPECT_NE(r.body.find(c.holds), std::string::npos);
    // No address of another host; the SVG namespace is a name, not a request.
    std::string text = r.body;
    // Removes each occurrence in turn; 26 is the length of the namespace text. It has to go before
    // the searches below, which would otherwise find it.
    for (std::size_t at; (at = text.find("http://www.w3.org/2000/svg")) != std::string::npos;) text.erase(at, 26);
    EXPECT_EQ(text.find("http://"), std::string::npos);
    EXPECT_EQ(text.find("https://"), std::string::npos);
    std::string policy;
    for (const auto& [name, value] : r.headers) {
      if (name == "Content-Security-Policy") policy = value;
    }
    // Everything is forbidden unless a later rule allows it, and the next check has connections
    // allowed to the page's own host, which its script needs to reach the API.
    EXPECT_NE(policy.find("default-src 'none'"), std::string::npos);
    EXPECT_NE(policy.find("connect-src 'self'"), std::string::npos);
  }
}

TEST_F(Api, AnEmptyLogHasNoCases) {
  const Response r = get("/api/cases");
  EXPECT_EQ(r.status, 200);
  // Nothing has been saved, so the store gives an empty stream without a header. That is not an
  // error, and the answer is an empty array, not null or a missing member.
  EXPECT_EQ(bodyOf(r)["cases"], Json::array());
}

TEST_F(Api, TheTablesAreTheProgramsOwn) {
  const Json t = bodyOf(get("/api/tables"));
  bool pressure = false;
  for (const Json& q : t["quantities"]) {
    if (q["stem"] != "pressure") continue;
    // The checks on the units run inside the loop and would pass unseen if no quantity had this
    // stem; the flag makes its absence a failure. The flag for the 4 inch pipe does the same.
    pressure = true;
    EXPECT_EQ(q["units"][0]["suffix"], "psig");
    // Positions are checked as well as names, so moving the pressure units about in the table
    // changes what the page is given and fails here.
    EXPECT_EQ(q["units"][2]["suffix"], "barg");
    EXPECT_EQ(q["units"][2]["name"], "BARG");
  }
  EXPECT_TRUE(pressure);
  bool four = false;
  for (const Json& size : t["pipe_sizes"]) {
    if (size["nps"] != "4") continue;
    four = true;
    EXPECT_EQ(size["dn"], 100);
    for (const Json& s : size["schedules"]) {
      if (s["schedule"] == "40") {
        EXPECT_EQ(s["id_in"], 4.026);
      }
    }
  }
  EXPECT_TRUE(four);
  // Searches the list for an equal text, so the order of units and taps is left free, unlike that
  // of the pressure units above.
  const auto has = [](const Json& list, const char* value) {
    for (const Json& v : list) {
      if (v == value) return true;
    }
    return false;
  };
  EXPECT_TRUE(has(t["flow_units"]["GAS"], "NM3/H"));
  EXPECT_FALSE(has(t["flow_units"]["GAS"], "GPM"));
  EXPECT_TRUE(has(t["flow_units"]["LIQUID"], "GPM"));
  // Steam is offered mass flows such as KG/H but not the standard volume of a gas, which shows
  // that the three lists are made for each fluid.
  EXPECT_FALSE(has(t["flow_units"]["STEAM"], "SCFH"));
  EXPECT_TRUE(has(t["flow_units"]["STEAM"], "KG/H"));
  // The taps are keyed by the number of the method as text, as JSON keys have to be strings.
  EXPECT_TRUE(has(t["taps"]["3"], "D AND D/2"));
  EXPECT_FALSE(has(t["taps"]["3"], "PIPE TAPS"));
  EXPECT_EQ(t["gases"].size(), 24u);
}

}  // namespace
}  // namespace orifice::web
