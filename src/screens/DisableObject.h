#pragma once
// The close button of a simple panel: hides the object that carries it.
#include "platform/Component.h"

class DisableObject : public qm::Component {
public:
    void press_Close();
};
