#pragma once
// A tap target: onClick runs when a press that began on the button is
// released over it, while it is interactable. Put it on an object with an
// Image (the hit area and the tinted graphic) and a Label child.
#include "platform/ui/Event.h"
#include "platform/ui/Selectable.h"

namespace qm::ui {

class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;

    void OnPointerClick(PointerEventData& e) override;
    // Clicks it from code (keyboard shortcuts, the Back key), under the same
    // rules as a tap: nothing happens while it is not interactable.
    void Click();
};

} // namespace qm::ui
