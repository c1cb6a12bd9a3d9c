// orifice serve as a program: started on --port 0, spoken to over loopback,
// ended by a signal. Every test ends the server it starts.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

// A server process: its first line read, ended (SIGTERM, then SIGKILL) when dropped.
class Server {
 public:
  // Both pipes exist before the fork so that parent and child share them. If a pipe cannot be
  // made, pid_ stays -1 and the destructor has no process to end.
  explicit Server(std::vector<std::string> args) {
    int out[2], err[2];
    if (::pipe(out) != 0 || ::pipe(err) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(out[1], 1);
      ::dup2(err[1], 2);
      ::close(out[0]);
      ::close(err[0]);
      // This runs in the child, on its own copy of args, whose strings must outlive the exec call
      // because argv only points into them. ORIFICE_CASES is removed below so that a setting of
      // the person running the tests cannot reach the server.
      std::vector<char*> argv;
      static std::string binary = ORIFICE_BINARY;
      argv.push_back(binary.data());
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::unsetenv("ORIFICE_CASES");
      ::execv(binary.c_str(), argv.data());
      ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    // The parent has just closed its copies of the write ends, so end of file arrives once the
    // child is gone. Standard error is made non-blocking so that standardError can return while
    // the server is still running.
    out_ = out[0];
    err_ = err[0];
    ::fcntl(err_, F_SETFL, O_NONBLOCK);
  }
  ~Server() {
    // A status of -1 means the process has not been collected yet. After end has collected it, its
    // id may belong to another process and must not be signalled.
    if (pid_ > 0 && status_ < 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) ::close(out_);
    if (err_ >= 0) ::close(err_);
  }
  // Two copies would both close the pipes and kill the process.
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // The first line of standard output, within 20 s; empty when none came.
  std::string firstLine() {
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
      // Waiting in slices of 100 ms lets the loop look at the deadline even when the server prints
      // nothing.
      pollfd p{out_, POLLIN, 0};
      if (::poll(&p, 1, 100) <= 0) continue;
      char ch;
      // Bytes are read singly, so nothing after the newline is taken out of the pipe. End of file
      // ends the wait early, which is how a server that refuses its arguments gives an empty line
      // without the 20 s delay.
      if (::read(out_, &ch, 1) != 1) break;
      if (ch == '\n') return line;
      line += ch;
    }
    return line;
  }
  // Sends the signal and waits up to 20 s; the exit status, or -1 when it did not end.
  // Signal 0: none, only the wait.
  int end(int signal = SIGTERM) {
    if (signal != 0) ::kill(pid_, signal);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        // Death by a signal becomes 128 plus its number, 143 for SIGTERM, so it cannot be mistaken
        // for the status 0 of a server that handled the signal and left by itself.
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return status_;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // status_ is still -1 here, so the destructor will kill the process.
    return -1;
  }
  // Waits up to 20 s for the process to end by itself; its exit status, or -1.
  int wait() { return end(0); }
  std::string standardError() {
    // Takes what is in the pipe now and stops when it is empty or closed. The text is sure to be
    // complete only after end or wait has seen the process finish.
    std::string text;
    char buf[4096];
    ssize_t n;
    while ((n = ::read(err_, buf, sizeof buf)) > 0) text.append(buf, static_cast<std::size_t>(n));
    return text;
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1, err_ = -1;
  int status_ = -1;
};

// Port 0 marks a line that was not a server URL; the tests assert a.port > 0 before they connect.
struct Address {
  int port = 0;
  std::string token;
};

Address addressOf(const std::string& url) {
  // The whole line must match: the loopback address, a port and a token of exactly 43 characters.
  // An empty line, as from a server that did not start, gives the default Address.
  static const std::regex form(R"(^http://127\.0\.0\.1:([0-9]+)/\?token=([A-Za-z0-9_-]{43})$)");
  std::smatch m;
  if (!std::regex_match(url, m, form)) return {};
  return {std::stoi(m[1]), m[2]};
}

std::vector<Json> threeCases() {
  std::ifstream in(std::string(ORIFICE_SOURCE_DIR) + "/tests/web/fixtures/three_cases.json");
  std::vector<Json> cases;
  // Each fixture entry holds its input under "case". The ordered JSON type keeps the fields in
  // file order, and csvOf turns that into the column order.
  for (const Json& c : Json::parse(in)) cases.push_back(c["case"]);
  return cases;
}

std::string csvOf(const Json& c) {
  std::string header, row;
  // Every value must be a JSON string, since get throws on a number.
  for (const auto& [key, value] : c.items()) {
    header += (header.empty() ? "" : ",") + key;
    const std::string cell = value.get<std::string>();
    row += (row.empty() ? "" : ",") + (cell.find_first_of(",\"") == std::string::npos ? cell : "\"" + cell + "\"");
  }
  return header + "\r\n" + row + "\r\n";
}

// `orifice batch` on a list, its standard output.
std::string runBatch(const std::string& list, const fs::path& dir) {
  const fs::path in = dir / "list.csv";
  // The temporary stream closes at the end of the statement, so the whole list is on disk before
  // the command opens it.
  std::ofstream(in, std::ios::binary) << list;
  const std::string command = std::string(ORIFICE_BINARY) + " batch --quiet " + in.string() + " 2>/dev/null";
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}

// Declare it before the Server that writes into it: locals are destroyed in reverse order, so the
// process is gone before its directory is removed.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "orifice-serve-test-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~TempDir() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// The API requests carry the token in this header; the page itself is opened with the cookie.
httplib::Headers bearer(const Address& a) { return {{"Authorization", "Bearer " + a.token}}; }

TEST(Serve, PrintsItsUrlFirstServesTheApiAndEndsOnEachSignalWithStatusZero) {
  for (const int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    TempDir dir;
    // Port 0 lets the system pick a free port, so tests running side by side do not collide. The
    // real port is known only from the printed URL.
    Server server({"serve", "--port", "0", "--cases", (dir.path() / "cases.csv").string(), "--company", "Acme"});
    const std::string url = server.firstLine();
    const Address a = addressOf(url);
    ASSERT_GT(a.port, 0) << "first line: " << url;
    httplib::Client client("127.0.0.1", a.port);

    // The client does not follow redirects unless told to, so the 303 itself can be examined. It
    // keeps no cookies either, which is why the next request sets the cookie by hand.
    const auto opened = client.Get("/?token=" + a.token);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->status, 303);
    EXPECT_EQ(opened->get_header_value("Set-Cookie"),
              "orifice_token=" + a.token + "; Path=/; HttpOnly; SameSite=Strict");
    const auto page = client.Get("/", {{"Cookie", "orifice_token=" + a.token}});
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_NE(page->body.find("name=\"pressure_unit\""), std::string::npos);

    const Json gas = threeCases()[0];
    const auto computed = client.Post("/api/compute", bearer(a), gas.dump(), "application/json");
    ASSERT_TRUE(computed);
    ASSERT_EQ(computed->status, 200) << computed->body;
    // The row is the batch command's, cell for cell, in its order.
    std::string rowCsv;
    std::string header;
    // Parsed with its order kept, so the comparison below also fails if the columns come in
    // another order than the batch command's.
    const Json answer = Json::parse(computed->body);
    for (const auto& [name, cell] : answer["row"].items()) {
      header += (header.empty() ? "" : ",") + name;
      const std::string text = cell.get<std::string>();
      rowCsv += (rowCsv.empty() ? "" : ",") + (text.find_first_of(",\"") == std::string::npos ? text : "\"" + text + "\"");
    }
    EXPECT_EQ(header + "\r\n" + rowCsv + "\r\n", runBatch(csvOf(gas), dir.path()));

    // A browser's Accept-Encoding gets the answer as it is: compressing it would cost more than sending it.
    httplib::Headers asBrowser = bearer(a);
    asBrowser.emplace("Accept-Encoding", "gzip, deflate, br");
    const auto plain = client.Post("/api/compute", asBrowser, gas.dump(), "application/json");
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->has_header("Content-Encoding"));
    // The same answer, but for the time it was calculated at (the two may straddle a second).
    Json plainAnswer = Json::parse(plain->body);
    Json firstAnswer = answer;
    // The calculation time is within "sections", so that part is dropped from both answers and
    // everything else must be equal.
    plainAnswer.erase("sections");
    firstAnswer.erase("sections");
    EXPECT_EQ(plainAnswer, firstAnswer);

