#pragma once
// `quillmere-cli prefs dump [--json]`: every key of the player's store as it
// is on disk, deciphered where enciphered. A store that is missing, cannot be
// opened or fails its check is reported on standard error with a non-zero
// exit; what can still be read of a damaged one is dumped all the same.
#include <string>
#include <vector>

// args[0] is "prefs". Returns the exit status; 2 for a wrong command line.
int prefsCommand(const std::vector<std::string>& args);
