#pragma once
// `quillmere-cli assets ...`: the shipped content as the game loads it.
#include <string>
#include <vector>

// args[0] is "assets". Returns the process exit status.
int assetsCommand(const std::vector<std::string>& args);
