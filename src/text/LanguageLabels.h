#pragma once
// What every screen's language component does to its labels: copy a text
// of the table in, with the current language's font, and, for the labels
// that carry several lines, its line spacing. A label the screen does not
// have (an empty handle) is left alone, so a component works on a screen
// that shows only some of its labels.
#include <string>

#include "platform/Handle.h"
#include "platform/ui/Label.h"
#include "text/TxtTrans.h"

namespace languageLabels {

// The current language's font (and line spacing when `spacing`).
inline void font(const qm::Handle<qm::ui::Label>& label, bool spacing = false) {
    qm::ui::Label* l = label.get();
    if (!l) return;
    l->font = TxtTrans::font;
    if (spacing) l->lineSpacing = TxtTrans::lineSpacing;
}

// The text, in the current language's font.
inline void text(const qm::Handle<qm::ui::Label>& label, const std::string& value, bool spacing = false) {
    qm::ui::Label* l = label.get();
    if (!l) return;
    l->text = value;
    font(label, spacing);
}

// A button's caption: the word alone, without the blanks the table keeps
// for joining pieces, set in bold like every caption of the game.
std::string caption(const std::string& value);
inline void captionText(const qm::Handle<qm::ui::Label>& label, const std::string& value) {
    text(label, caption(value));
}

} // namespace languageLabels
