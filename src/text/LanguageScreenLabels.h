#pragma once
// Shared by the map board's language components: how a label takes a text
// of the table (with the current language's font, and its line spacing for
// texts of several lines), a caption (the word alone, in bold), or only the
// font. A label the screen does not have is left alone.
#include <string>
#include <string_view>

#include "platform/Handle.h"
#include "platform/ui/Label.h"
#include "text/TxtTrans.h"

namespace screenLabels {

inline void font(const qm::Handle<qm::ui::Label>& label, bool spacing = false) {
    if (qm::ui::Label* l = label.get()) {
        l->font = TxtTrans::font;
        if (spacing) l->lineSpacing = TxtTrans::lineSpacing;
    }
}

inline void text(const qm::Handle<qm::ui::Label>& label, const std::string& value, bool spacing = false) {
    if (qm::ui::Label* l = label.get()) {
        l->text = value;
        font(label, spacing);
    }
}

// The table keeps blanks at the ends of texts for joining; a caption shows the word alone.
inline std::string trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\n");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\n");
    return std::string(s.substr(first, last - first + 1));
}

inline void caption(const qm::Handle<qm::ui::Label>& label, const std::string& value) {
    text(label, "<b>" + trim(value) + "</b>");
}

} // namespace screenLabels
