/*
 * Flips a switch and, when it comes on, turns off the others in its group. Requests pass through
 * set, which may refuse a switch-off, to apply, which stores the value, updates the checkmark,
 * quiets the rest of the group and only then reports the change.
 */
#include "platform/ui/Toggle.h"

#include <algorithm>

#include "platform/ui/Graphic.h"

namespace qm::ui {

void Toggle::setGroup(ToggleGroup* g) {
    // Handles whose toggle is gone are swept out along with this one.
    if (ToggleGroup* old = group_.get()) std::erase_if(old->toggles_, [this](const Handle<Toggle>& t) { return t.get() == this || !t; });
    group_ = g;
    if (!g) return;
    g->toggles_.emplace_back(this);
    if (isOn_) g->turnOthersOff(this, false);
}

void Toggle::set(bool on, bool notify) {
    if (isOn_ == on) return;
    ToggleGroup* g = group_.get();
    if (!on && g && g->isActiveAndEnabled() && !g->allowSwitchOff) return;  // someone stays on
    apply(on, notify);
}

void Toggle::apply(bool on, bool notify) {
    if (isOn_ == on) return;
    // Stored before anyone is told, so a callback asking for the same value again stops at the
    // check above.
    isOn_ = on;
    showGraphic();
    if (on)
        if (ToggleGroup* g = group_.get()) g->turnOthersOff(this, notify);
    if (notify) onValueChanged.Invoke(on);
}

void Toggle::showGraphic() {
    if (Graphic* g = graphic.get()) g->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (isActiveAndEnabled() && IsInteractable()) setIsOn(!isOn_);
}

void Toggle::LateUpdate() {
    Selectable::LateUpdate();
    showGraphic();
}

std::vector<Toggle*> ToggleGroup::toggles() const {
    std::vector<Toggle*> out;
    for (const Handle<Toggle>& t : toggles_)
        if (t) out.push_back(t.get());
    return out;
}

Toggle* ToggleGroup::activeToggle() const {
    for (Toggle* t : toggles())
        if (t->isOn()) return t;
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    for (Toggle* t : toggles()) t->apply(false, notify);
}

void ToggleGroup::turnOthersOff(Toggle* keep, bool notify) {
    // Uses apply, because set would refuse these while the group forbids switching off.
    for (Toggle* t : toggles())
        if (t != keep) t->apply(false, notify);
}

} // namespace qm::ui
