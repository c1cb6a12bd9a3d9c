// Fixed rows, fixed output: lists of generated cases (gas, steam, vapor and
// liquid; options 1, 2 and 3; the seed's methods and the ISO 5167-2 method;
// flange, pipe, corner and D and D/2 taps; the seed's columns and SI columns,
// with and without the inputs only files give; within and outside the limits
// of use; refused and stopped rows) and the output the program wrote for them
// before the ISO sizing and the cross-check shared one solver. Every cell is a
// stored result: a difference here is a change to what files hold, never an
// expectation to refresh.
//
// The rows were drawn, one of each kind, from four lists of 12,000 made by
// golden/generate_list.py, whose whole outputs were compared byte for byte.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "batch/batch_run.h"

namespace orifice {
namespace {

std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << path;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The first line where two texts differ, for the failure message.
std::string firstDifference(const std::string& got, const std::string& want) {
  std::istringstream a(got), b(want);
  std::string lineA, lineB;
  for (int line = 1;; ++line) {
    const bool moreA = static_cast<bool>(std::getline(a, lineA));
    const bool moreB = static_cast<bool>(std::getline(b, lineB));
    if (!moreA && !moreB) return "no difference";
    if (lineA != lineB || moreA != moreB) {
      return "line " + std::to_string(line) + "\n got: " + lineA + "\nwant: " + lineB;
    }
  }
}

TEST(IsoRowsGolden, EachListWritesTheOutputItAlwaysHas) {
  for (const char* list : {"iso_rows_us", "iso_rows_si", "iso_rows_us_inputs_only_files_give",
                           "iso_rows_si_inputs_only_files_give"}) {
    SCOPED_TRACE(list);
    const std::string dir = std::string(ORIFICE_SOURCE_DIR) + "/tests/batch/golden/";
    std::istringstream in(fileText(dir + list + ".csv"));
    std::ostringstream out;
    runBatch(in, out, {}, nullptr, nullptr);
    const std::string want = fileText(dir + list + ".expected.csv");
    ASSERT_FALSE(want.empty());
    EXPECT_TRUE(out.str() == want) << firstDifference(out.str(), want);
  }
}

}  // namespace
}  // namespace orifice