    const auto sheet = client.Post("/api/datasheet", bearer(a), gas.dump(), "application/json");
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->status, 200);
    EXPECT_EQ(sheet->get_header_value("Content-Type"), "application/pdf");
    EXPECT_EQ(sheet->body.substr(0, 5), "%PDF-");

    // The token and port are right and only the host name is foreign: a valid token must not be
    // enough when the request was addressed to another name.
    const auto rebound = client.Get("/api/tables", {{"Host", "attacker.example:" + std::to_string(a.port)},
                                                    {"Authorization", "Bearer " + a.token}});
    ASSERT_TRUE(rebound);
    EXPECT_EQ(rebound->status, 403);
    EXPECT_EQ(Json::parse(rebound->body)["error"]["code"], "bad_host");

    // Status 0 shows that the server caught the signal and shut down itself; dying of it would
    // give 143 for SIGTERM or 130 for SIGINT.
    EXPECT_EQ(server.end(signal), 0) << server.standardError();
  }
}

// The text of a PDF, as pdftotext reads it.
std::string pdfText(const fs::path& pdf) {
  // If pdftotext is not installed the result is empty, because its error message is discarded.
  const std::string command = "pdftotext -layout " + pdf.string() + " - 2>/dev/null";
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}

TEST(Serve, ASavedCasesDataSheetIsThePageOrificeDatasheetDraws) {
  TempDir dir;
  const fs::path log = dir.path() / "cases.csv";
  Server server({"serve", "--port", "0", "--cases", log.string(), "--company", "Acme Refining", "--paper", "letter"});
  const Address a = addressOf(server.firstLine());
  ASSERT_GT(a.port, 0);
  httplib::Client client("127.0.0.1", a.port);
  const auto saved = client.Post("/api/cases", bearer(a), threeCases()[0].dump(), "application/json");
  ASSERT_TRUE(saved);
  ASSERT_EQ(saved->status, 200) << saved->body;
  // The tag is asked for in lower case although the command below uses FE-402: looking up a tag
  // must not depend on case.
  const auto sheet = client.Get("/api/datasheet?tag=fe-402", bearer(a));
  ASSERT_TRUE(sheet);
  ASSERT_EQ(sheet->status, 200) << sheet->body;
  std::ofstream(dir.path() / "served.pdf", std::ios::binary) << sheet->body;
  EXPECT_EQ(server.end(), 0);

  // Company and paper must be the ones the server was started with, or the two pages would differ
  // for that reason alone.
  const std::string command = std::string(ORIFICE_BINARY) + " datasheet --cases " + log.string() +
                              " --company 'Acme Refining' --paper letter -o " + (dir.path() / "made.pdf").string() +
                              " FE-402 2>/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string served = pdfText(dir.path() / "served.pdf");
  // Checking for real content first keeps two empty texts from counting as equal.
  EXPECT_NE(served.find("FE-402"), std::string::npos);
  EXPECT_NE(served.find("cases.csv line 2"), std::string::npos);
  EXPECT_EQ(served, pdfText(dir.path() / "made.pdf"));
}

