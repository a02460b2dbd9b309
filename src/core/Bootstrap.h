#pragma once
// What the game does with its global state when it starts, before the first
// scene: load the settings and counters (and, as they join, the records).
#include <string>
#include <vector>

namespace bootstrap {

// Loads everything a start of the game loads. Safe to call more than once.
void loadGlobalState();

// One line per loaded thing, for the headless start-up's report.
std::vector<std::string> describeLoadedState();

} // namespace bootstrap
