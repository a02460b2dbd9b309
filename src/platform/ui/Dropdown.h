#pragma once
// A choice list (language, graphics quality). It shows the chosen option in
// captionText; a tap opens the options in a list under it (over it when
// there is no room below) on top of the rest of its canvas. Tapping an
// option chooses it and closes the list; tapping anywhere else just closes
// it.
#include <string>
#include <vector>

#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/ui/Event.h"
#include "platform/ui/Selectable.h"

namespace qm::ui {

class Label;

class Dropdown : public Selectable, public IPointerClickHandler {
public:
    std::vector<std::string> options;
    Handle<Label> captionText;
    // The chosen index, whenever it changes.
    Event<int> onValueChanged;

    // The open list's look. An item height of 0 uses the dropdown's height;
    // the items' text copies the caption's font, size and colour.
    float itemHeight = 0;
    Vector4 listColor{0.13f, 0.13f, 0.16f, 0.97f};
    Vector4 selectedItemColor{1, 1, 1, 0.15f};
    float itemPadding = 10;  // canvas units left of each option's text

    int value() const { return value_; }
    // Clamped to the options; onValueChanged runs if it changed.
    void setValue(int index) { set(index, true); }
    void SetValueWithoutNotify(int index) { set(index, false); }
    // Puts the chosen option's text in the caption (done each frame anyway).
    void RefreshShownValue();

    void Show();
    void Hide();
    bool isExpanded() const { return static_cast<bool>(list_); }
    // The open list's root object, or nullptr.
    GameObject* list() const { return list_.get(); }

    void OnPointerClick(PointerEventData& e) override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    void set(int index, bool notify);

    int value_ = 0;
    Handle<GameObject> list_;
};

} // namespace qm::ui
