// `orifice datasheet`: a PDF data sheet of the newest case of each tag named,
// read from the case log and computed again with the same rules.
#pragma once

namespace orifice {

// argv[0] is "datasheet"; the options and the tags follow:
//   datasheet [-o FILE.pdf] [--cases FILE] [--company TEXT] [--paper a4|letter] TAG...
// A page per tag in the order given, to FILE.pdf, else TAG.pdf for one tag and
// datasheets.pdf for several, written whole (a temporary file, then a rename).
// Returns the exit status: 0 every tag has its page; 1 the newest row of some
// tag was refused or its method stopped (that tag has no page; the others are
// written); 2 a usage error (a tag not in the log among them), a log that
// cannot be read, or an output that cannot be written (the output then left
// as it was).
int runDatasheetCommand(int argc, char** argv);

}  // namespace orifice