TEST(Serve, ABodyBeyondTheListLimitIsRefusedAsJson) {
  TempDir dir;
  Server server({"serve", "--port", "0", "--cases", (dir.path() / "cases.csv").string()});
  const Address a = addressOf(server.firstLine());
  ASSERT_GT(a.port, 0);
  httplib::Client client("127.0.0.1", a.port);
  // One byte more than 32 MiB. The client must still receive the refusal as an answer and not just
  // see the connection break.
  const auto r = client.Post("/api/batch", bearer(a), std::string(32 * 1024 * 1024 + 1, 'x'), "text/csv");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 413);
  EXPECT_EQ(Json::parse(r->body)["error"]["code"], "too_large");
  EXPECT_EQ(server.end(), 0);
}

TEST(Serve, ARequestUnderWayWhenTheSignalComesIsAnsweredWhole) {
  TempDir dir;
  Server server({"serve", "--port", "0", "--cases", (dir.path() / "cases.csv").string()});
  const Address a = addressOf(server.firstLine());
  ASSERT_GT(a.port, 0);
  std::string list = csvOf(threeCases()[1]);
  // The text after the first line end is the data row with its own CR LF, so it can be appended as
  // it is. One row plus 60000 copies makes the 60001 in the summary.
  const std::string row = list.substr(list.find("\r\n") + 2);
  for (int i = 0; i < 60000; ++i) list += row;
  std::atomic<bool> sent{false};
  int answerStatus = 0;
  std::string summary;
  std::thread request([&] {
    httplib::Client client("127.0.0.1", a.port);
    client.set_read_timeout(60, 0);
    // The body is handed over in pieces. When the piece that reaches the end of the list has been
    // written, sent tells the main thread that the server has been given everything.
    const httplib::Result answer = client.Post(
        "/api/batch", bearer(a), list.size(),
        [&](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
          sink.write(list.data() + offset, length);
          if (offset + length == list.size()) sent = true;
          return true;
        },
        "text/csv");
    if (answer) {
      answerStatus = answer->status;
      summary = answer->get_header_value("X-Orifice-Summary");
    }
  });
  while (!sent) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // The signal goes out right after the last piece was sent, while so long a list should still be
  // in work. The server has to finish the answer before it exits.
  const int status = server.end();
  // The answer's status and summary are plain variables written by the thread, so they are read
  // only after the join.
  request.join();
  EXPECT_EQ(status, 0);
  EXPECT_EQ(answerStatus, 200);
  EXPECT_EQ(summary, "60001 rows: 60001 computed, 0 refused, 0 stopped");
}

