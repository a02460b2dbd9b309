#pragma once
// One defender in the row of chosen defenders; tapping it puts it back.
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/ui/Image.h"

class ItemChoose : public qm::Component {
public:
    qm::Handle<qm::ui::Image> img;
    int IDHero = 0;

    void SetInfo(int id);
    void press_me();
};
