// A long pseudo-random session through the whole program: nothing crashes,
// no screen shows a not-a-number or infinity or writes row 25, no sheet is
// corrupted, no number of the case is infinite or not a number, every key is
// answered, and the session gets through to the results and the sheet.
// The timed million-key version is bench/soak_bench.cpp.
#include <gtest/gtest.h>

#include "support/checked_program.h"
#include "support/random_session.h"

namespace orifice::test {
namespace {

// Under the sanitizers every key costs some ten times as much; the shorter
// session still reaches every screen, the sheet and a print failure.
#if defined(__SANITIZE_ADDRESS__)
constexpr long kSoakKeys = 12000;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr long kSoakKeys = 12000;
#else
constexpr long kSoakKeys = 50000;
#endif
#else
constexpr long kSoakKeys = 50000;
#endif

TEST(Soak, ThousandsOfKeysThroughEveryScreen) {
  constexpr long kKeys = kSoakKeys;
  RandomSession keys{20261222, kKeys};
  FaultLog log;
  TallyingBackend backend{keys, log};
  CheckedPrinter printer{log};
  long sessions = 0;
  while (keys.produced() < kKeys && log.fault.empty()) {
    const KeyCode cause = runProgram(backend, printer);
    ASSERT_TRUE(cause == KeyCode::EndOfInput || cause == KeyCode::Break) << static_cast<int>(cause);
    ++sessions;
  }
  ASSERT_EQ(log.fault, "") << log.screen;
  EXPECT_EQ(backend.keys(), kKeys);
  const ScreenTally& seen = backend.tally;
  SCOPED_TRACE(testing::Message() << sessions << " sessions, " << seen.reviews << " reviews, " << seen.results
                                  << " results, " << seen.mixtureScreens << " mixture screens, "
                                  << seen.mixtureResults << " mixture results, " << printer.sheets
                                  << " sheets, " << seen.printFailures << " print failures, " << seen.warnings
                                  << " warnings");
  EXPECT_GT(seen.reviews, 0);
  EXPECT_GT(seen.results, 0);
  EXPECT_GT(printer.sheets, 0);
  EXPECT_GT(seen.printFailures, 0);
  EXPECT_GT(seen.warnings, 0);
}

}  // namespace
}  // namespace orifice::test
