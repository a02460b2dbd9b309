#pragma once
// One button of the language popup: the language it chooses, its
// background, its caption and the check mark of the chosen language.
#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

class BtnLanguage : public qm::Component {
public:
    // Set in the scene.
    std::string langName;
    qm::Handle<qm::ui::Image> background;
    qm::Handle<qm::ui::Label> text;
    qm::Handle<qm::GameObject> checkMark;
    // The caption on the chosen button (dark on the light background) and on
    // the others (light on the dark one).
    qm::Vector4 colorTextSelected{0, 0, 0, 1};
    qm::Vector4 colorTextDeselected{1, 1, 1, 1};

    bool isSelected() const { return selected_; }

    // The chosen language: its background colour, dark text, check mark shown.
    void setSelect(qm::Vector4 colorS);
    // Any other language: its background colour, light text, no check mark.
    void setDeSelect(qm::Vector4 colorD);

private:
    bool selected_ = false;
};
