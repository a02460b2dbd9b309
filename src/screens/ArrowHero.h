#pragma once
// The arrows at the ends of the defender list: each shows while there is
// more of the list to scroll to on its side.
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Handle.h"
#include "platform/ui/RectTransform.h"

class ArrowHero : public qm::Component {
public:
    qm::Handle<qm::ui::RectTransform> contentGridview;
    qm::Handle<qm::GameObject> ArrowNext, ArrowBack;
    // The content's x at which the list leaves its start and reaches its
    // end (set by the scene to fit the list's length).
    float startX = -100, endX = -750;

    void Update() override;
};
