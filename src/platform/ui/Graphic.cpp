/*
 * Gives each graphic's object a RectTransform and looks it up at each call.
 */
#include "platform/ui/Graphic.h"

#include "platform/ui/RectTransform.h"

namespace qm::ui {

void Graphic::Awake() { GetOrAddComponent<RectTransform>(); }

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

} // namespace qm::ui
