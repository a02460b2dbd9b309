#pragma once
// A free-flying skill bullet of an effect template: it flies along its
// negative right axis and is gone after 5 game seconds.
#include "platform/Component.h"
#include "platform/Routine.h"

class BulletSkillController : public qm::Component {
public:
    float damg = 0;     // carried for the template, not read
    int speed = 0;      // world units per game second
    bool isSlow = false;  // carried for the template, not read

    void Start() override;
    void Update() override;

private:
    qm::Routine IEdestroyLater();
};
