// web/ (above the pure core, below platform): `orifice serve`, the local web
// page and its JSON API (docs/api.md). The handlers are a pure function from a
// request value to a response value, so they are tested without sockets;
// web/http_server.h puts cpp-httplib around them. What needs the operating
// system (the case log's file, the PDF writer) comes in through the two
// interfaces below, which platform implements.
#pragma once

#include "text/status.h"

#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "batch/batch_run.h"
#include "calc/compute_case.h"
#include "report/data_sheet.h"

namespace orifice::web {

// One HTTP request as the handlers see it: the path already percent-decoded,
// the query's parameters, the headers the checks read, the body.
struct Request {
  std::string method;  // "GET", "POST", ...
  std::string path;    // "/api/cases/FE-101"
  std::vector<std::pair<std::string, std::string>> query;
  std::string host;           // the Host header
  std::optional<std::string> origin;  // the Origin header, when present
  std::string cookie;         // the Cookie header
  std::string authorization;  // the Authorization header
  std::string body;
  // The query parameter of that name, or nothing.
  std::optional<std::string> param(std::string_view name) const;
};

struct Response {
  int status = 200;
  std::string contentType = "application/json";
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;  // besides Content-Type
};

// The case log, as platform keeps it.
class CaseStore {
 public:
  virtual ~CaseStore() = default;
  virtual bool off() const = 0;
  // The log's file name as data sheets name their source ("cases.csv").
  virtual std::string fileName() const = 0;
  // Appends the row of a computed case; ok when written, else why not.
  virtual Status append(const CaseResult& computed, std::string_view calculatedAt) = 0;
  // The log to read; null with the reason in error. A log not there yet is an
  // empty stream and no error.
  virtual std::unique_ptr<std::istream> read(std::string& error) = 0;
};

// Data sheets as a PDF, as platform draws them.
class SheetPrinter {
 public:
  virtual ~SheetPrinter() = default;
  class Document : public DataSheetSink {
   public:
    // The whole PDF, or why not.
    virtual Result<std::string> finish() = 0;
  };
  // A document to add pages to, or why not.
  virtual Result<std::unique_ptr<Document>> start() = 0;
};

// The clock's reading for a request: the batch run's and the log's forms.
struct Now {
  std::string dateText;  // "12-24-2026", the calculation sheets' form
  std::string timeText;  // "15:48:10"
  std::string isoText;   // "2026-12-24T15:48:10", the log's calculated_at
};

struct Settings {
  std::string token;        // the run's token
  std::vector<std::string> hosts;  // the Host values served: "127.0.0.1:8765", "localhost:8765"
  std::string company;      // the data sheets' company line
  std::string program;      // "orifice 3.1.0"
};

// The limits of a body.
inline constexpr std::size_t kCaseBodyLimit = 64 * 1024;
inline constexpr std::size_t kListBodyLimit = 32 * 1024 * 1024;
inline constexpr std::string_view kCookieName = "orifice_token";

class App {
 public:
  // The store and the printer outlive the app; now() is called once per request that needs the time.
  App(Settings settings, CaseStore& store, SheetPrinter& printer, Now (*now)());
  // Answers one request. Safe to call from many threads at once.
  Response handle(const Request& request) const;

 private:
  Response route(const Request& request) const;
  Response compute(const Request& request) const;
  // The batch settings of one case computed at now, for the page.
  BatchSettings requestSettings(const Now& now) const;
  Response save(const Request& request) const;
  Response listCases() const;
  Response history(std::string_view tag) const;
  Response datasheetOfCase(const Request& request) const;
  Response datasheetOfTag(const Request& request) const;
  Response batch(const Request& request) const;
  bool authorized(const Request& request) const;

  Settings settings_;
  CaseStore& store_;
  SheetPrinter& printer_;
  Now (*now_)();
  std::string tables_;  // GET /api/tables, made once
  std::string page_;    // the page with the tables in it, so that its first result needs one request less
};

// The JSON error body and status.
Response errorResponse(int status, std::string_view code, std::string_view message);

// The page, its style and its script, held in the program (web/page_*.cpp).
std::string_view pageHtml();
std::string_view pageCss();
std::string_view pageJs();

// GET /api/tables's body (web/tables.cpp).
std::string tablesJson();

}  // namespace orifice::web
