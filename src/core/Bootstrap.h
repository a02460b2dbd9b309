#pragma once
// What the game does with its global state when it starts, before the first
// scene: load the settings and counters, the progress records, the profile
// and the roster.
#include <string>
#include <vector>

namespace bootstrap {

// Loads everything a start of the game loads, in the order a first start
// touches it: the settings (start scene), the progress records (the start
// scene's advert banner asks for the current map), the profile (the world
// selection's first-gift panel) and the roster (the map selection). Safe to
// call more than once.
void loadGlobalState();

// One line per loaded thing, for the headless start-up's report.
std::vector<std::string> describeLoadedState();

} // namespace bootstrap
