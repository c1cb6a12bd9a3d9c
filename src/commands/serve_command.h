// `orifice serve`: the local web page and its API (docs/api.md), served until
// SIGINT or SIGTERM, over the case log and the PDF data sheets of the platform.
#pragma once

namespace orifice {

// argv[0] is "serve"; the options follow:
//   serve [--port N] [--listen ADDR] [--cases FILE] [--company TEXT] [--paper a4|letter]
// Writes the URL with the run's token as the first line of standard output,
// serves until SIGINT or SIGTERM, answers the requests under way, and returns 0;
// 2 for a usage error or an address that cannot be listened on.
int runServeCommand(int argc, char** argv);

}  // namespace orifice
