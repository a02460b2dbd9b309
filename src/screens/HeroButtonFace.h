#pragma once
// The face of one build button: makes sure the button's HeroButton and Button
// point at this copy's own picture, frame and price (a copy of the prototype
// starts out pointing at the prototype's), and when the defender's
// picture is not there yet, covers it with a plate in the defender's colour
// showing its initial, so a button is never blank.
#include <string>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

class HeroButtonFace : public qm::Component {
public:
    // Children of the button, found by name when a copy wakes.
    static constexpr const char* kIcon = "Icon";
    static constexpr const char* kBorder = "Border";
    static constexpr const char* kPrice = "Price";
    static constexpr const char* kPlate = "Plate";
    static constexpr const char* kInitial = "Plate/Initial";

    void Awake() override;
    void LateUpdate() override;

    // Whether the picture is missing and the plate shows instead.
    bool showsPlate() const { return plateShown_; }

    // The defender id a build button stands for, from its name "heroBtn<id>"; 0 when none.
    static int heroIdOf(std::string name);
    // The colour of a defender kind's tunic.
    static qm::Vector4 kindColour(int heroId);
    // Whether a picture resource exists.
    static bool pictureExists(const std::string& sprite);

private:
    void relink();
    void pointButtonHome();

    qm::Handle<qm::ui::Image> icon_, plate_;
    qm::Handle<qm::ui::Label> initial_;
    std::string checkedSprite_ = "\x01";  // nothing checked yet
    std::string checkedName_;
    bool plateShown_ = false;
};
