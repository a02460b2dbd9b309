/*
 * Lays out a label's text in screen pixels and hands the visible runs to the draw list. Measuring
 * and drawing both go through layoutIn, so they share the same font, spacing and tag handling. The
 * font size follows the vertical pixel scale alone.
 */
#include "platform/ui/Label.h"

#include "platform/ui/RectTransform.h"
#include "platform/ui/UIDrawList.h"

namespace qm::ui {

TextLayout Label::layoutIn(const Rect& screenRect, float pixelScale, bool wrap) const {
    TextSettings s;
    s.font = font;
    s.pixelSize = fontSize * pixelScale;
    s.lineSpacing = lineSpacing;
    s.alignment = alignment;
    s.horizontalOverflow = wrap ? horizontalOverflow : HorizontalOverflow::Overflow;
    s.verticalOverflow = wrap ? verticalOverflow : VerticalOverflow::Overflow;
    s.tabSize = tabSize;
    return layoutText(parseRichText(text, color, richText), s, screenRect);
}

TextLayout Label::layout() const {
    const RectTransform* rt = rectTransform();
    if (!rt) return {};
    return layoutIn(rt->screenRect(), rt->pixelScale().y, true);
}

Vector2 Label::preferredSize() const {
    const RectTransform* rt = rectTransform();
    if (!rt) return {0, 0};
    const float scale = rt->pixelScale().y;
    // With wrap false both overflow modes are Overflow, whatever the label has set. The layout is
    // in pixels, so it is divided back to canvas units: 300 pixels at scale 2 is 150.
    return layoutIn(rt->screenRect(), scale, false).size / scale;
}

void Label::populate(const GraphicVisit& at, UIDrawList& out) const {
    if (text.empty()) return;
    TextLayout l = layoutIn(at.screenRect, at.pixelScale.y, true);
    for (UITextRun& run : l.runs) {
        if (!run.box.overlaps(at.clip)) continue;
        // A tag's colour replaces the label's; the tint and the group alpha
        // still apply to every run (a faded panel fades its red words too).
        run.color *= tint;
        run.color.a *= at.alpha;
        run.clip = at.clip;
        out.commands.emplace_back(std::move(run));
    }
}

} // namespace qm::ui
