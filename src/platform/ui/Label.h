#pragma once
// Text in an element's rect. Sizes are canvas units and scale with the
// canvas; the text wraps inside the rect, takes `\n` line breaks and `\t`
// tabs, and with richText reads <color=...>, <b> and <i> tags (see
// parseRichText). `font` is a font key the backend resolves: a face name
// ("Default") or a language's font key, so Japanese text can ask for the
// Japanese face.
//
// Labels let touches through by default (raycastTarget false): a button is
// hit through its own image anyway, and a floating number over the map must
// not eat the taps meant for the map.
#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextLayout.h"

namespace qm::ui {

class Label : public Graphic {
public:
    Label() { raycastTarget = false; }

    std::string text;
    std::string font = "Default";
    float fontSize = 24;    // canvas units
    float lineSpacing = 1;  // multiple of the font's line height
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalOverflow horizontalOverflow = HorizontalOverflow::Wrap;
    VerticalOverflow verticalOverflow = VerticalOverflow::Overflow;
    bool richText = true;
    int tabSize = 4;

    // The text laid out where the label is now, in screen pixels.
    TextLayout layout() const;
    // The size the text wants without wrapping, in canvas units (for sizing
    // a bubble or a button to its caption).
    Vector2 preferredSize() const;

    void populate(const GraphicVisit& at, UIDrawList& out) const override;

private:
    TextLayout layoutIn(const Rect& screenRect, float pixelScale, bool wrap) const;
};

} // namespace qm::ui
