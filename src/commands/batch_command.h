// `orifice batch`: the command line, the files, the progress line and the
// exit status of a batch run (the run itself is batch/batch_run.h).
#pragma once

namespace orifice {

// argv[0] is "batch"; the options and the input file follow:
//   batch [-o OUT.csv] [--sheets] [--datasheets FILE.pdf] [--paper a4|letter] [--company TEXT] [--jobs N] [--quiet] IN.csv
// Returns the exit status: 0 every row computed, 1 some row refused or stopped,
// 2 a usage error, an input that cannot be read as a case CSV, an output that
// cannot be written, or a printer failure with --sheets.
int runBatchCommand(int argc, char** argv);

}  // namespace orifice
