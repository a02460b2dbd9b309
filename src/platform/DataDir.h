#pragma once
#include <string>

namespace qm {

// The player's data directory: QUILLMERE_DATA_DIR when set, else
// $XDG_DATA_HOME/quillmere, else ~/.local/share/quillmere. Created on first use;
// an empty result means it could not be created (logged).
std::string dataDirectory();

// Creates the directory and its parents; false (logged) when that fails.
bool ensureDirectory(const std::string& path);

} // namespace qm
