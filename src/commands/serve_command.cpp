// The serve command: options by the one option parser (command_options.h), the token from the kernel's
// random source, the case log and the PDF writer handed to web/ through its
// two interfaces, and the signals waited for on the main thread while the
// server's threads answer.
#include "commands/serve_command.h"

#include "commands/command_options.h"

#include "text/echo.h"

#include <pthread.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <future>
#include <iterator>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>

#include "os/case_log.h"
#include "commands/command_messages.h"
#include "pdf/pdf_data_sheet.h"
#include "commands/program_text.h"
#include "os/terminal_backend.h"
#include "web/http_server.h"
#include "web/web_api.h"

namespace orifice {
namespace {

constexpr int kStatusUsage = 2;
constexpr int kDefaultPort = 8765;
constexpr std::size_t kTokenBytes = 32;
constexpr std::string_view kUsage =
    "usage: orifice serve [--port N] [--listen ADDR] [--cases FILE] [--company TEXT] [--paper a4|letter]\n";

int usageError(const std::string& complaint) { return commandUsageError("orifice serve", kUsage, complaint); }

struct Options {
  int port = kDefaultPort;
  std::string listen = "127.0.0.1";
  const char* casesFile = nullptr;
  std::string company;
  Paper paper = Paper::kA4;
};

// Parses argv; the complaint of a usage error.
Status parseOptions(int argc, char** argv, Options& options) {
  enum : int { kPort = 1000, kListen, kCases, kCompany, kPaper };
  static constexpr CommandOption kOptions[] = {
      {"port", 0, true, kPort},       {"listen", 0, true, kListen}, {"cases", 0, true, kCases},
      {"company", 0, true, kCompany}, {"paper", 0, true, kPaper},
  };
  const Result<std::vector<std::string>> operands =
      readCommandOptions(argc, argv, kOptions, [&](int key, const char* value) -> Status {
        switch (key) {
          case kPort: {
            const std::string_view text = value;
            char* end = nullptr;
            errno = 0;
            const long port = std::strtol(value, &end, 10);
            if (text.empty() || *end != '\0' || errno != 0 || port < 0 || port > 65535) {
              return Status::error(StatusCode::kUsage, "--port takes a number from 0 to 65535, not '" + echoText(text) + "'");
            }
            options.port = static_cast<int>(port);
            break;
          }
          case kListen: options.listen = value; break;
          case kCases: options.casesFile = value; break;
          case kCompany: options.company = value; break;
          case kPaper: {
            const Result<Paper> paper = paperNamed(value);
            if (!paper.isOk()) return paper.status();
            options.paper = paper.value();
            break;
          }
          default: break;
        }
        return Status::ok();
      });
  if (!operands.isOk()) return operands.status();
  if (!operands.value().empty()) return unexpectedArgument(operands.value().front());
  return Status::ok();
}

// 32 bytes of the kernel's random source as base64url without padding: 43
// letters, digits, '-' and '_'. Empty when the source gives nothing.
std::string randomToken() {
  unsigned char bytes[kTokenBytes];
  std::size_t got = 0;
  while (got < sizeof bytes) {
    const ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return {};
    got += static_cast<std::size_t>(n);
  }
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string token;
  unsigned bits = 0;
  int count = 0;
  for (const unsigned char b : bytes) {
    bits = (bits << 8) | b;
    count += 8;
    while (count >= 6) {
      count -= 6;
      token += kAlphabet[(bits >> count) & 63u];
    }
  }
  if (count > 0) token += kAlphabet[(bits << (6 - count)) & 63u];
  return token;
}

// The case log through CaseLog::append, one thread at a time (the file's own
// lock keeps other programs out as always).
class LogStore : public web::CaseStore {
 public:
  explicit LogStore(CaseLogPlace place) : place_(place), log_(std::move(place)) {}
  bool off() const override { return place_.off; }
  std::string fileName() const override { return fileNameOf(place_.path); }
  Status append(const CaseResult& computed, std::string_view calculatedAt) override {
    const std::lock_guard<std::mutex> hold(appending_);
    return log_.append(computed, calculatedAt);
  }
  // The whole log as it stands between two appends, so that a reader never
  // meets a row half written by this server.
  std::unique_ptr<std::istream> read(std::string& error) override {
    const std::lock_guard<std::mutex> hold(appending_);
    if (place_.path.empty()) {
      error = place_.problem;
      return nullptr;
    }
    struct stat st {};
    if (::stat(place_.path.c_str(), &st) != 0) {
      if (errno == ENOENT) return std::make_unique<std::istringstream>(std::string());
      error = "cannot read " + place_.path + ": " + std::strerror(errno);
      return nullptr;
    }
    if (S_ISDIR(st.st_mode)) {
      error = "cannot read " + place_.path + ": it is a directory";
      return nullptr;
    }
    std::ifstream in(place_.path, std::ios::binary);
    if (!in) {
      error = "cannot read " + place_.path + ": " + std::strerror(errno);
      return nullptr;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
      error = "cannot read " + place_.path + ": " + std::strerror(errno);
      return nullptr;
    }
    return std::make_unique<std::istringstream>(std::move(text));
  }

