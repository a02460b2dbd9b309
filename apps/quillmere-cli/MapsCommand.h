#pragma once
// `quillmere-cli maps ...`: the level files as the map builder reads them.
#include <string>
#include <vector>

// args[0] is "maps". Returns the process exit status.
int mapsCommand(const std::vector<std::string>& args);
