// The ISO 5167-2 values of python3-fluids, asked of tests/calc/iso5167_reference.py
// through /usr/bin/python3 (the system Python, where the Debian package
// installs fluids). Where it does not import fluids and scipy the tests that
// need it are skipped with a message saying so.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace orifice::test {

inline constexpr const char* kSystemPython = "/usr/bin/python3";

inline bool fluidsAvailable() {
  static const bool available =
      std::system("/usr/bin/python3 -c 'import fluids, scipy' >/dev/null 2>&1") == 0;
  return available;
}

#define SKIP_WITHOUT_FLUIDS()                                                                            \
  if (!::orifice::test::fluidsAvailable())                                                               \
  GTEST_SKIP() << "python3-fluids is not importable by /usr/bin/python3 (apt-get install python3-fluids); " \
                  "the comparison with it is skipped"

// A number as a query takes it: every digit a double holds.
inline std::string queryNumber(double x) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", x);
  return text;
}

// The answers of the reference script to queries, one line each, in order;
// empty when the script could not be run.
inline std::vector<std::string> askFluids(const std::vector<std::string>& queries) {
  char path[] = "/tmp/orifice-fluids-XXXXXX";
  const int fd = ::mkstemp(path);
  if (fd < 0) return {};
  std::string all;
  for (const std::string& q : queries) all += q + "\n";
  const bool written = ::write(fd, all.data(), all.size()) == static_cast<ssize_t>(all.size());
  ::close(fd);
  std::vector<std::string> answers;
  if (written) {
    const std::string command = std::string(kSystemPython) + " " ORIFICE_SOURCE_DIR
                                "/tests/calc/iso5167_reference.py < " + path;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
      char line[512];
      while (std::fgets(line, sizeof line, pipe) != nullptr) {
        std::string answer(line);
        while (!answer.empty() && (answer.back() == '\n' || answer.back() == '\r')) answer.pop_back();
        answers.push_back(answer);
      }
      ::pclose(pipe);
    }
  }
  ::unlink(path);
  return answers;
}

// An answer as a number; fails the test (and gives 0) for "error ..." or no answer.
inline double fluidsNumber(const std::vector<std::string>& answers, std::size_t i, const std::string& query) {
  if (i >= answers.size()) {
    ADD_FAILURE() << "no answer from fluids to: " << query;
    return 0;
  }
  char* end = nullptr;
  const double x = std::strtod(answers[i].c_str(), &end);
  if (end == answers[i].c_str()) ADD_FAILURE() << "fluids answered \"" << answers[i] << "\" to: " << query;
  return x;
}

}  // namespace orifice::test
