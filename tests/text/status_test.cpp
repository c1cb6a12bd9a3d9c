// The one status value: its codes' names are persisted (batch status cells,
// web answers), a placed status spells out its column and line, and a Result
// holds either its value or the status of why it has none.
#include "text/status.h"

#include <gtest/gtest.h>

#include <string>

namespace orifice {
namespace {

TEST(Status, CodeNamesAreThePersistedOnes) {
  struct Row {
    StatusCode code;
    const char* name;
  };
  const Row rows[] = {
      {StatusCode::kOk, "ok"},
      {StatusCode::kUnbalancedQuote, "unbalanced-quote"},
      {StatusCode::kRefused, "refused"},
      {StatusCode::kTagNotFound, "tag-not-found"},
      {StatusCode::kIoFailed, "io-failed"},
      {StatusCode::kUsage, "usage"},
      {StatusCode::kStopped, "stopped"},
      {StatusCode::kNotConverged, "not-converged"},
  };
  for (const Row& row : rows) EXPECT_EQ(statusCodeName(row.code), row.name);
}

TEST(Status, MessageNamesTheColumnAndTheLine) {
  const Status plain = Status::error(StatusCode::kIoFailed, "CANNOT OPEN cases.csv: NO SUCH FILE OR DIRECTORY");
  EXPECT_FALSE(plain.isOk());
  EXPECT_EQ(plain.message(), "CANNOT OPEN cases.csv: NO SUCH FILE OR DIRECTORY");
  EXPECT_EQ(plain.located(), plain.message());

  const Status placed = Status::error(StatusCode::kNotANumber, "pressure_psig", "NOT A NUMBER: abc").atLine(5);
  EXPECT_EQ(placed.message(), "pressure_psig: NOT A NUMBER: abc");
  EXPECT_EQ(placed.located(), "line 5: pressure_psig: NOT A NUMBER: abc");
  EXPECT_TRUE(Status::ok().isOk());
  EXPECT_EQ(Status::ok().name(), "ok");
}

Result<int> halfOf(int n) {
  if (n % 2 != 0) return Status::error(StatusCode::kUsage, "ODD: " + std::to_string(n));
  return n / 2;
}

TEST(Status, ResultHoldsAValueOrWhyNot) {
  const Result<int> half = halfOf(8);
  ASSERT_TRUE(half.isOk());
  EXPECT_EQ(half.value(), 4);
  EXPECT_TRUE(half.status().isOk());

  const Result<int> none = halfOf(7);
  EXPECT_FALSE(none.isOk());
  EXPECT_EQ(none.status().code(), StatusCode::kUsage);
  EXPECT_EQ(none.status().message(), "ODD: 7");

  Result<std::string> moved = std::string("FE-101");
  EXPECT_EQ(std::move(moved).value(), "FE-101");
}

}  // namespace
}  // namespace orifice
