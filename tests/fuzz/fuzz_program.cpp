// The whole program from start-up, driven by any key stream: no crash, no
// sanitizer report, every key answered within bounded work, row 25 never
// written, no not-a-number or infinity text on the screen or the sheet, and
// every number of the case finite at every key wait.
//
// Bytes are keys through keyFromByte (support/key_bytes.h); the seeds in
// corpus/program are real sessions written that way. Set ORIFICE_FUZZ_DUMP to
// see the last screen of each input run.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "support/checked_program.h"

using namespace orifice;
using namespace orifice::test;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ByteKeys keys{std::string_view(reinterpret_cast<const char*>(data), size)};
  FaultLog log;
  log.abortOnFault = true;
  CheckedBackend backend{keys, log};
  CheckedPrinter printer{log};
  KeyCode cause = KeyCode::Unknown;
  {
    Console con{backend};
    MainDialogue dialogue{con, printer};
    backend.watch(&dialogue.sizingCase());
    try {
      dialogue.run();
    } catch (const SessionEnded& ended) {
      cause = ended.cause;
    }
    if (std::getenv("ORIFICE_FUZZ_DUMP")) {
      std::fprintf(stderr, "%s%ld keys, %ld sheets\n", screenDump(con.screen()).c_str(), backend.keys(),
                   printer.sheets);
    }
    backend.watch(nullptr);
  }
  if (cause != KeyCode::EndOfInput && cause != KeyCode::Break) log.report("the session ended otherwise", nullptr);
  return 0;
}
