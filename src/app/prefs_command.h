#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace hy {

// `haulyard prefs list | get KEY | set KEY int|float|text VALUE | delete-all [--data-dir DIR]`:
// inspects and edits the preference store of `dataDir` (a `--data-dir DIR` among `args`
// overrides it). `args` are the words after "prefs". Returns the exit code: 0 done, 1 the store
// could not be opened or saved or the key is absent, 2 a usage error or a bad value (nothing
// changed).
int RunPrefsCommand(const std::vector<std::string>& args, const std::filesystem::path& dataDir,
                    std::ostream& out, std::ostream& err);

}  // namespace hy