 private:
  CaseLogPlace place_;
  CaseLog log_;
  std::mutex appending_;
};

// A PDF drawn to a file of the run's own directory, read back whole, removed.
class PdfPrinter : public web::SheetPrinter {
 public:
  PdfPrinter(std::string directory, Paper paper) : directory_(std::move(directory)), paper_(paper) {}

  class Pdf : public Document {
   public:
    Pdf(std::unique_lock<std::mutex> turn, DataSheetPdf pdf, std::string path)
        : turn_(std::move(turn)), pdf_(std::move(pdf)), path_(std::move(path)) {}
    ~Pdf() override { ::unlink(path_.c_str()); }
    Status add(const DataSheet& sheet) override { return pdf_->addPage(sheet); }
    Result<std::string> finish() override {
      if (Status committed = pdf_->commit(); !committed.isOk()) return committed;
      pdf_.reset();
      std::ifstream in(path_, std::ios::binary);
      std::string bytes(std::istreambuf_iterator<char>(in), (std::istreambuf_iterator<char>()));
      if (!in && !in.eof()) return Status::error(StatusCode::kIoFailed, "cannot read the PDF back");
      return bytes;
    }

   private:
    std::unique_lock<std::mutex> turn_;  // one document at a time: cairo's fonts are set up once, not per thread
    std::optional<DataSheetPdf> pdf_;
    std::string path_;
  };

  Result<std::unique_ptr<Document>> start() override {
    std::unique_lock<std::mutex> turn(drawing_);
    const std::string path = directory_ + "/sheet-" + std::to_string(++count_) + ".pdf";
    Result<DataSheetPdf> pdf = DataSheetPdf::create(path, paper_);
    if (!pdf.isOk()) return pdf.status();
    return std::unique_ptr<Document>(std::make_unique<Pdf>(std::move(turn), std::move(pdf).value(), path));
  }

 private:
  std::string directory_;
  Paper paper_;
  std::mutex drawing_;
  unsigned long count_ = 0;
};

web::Now nowOfClock() {
  const LocalTime now = localTimeNow();
  return {dateTextOf(now), timeTextOf(now), isoLocalTime(now)};
}

}  // namespace

int runServeCommand(int argc, char** argv) {
  Options options;
  if (const Status parsed = parseOptions(argc, argv, options); !parsed.isOk()) return usageError(parsed.message());
  const CaseLogPlace place = caseLogPlace(options.casesFile);
  const std::string token = randomToken();
  if (token.empty()) {
    sayOnStandardError("orifice serve: the random source gave nothing: " + std::string(std::strerror(errno)) + "\n");
    return kStatusUsage;
  }

  // The signals are taken on this thread alone: every thread started from
  // here on has them blocked.
  sigset_t ending;
  sigemptyset(&ending);
  sigaddset(&ending, SIGINT);
  sigaddset(&ending, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &ending, nullptr);
  std::signal(SIGPIPE, SIG_IGN);

  web::HttpServer server;
  std::string error;
  if (!server.bind(options.listen, options.port, error)) {
    sayOnStandardError("orifice serve: " + error + "\n");
    return kStatusUsage;
  }
  const char* tmp = std::getenv("TMPDIR");
  std::string directory = std::string(tmp && *tmp ? tmp : "/tmp") + "/orifice-serve-XXXXXX";
  if (::mkdtemp(directory.data()) == nullptr) {
    sayOnStandardError("orifice serve: cannot make a directory for the data sheets: " +
                       std::string(std::strerror(errno)) + "\n");
    return kStatusUsage;
  }
  LogStore store(place);
  PdfPrinter printer(directory, options.paper);
  web::Settings settings;
  settings.token = token;
  settings.hosts = web::servedHosts(options.listen, server.port());
  settings.company = options.company;
  settings.program = std::string(kProgramText);
  const web::App app(settings, store, printer, nowOfClock);

  const std::string url =
      "http://" + web::urlHost(options.listen) + ":" + std::to_string(server.port()) + "/?token=" + token + "\n";
  std::fwrite(url.data(), 1, url.size(), stdout);
  std::fflush(stdout);
  if (!place.off && !place.path.empty()) sayOnStandardError("orifice serve: case log " + place.path + "\n");
  sayOnStandardError("orifice serve: serving until Ctrl+C\n");

  const pthread_t mainThread = pthread_self();
  std::atomic<bool> ended{false};
  std::thread serving([&] {
    server.serve(app);
    ended = true;
    pthread_kill(mainThread, SIGTERM);  // wakes the wait below if the server ended by itself
  });
  int signal = 0;
  sigwait(&ending, &signal);
  // Stopped until the server has seen it: a stop before it listens is asked again.
  while (!ended) {
    server.stop();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  serving.join();
  ::rmdir(directory.c_str());
  sayOnStandardError("orifice serve: stopped\n");
  return 0;
}

}  // namespace orifice
