#pragma once
// An on/off switch (sound, music, a tab). A tap flips it; `graphic` (the
// checkmark) is shown only while it is on. Toggles in a ToggleGroup act as
// radio buttons: turning one on turns the others off.
#include <vector>

#include "platform/Handle.h"
#include "platform/ui/Event.h"
#include "platform/ui/Selectable.h"

namespace qm::ui {

class Graphic;
class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    Handle<Graphic> graphic;
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Calls onValueChanged when the value changes. In a group that does not
    // allow switching off, the toggle that is on stays on.
    void setIsOn(bool on) { set(on, true); }
    // The same without the callback (loading saved settings into the screen).
    void SetIsOnWithoutNotify(bool on) { set(on, false); }

    ToggleGroup* group() const { return group_.get(); }
    void setGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& e) override;
    void LateUpdate() override;
    void OnDestroy() override { setGroup(nullptr); }

private:
    friend class ToggleGroup;
    void set(bool on, bool notify);
    void apply(bool on, bool notify);
    void showGraphic();

    bool isOn_ = false;
    Handle<ToggleGroup> group_;
};

class ToggleGroup : public Component {
public:
    // May the player turn the last toggle off, leaving none on?
    bool allowSwitchOff = false;

    std::vector<Toggle*> toggles() const;
    // The toggle that is on, or nullptr.
    Toggle* activeToggle() const;
    bool anyTogglesOn() const { return activeToggle() != nullptr; }
    void SetAllTogglesOff(bool notify = true);

private:
    friend class Toggle;
    void turnOthersOff(Toggle* keep, bool notify);
    std::vector<Handle<Toggle>> toggles_;
};

} // namespace qm::ui
