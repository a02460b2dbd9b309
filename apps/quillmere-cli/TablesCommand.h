#pragma once
// `quillmere-cli tables ...`: the balance tables as the game reads them.
#include <string>
#include <vector>

// args[0] is "tables". Returns the process exit status.
int tablesCommand(const std::vector<std::string>& args);
