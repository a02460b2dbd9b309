#pragma once
// One build button of the battle's add panel: the defender's picture, its
// frame and its price. The add panel fills and reads these; the button has no
// behaviour of its own.
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

class HeroButton : public qm::Component {
public:
    qm::Handle<qm::ui::Image> iconHero;
    qm::Handle<qm::ui::Image> borderImage;
    qm::Handle<qm::ui::Label> priceTxt;
};
