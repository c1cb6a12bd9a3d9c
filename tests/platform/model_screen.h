// What the screen must hold: key bytes decoded as the terminal back end
// decodes them, run through the program on the in-memory console. The
// terminal tests compare what a terminal shows with this.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/memory_backend.h"
#include "text/report_printer.h"
#include "dialogue/main_dialogue.h"
#include "console/key_decoder.h"

namespace orifice::test {

// Each burst is decoded whole with its end final, as the back end sees bytes
// that arrive together: what comes later is too late to complete a sequence.
inline ScreenState modelScreenAfter(const std::vector<std::string>& bursts) {
  MemoryBackend keys;
  for (std::string_view bytes : bursts) {
    while (!bytes.empty()) {
      const DecodedKey decoded = decodeKey(bytes, true);
      keys.push(decoded.key);
      bytes.remove_prefix(decoded.length);
    }
  }
  Console con(keys);
  MemoryPrinterOutput printer;
  try {
    MainDialogue(con, printer).run();
  } catch (const SessionEnded&) {
  }
  return con.screen();
}

// The SGR colour numbers a cell is drawn with: the PC palette's blue and red,
// cyan and brown swap places in the ANSI one.
inline constexpr int kAnsiOfPalette[8] = {0, 4, 2, 6, 1, 5, 3, 7};
inline int sgrForeground(const Cell& cell) {
  const int fg = cell.fg & 15;
  return fg < 8 ? 30 + kAnsiOfPalette[fg] : 90 + kAnsiOfPalette[fg - 8];
}
inline int sgrBackground(const Cell& cell) { return 40 + kAnsiOfPalette[cell.bg & 7]; }
inline bool blinks(const Cell& cell) { return (cell.fg & kBlink) != 0; }

}  // namespace orifice::test
