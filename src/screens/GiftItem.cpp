#include "screens/GiftItem.h"

#include "screens/HeroButtonFace.h"
#include "platform/Transform.h"

using namespace qm;

void GiftItem::relink() {
    Transform* root = transform();
    if (Transform* t = root->Find(kNumGift)) numGift = t->gameObject()->GetComponent<ui::Label>();
    if (Transform* t = root->Find(kIcon)) spriteIcon = t->gameObject()->GetComponent<ui::Image>();
    // Emptied first, since relink can run again and would otherwise append the same children
    // twice.
    drawn_.clear();
    for (int i = 0;; ++i) {
        Transform* t = root->Find(kDrawn + std::to_string(i));
        // The numbering must have no gaps: the search ends at the first absent index.
        if (!t) break;
        drawn_.emplace_back(t->gameObject());
    }
}

void GiftItem::setData(int number, const std::string& icon) {
    // A copy made under a hidden row has not woken yet.
    if (!numGift || !spriteIcon) relink();
    if (numGift) numGift->text = "x" + std::to_string(number);
    if (spriteIcon) spriteIcon->sprite = icon;
}

void GiftItem::setDrawn(int id) {
    if (!spriteIcon) relink();
    const bool missing = !spriteIcon || !HeroButtonFace::pictureExists(spriteIcon->sprite);
    if (spriteIcon) spriteIcon->gameObject()->SetActive(!missing);
    for (size_t i = 0; i < drawn_.size(); ++i)
        if (drawn_[i]) drawn_[i]->SetActive(missing && static_cast<int>(i) == id);
}

bool GiftItem::showsDrawn() const {
    for (const auto& d : drawn_)
        if (d && d->activeSelf()) return true;
    return false;
}
