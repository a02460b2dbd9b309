#pragma once
// On the battle's start panel: when the panel has shown the map (the
// battle's first frame), it asks the tutorial to begin. The tutorial starts
// only from here, so a battle built without this panel never shows it.
#include "platform/Component.h"

class StartCallGuide : public qm::Component {
public:
    void Start() override { showGuideStep(); }
    void showGuideStep();
};
