/*
 * Finds up to three parts by child path when the object wakes, then hides or shows them as a group
 * on animation events or direct calls.
 */
#include "battle/jinxBulletSkillOffSprite.h"

#include "platform/Transform.h"

namespace {
qm::GameObject* childAt(qm::Transform* root, const std::string& path) {
    if (path.empty()) return nullptr;
    qm::Transform* t = root->Find(path);
    return t ? t->gameObject() : nullptr;
}
} // namespace

// An empty or unmatched path leaves that handle as it was, so a part wired beforehand is kept.
void jinxBulletSkillOffSprite::Awake() {
    // A copy of the bomb must switch its own parts, not the template's.
    if (qm::GameObject* o = childAt(transform(), rocketPath)) rocket = o;
    if (qm::GameObject* o = childAt(transform(), smokePath)) smoke = o;
    if (qm::GameObject* o = childAt(transform(), particalPath)) partical = o;
}

void jinxBulletSkillOffSprite::turnoffsprite() {
    // Each part is optional; a missing one is skipped.
    for (auto* part : {rocket.get(), smoke.get(), partical.get()})
        if (part) part->SetActive(false);
}

void jinxBulletSkillOffSprite::turnOnSprite() {
    for (auto* part : {rocket.get(), smoke.get(), partical.get()})
        if (part) part->SetActive(true);
}

void jinxBulletSkillOffSprite::OnAnimationEvent(std::string_view name) {
    if (name == "turnoffsprite") turnoffsprite();
    else if (name == "turnOnSprite") turnOnSprite();
}
