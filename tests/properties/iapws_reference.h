// The IAPWS-IF97 and IAPWS 2008 values of python3-iapws, asked of
// tests/properties/iapws_reference.py through /usr/bin/python3 (the system
// Python, where the Debian package installs iapws). Where it does not import
// iapws the tests that need it are skipped with a message saying so.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace orifice::test {

inline bool iapwsAvailable() {
  static const bool available = std::system("/usr/bin/python3 -c 'import iapws' >/dev/null 2>&1") == 0;
  return available;
}

#define SKIP_WITHOUT_IAPWS()                                                                            \
  if (!::orifice::test::iapwsAvailable())                                                               \
  GTEST_SKIP() << "python3-iapws is not importable by /usr/bin/python3 (apt-get install python3-iapws); " \
                  "the comparison with it is skipped"

// A number as a query takes it: every digit a double holds.
inline std::string iapwsNumber(double x) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", x);
  return text;
}

// The answers of the reference script to queries, one line each, in order;
// empty when the script could not be run.
inline std::vector<std::string> askIapws(const std::vector<std::string>& queries) {
  char path[] = "/tmp/orifice-iapws-XXXXXX";
  const int fd = ::mkstemp(path);
  if (fd < 0) return {};
  std::string all;
  for (const std::string& q : queries) all += q + "\n";
  const bool written = ::write(fd, all.data(), all.size()) == static_cast<ssize_t>(all.size());
  ::close(fd);
  std::vector<std::string> answers;
  if (written) {
    const std::string command =
        std::string("/usr/bin/python3 " ORIFICE_SOURCE_DIR "/tests/properties/iapws_reference.py < ") + path;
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

}  // namespace orifice::test
