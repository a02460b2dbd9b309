#pragma once
// One world (season) card of the world selection.
#include "platform/Component.h"

class SelectWorldBtn : public qm::Component {
public:
    int ID = 0;  // the world it opens
    void OnClickSelectWorldBtn();
};
