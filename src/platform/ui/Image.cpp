/*
 * Turns an image's settings into at most one quad for the draw list. A linear fill trims the
 * quad's rect, while a radial fill leaves the rect whole and passes its amount on. The visibility
 * test comes after the fill, because trimming can empty the rect or move it out of the clip.
 */
#include "platform/ui/Image.h"

#include <algorithm>

#include "platform/ui/UIDrawList.h"

namespace qm::ui {

void Image::populate(const GraphicVisit& at, UIDrawList& out) const {
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    UIQuad q;
    q.rect = at.screenRect;
    q.color = drawColor(at.alpha);
    q.sprite = sprite;
    q.sliced = sliced && !sprite.empty();
    q.sliceBorder = q.sliced ? sliceBorder : 0;
    q.clip = at.clip;
    // Capped at half the shorter side: a radius of 30 at scale 2 on a 200 by 80 rect gives 40, not
    // 60.
    q.cornerRadius = std::min(std::max(cornerRadius, 0.0f) * std::min(at.pixelScale.x, at.pixelScale.y),
                              0.5f * std::min(q.rect.width, q.rect.height));

    // Linear fills crop here; a sliced sprite keeps its whole frame and just
    // gets shorter, so a rounded bar keeps its round ends.
    const bool cropUv = !q.sliced;
    switch (fillMethod) {
    case FillMethod::None:
        break;
    case FillMethod::Horizontal: {
        // At amount 0.25 a 200 pixel rect loses 150; reversed, x moves right by 150 and the uv
        // starts at 0.75.
        const float cut = q.rect.width * (1 - amount);
        if (fillReversed) q.rect.x += cut;
        q.rect.width -= cut;
        if (cropUv) q.uv = fillReversed ? Rect{1 - amount, 0, amount, 1} : Rect{0, 0, amount, 1};
        break;
    }
    case FillMethod::Vertical: {
        const float cut = q.rect.height * (1 - amount);
        if (fillReversed) q.rect.y += cut;
        q.rect.height -= cut;
        if (cropUv) q.uv = fillReversed ? Rect{0, 1 - amount, 1, amount} : Rect{0, 0, 1, amount};
        break;
    }
    case FillMethod::Radial360:
        q.fill = QuadFill::Radial360;
        q.fillAmount = amount;
        q.fillClockwise = !fillReversed;
        break;
    }
    if (q.rect.empty() || !q.rect.overlaps(q.clip)) return;
    if (q.fill == QuadFill::Radial360 && amount <= 0) return;
    out.commands.emplace_back(std::move(q));
}

} // namespace qm::ui
