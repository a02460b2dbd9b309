/*
 * Sends pointer and code clicks through one check before onClick runs.
 */
#include "platform/ui/Button.h"

namespace qm::ui {

void Button::OnPointerClick(PointerEventData&) { Click(); }

void Button::Click() {
    if (isActiveAndEnabled() && IsInteractable()) onClick.Invoke();
}

} // namespace qm::ui
