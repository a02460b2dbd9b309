#pragma once
// The slinger's big bomb: its animation hides the rocket, the smoke and the
// sparks together when it bursts ("turnoffsprite") and shows them again for
// the next throw ("turnOnSprite").
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Handle.h"

#include <string>
#include <string_view>

class jinxBulletSkillOffSprite : public qm::Component {
public:
    qm::Handle<qm::GameObject> rocket;
    qm::Handle<qm::GameObject> smoke;
    qm::Handle<qm::GameObject> partical;
    // Paths of the three parts below this object, set in the template.
    std::string rocketPath = "rocket";
    std::string smokePath = "smoke";
    std::string particalPath = "partical";

    void Awake() override;
    void turnoffsprite();
    void turnOnSprite();
    void OnAnimationEvent(std::string_view name) override;
};
