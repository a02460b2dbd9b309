#pragma once
// `quillmere-cli analytics tail [N]`: the last events the game wrote to its
// local analytics file.
#include <string>
#include <vector>

// args[0] is "analytics". Returns the process exit status.
int analyticsCommand(const std::vector<std::string>& args);
