#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace hy {

// The whole program behind main(): the game run and the tool subcommands. Returns the exit
// code: 0 success, 1 a failed expectation or a refused store, 2 a bad command line or script.
int RunProgram(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace hy
