#pragma once
// How deep a JSON text nests, counted on the text before it is parsed, so a
// damaged or hostile file (a template, a map) can be refused before anything
// walks it recursively.
#include <string_view>

namespace qm {

// True when brackets inside brackets go deeper than `limit` (brackets in strings don't count).
bool jsonNestedDeeperThan(std::string_view text, int limit);

} // namespace qm
