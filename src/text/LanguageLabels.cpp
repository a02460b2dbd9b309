/*
 * Trims blanks around a caption and makes it bold.
 */
#include "text/LanguageLabels.h"

namespace languageLabels {

std::string caption(const std::string& value) {
    const auto first = value.find_first_not_of(" \t\n");
    if (first == std::string::npos) return "<b></b>";
    const auto last = value.find_last_not_of(" \t\n");
    // For " OK\n", first is 1 and last is 2, so two characters are kept.
    return "<b>" + value.substr(first, last - first + 1) + "</b>";
}

} // namespace languageLabels
