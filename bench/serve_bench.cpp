// orifice serve under load on loopback: 16 clients computing at once over
// keep-alive connections, each compute timed from request to whole answer;
// the median and 99th percentile, the requests a second, the server's resident
// memory (now and at its peak), and the page's load as a browser fetches it
// (the page, its style and script, the tables, the first compute, one after
// another on a new connection).
//
// Goals: median under 10 ms and 99th percentile under 100 ms with 16 clients,
// 1,000 computes a second or more, the page loaded in under 200 ms.
//
// Figures (Release, g++ 12, on this shared 15-core machine while other builds
// ran, load average 8 to 11; the clients run on the same machine):
// - 16 clients x 2,000 computes of the three cases of tests/web/fixtures over
//   kept connections: median 0.43 ms, 99th percentile 1.5 ms, 23,400 computes
//   a second; the server 24 MB resident after them (the peak). In-process a
//   compute is some 2 million instructions: a third the one-row batch run and
//   its data sheet, the rest building and writing the answer's JSON.
// - Before the listening socket had TCP_NODELAY, every answer on a kept
//   connection waited 40 ms for the client's delayed acknowledgement of its
//   headers (Nagle): 11 s instead of 0.5 s for the load test.
// - the page and everything it asks for before its first result: 2.9 ms
//   (median of 50 loads); in headless Chromium (bench/web_page_load.py) the
//   load event comes at about 40 ms and the first result at about 60 ms. The
//   library compressed every answer to a browser with brotli at its slowest
//   setting until the server stopped it: then the load event came at 130 ms,
//   55 ms of it compressing the 28 KB page, and each compute took 7 ms.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

using Clock = std::chrono::steady_clock;

struct Serving {
  pid_t pid = -1;
  int port = 0;
  std::string token;
};

Serving startServer(const std::string& casesFile) {
  int out[2];
  Serving s;
  if (::pipe(out) != 0) return s;
  s.pid = ::fork();
  if (s.pid == 0) {
    ::dup2(out[1], 1);
    ::close(out[0]);
    ::execl(ORIFICE_BINARY, ORIFICE_BINARY, "serve", "--port", "0", "--cases", casesFile.c_str(), nullptr);
    ::_exit(127);
  }
  ::close(out[1]);
  std::string line;
  char ch;
  while (::read(out[0], &ch, 1) == 1 && ch != '\n') line += ch;
  ::close(out[0]);
  std::smatch m;
  static const std::regex form(R"(^http://127\.0\.0\.1:([0-9]+)/\?token=(.+)$)");
  if (std::regex_match(line, m, form)) {
    s.port = std::stoi(m[1]);
    s.token = m[2];
  }
  return s;
}

long statusKb(pid_t pid, const char* field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
  }
  return 0;
}

std::vector<std::string> cases() {
  std::ifstream in(std::string(ORIFICE_SOURCE_DIR) + "/tests/web/fixtures/three_cases.json");
  std::vector<std::string> bodies;
  for (const auto& c : nlohmann::json::parse(in)) bodies.push_back(c["case"].dump());
  return bodies;
}

double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

void BM_ServeUnderLoad(benchmark::State& state) {
  constexpr int kClients = 16;
  constexpr int kEach = 2000;
  const std::string log = "/tmp/orifice-serve-bench-" + std::to_string(::getpid()) + ".csv";
  const Serving s = startServer(log);
  if (s.port == 0) {
    state.SkipWithError("orifice serve did not start");
    return;
  }
  const httplib::Headers auth{{"Authorization", "Bearer " + s.token}};
  const std::vector<std::string> bodies = cases();
  for (auto _ : state) {
    std::vector<std::vector<double>> times(kClients);
    std::vector<std::thread> clients;
    const auto start = Clock::now();
    for (int c = 0; c < kClients; ++c) {
      clients.emplace_back([&, c] {
        httplib::Client client("127.0.0.1", s.port);
        client.set_keep_alive(true);  // as a browser keeps its connection, and sends at once
        client.set_tcp_nodelay(true);
        times[static_cast<std::size_t>(c)].reserve(kEach);
        for (int i = 0; i < kEach; ++i) {
          const auto t0 = Clock::now();
          const auto r = client.Post("/api/compute", auth, bodies[static_cast<std::size_t>(i) % bodies.size()],
                                     "application/json");
          const auto t1 = Clock::now();
          if (!r || r->status != 200) continue;
          times[static_cast<std::size_t>(c)].push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        }
      });
    }
    for (std::thread& t : clients) t.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::vector<double> all;
    for (const auto& t : times) all.insert(all.end(), t.begin(), t.end());
    state.counters["answered"] = static_cast<double>(all.size());
    state.counters["median_ms"] = percentile(all, 0.5);
    state.counters["p99_ms"] = percentile(all, 0.99);
    state.counters["computes_per_s"] = static_cast<double>(all.size()) / seconds;
    state.counters["rss_kb"] = static_cast<double>(statusKb(s.pid, "VmRSS:"));
    state.counters["peak_rss_kb"] = static_cast<double>(statusKb(s.pid, "VmHWM:"));

    // The page as a browser asks for it, on a new connection each time.
    std::vector<double> loads;
    for (int n = 0; n < 50; ++n) {
      const auto t0 = Clock::now();
      httplib::Client page("127.0.0.1", s.port);
      bool whole = true;
      for (const char* path : {"/", "/app.css", "/app.js", "/api/tables"}) {
        const auto r = page.Get(path, auth);
        whole = whole && r && r->status == 200;
      }
      const auto r = page.Post("/api/compute", auth, bodies[0], "application/json");
      whole = whole && r && r->status == 200;
      if (whole) loads.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    state.counters["page_load_ms"] = loads.empty() ? -1 : percentile(loads, 0.5);
  }
  ::kill(s.pid, SIGTERM);
  ::waitpid(s.pid, nullptr, 0);
  std::remove(log.c_str());
}
BENCHMARK(BM_ServeUnderLoad)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
