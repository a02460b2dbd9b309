/*
 * Scales each step by frame time, while a coroutine begun in Start ends the object's life however
 * it flies.
 */
#include "battle/BulletSkillController.h"

#include "platform/GameObject.h"
#include "platform/Time.h"

void BulletSkillController::Start() { StartCoroutine(IEdestroyLater()); }

void BulletSkillController::Update() {
    // Zero or negative speed leaves the bullet still; speed 4 over a 0.02 second frame moves it
    // 0.08 units.
    if (speed > 0) {
        qm::Transform* t = transform();
        t->setPosition(t->position() - t->right() * (static_cast<float>(speed) * qm::Time::deltaTime()));
    }
}

qm::Routine BulletSkillController::IEdestroyLater() {
    co_await qm::seconds(5);
    qm::Destroy(gameObject());
}