TEST(Serve, UsageErrorsAndAPortInUse) {
  TempDir dir;
  Server first({"serve", "--port", "0", "--cases", (dir.path() / "cases.csv").string()});
  const Address a = addressOf(first.firstLine());
  ASSERT_GT(a.port, 0);
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  // The last row needs the port that the first server holds, so that server has to stay up through
  // the whole loop.
  const std::vector<Case> cases = {
      {{"serve", "--port", "http"}, "--port takes a number from 0 to 65535, not 'http'"},
      {{"serve", "--port", "70000"}, "--port takes a number"},
      {{"serve", "--paper", "legal"}, "--paper takes a4 or letter, not 'legal'"},
      {{"serve", "extra"}, "unexpected argument 'extra'"},
      {{"serve", "--listen", "not-an-address", "--port", "0"}, "cannot listen on not-an-address"},
      {{"serve", "--port", std::to_string(a.port)}, "cannot listen on 127.0.0.1 port"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    Server server(c.args);
    // This returns at end of file, when the process has closed its output without printing a URL.
    // Waiting for the exit before reading standard error makes sure the message is complete.
    EXPECT_EQ(server.firstLine(), "");
    EXPECT_EQ(server.wait(), 2);
    EXPECT_NE(server.standardError().find(c.says), std::string::npos);
  }
  EXPECT_EQ(first.end(), 0);
}

// Thousands of computes from many threads at once, and saves and data sheets
// among them: every request answered, every save a whole row of the log.
TEST(ServeLoad, ManyClientsComputeAndSaveAtOnceAndTheLogIsWhole) {
  constexpr int kComputeThreads = 16;
  constexpr int kComputesEach = 250;
  constexpr int kSaveThreads = 4;
  constexpr int kSavesEach = 40;
  TempDir dir;
  const fs::path log = dir.path() / "cases.csv";
  Server server({"serve", "--port", "0", "--cases", log.string()});
  const Address a = addressOf(server.firstLine());
  ASSERT_GT(a.port, 0);
  const std::vector<Json> cases = threeCases();
  // Reference answers are taken one at a time before the load starts, so any difference later
  // comes from requests running together.
  std::vector<std::string> expected;
  for (const Json& c : cases) {
    httplib::Client client("127.0.0.1", a.port);
    const auto r = client.Post("/api/compute", bearer(a), c.dump(), "application/json");
    ASSERT_TRUE(r);
    expected.push_back(r->body);
  }
  // The threads only count, and the checks follow after the joins, so one bad answer does not stop
  // the others.
  std::atomic<int> answered{0}, wrong{0}, saved{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kComputeThreads; ++t) {
    threads.emplace_back([&, t] {
      httplib::Client client("127.0.0.1", a.port);
      client.set_read_timeout(60, 0);
      // Half the clients keep their connection, as a browser does; the others
      // connect anew for every request.
      client.set_keep_alive(t % 2 == 0);
      client.set_tcp_nodelay(true);
      for (int i = 0; i < kComputesEach; ++i) {
        // Adding the thread number makes neighbouring clients ask for different cases at the same
        // moment. With three cases, client 1 sends case 2 as its request 4, since 5 % 3 is 2.
        const std::size_t which = static_cast<std::size_t>(t + i) % cases.size();
        const auto r = client.Post("/api/compute", bearer(a), cases[which].dump(), "application/json");
        if (r && r->status == 200) ++answered;
        if (!r || r->status != 200) {
          std::fprintf(stderr, "compute: client %d request %d: %s %d\n", t, i,
                       r ? "status" : httplib::to_string(r.error()).c_str(), r ? r->status : 0);
        }
        // Each answer is the one the case always gets (its data sheet's time aside).
        if (!r || Json::parse(r->body)["row"] != Json::parse(expected[which])["row"]) ++wrong;
      }
    });
  }
  for (int t = 0; t < kSaveThreads; ++t) {
    threads.emplace_back([&, t] {
      httplib::Client client("127.0.0.1", a.port);
      client.set_read_timeout(60, 0);
      for (int i = 0; i < kSavesEach; ++i) {
        Json c = cases[static_cast<std::size_t>(i) % cases.size()];
        // Thread and counter together make each tag unique, as in T2-17, so no two saves are for
        // the same tag.
        c["tag"] = "T" + std::to_string(t) + "-" + std::to_string(i);
        const auto r = client.Post("/api/cases", bearer(a), c.dump(), "application/json");
        if (r && r->status == 200) ++saved;
      }
    });
  }
  std::atomic<int> sheets{0};
  for (int t = 0; t < 2; ++t) {
    threads.emplace_back([&] {
      httplib::Client client("127.0.0.1", a.port);
      client.set_read_timeout(60, 0);
      for (int i = 0; i < 5; ++i) {
        const auto r = client.Post("/api/datasheet", bearer(a), cases[static_cast<std::size_t>(i) % cases.size()].dump(),
                                   "application/json");
        // rfind from position 0 can match only at the very start, so this tests the prefix without
        // searching the whole PDF.
        if (r && r->status == 200 && r->body.rfind("%PDF-", 0) == 0) ++sheets;
      }
    });
  }
  for (std::thread& t : threads) t.join();
  // Two threads made five sheets each. The counts below are 16 x 250 = 4000 computes and 4 x 40 =
  // 160 saves.
  EXPECT_EQ(sheets, 10);
  EXPECT_EQ(answered, kComputeThreads * kComputesEach);
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(saved, kSaveThreads * kSavesEach);

  httplib::Client client("127.0.0.1", a.port);
  const auto listed = client.Get("/api/cases", bearer(a));
  ASSERT_TRUE(listed);
  EXPECT_EQ(Json::parse(listed->body)["cases"].size(), static_cast<std::size_t>(kSaveThreads * kSavesEach));
  // The server is ended before the log is read, so no write can still be on its way.
  EXPECT_EQ(server.end(), 0);

  // The log read back by the batch command: a header and one whole row per save, each computed.
  std::ifstream in(log, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::size_t lines = 0;
  for (const char ch : text) lines += ch == '\n';
  // 160 saves and the header make 161 line ends; a lost row or one written twice would change the
  // number.
  EXPECT_EQ(lines, static_cast<std::size_t>(1 + kSaveThreads * kSavesEach));
  // The counting above would miss rows mixed into each other, so the batch command computes the
  // log again. It reads a copy in list.csv and leaves the log alone.
  const std::string again = runBatch(text, dir.path());
  std::size_t ok = 0;
  std::istringstream rows(again);
  std::string line;
  while (std::getline(rows, line)) ok += line.find(",ok,") != std::string::npos;
  // A line adds at most one however often the text occurs in it, so 160 means every saved row was
  // computed.
  EXPECT_EQ(ok, static_cast<std::size_t>(kSaveThreads * kSavesEach));
}

}  // namespace
