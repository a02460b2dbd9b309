#include "battle/BattleLayers.h"

#include "platform/Physics.h"

void declareBattleLayers() {
    using namespace battle_layers;
    qm::Physics::resetLayerCollisions();
    // Monsters, defenders, trees and cells never need to hear of each other:
    // defenders find monsters through their range spheres, attacks find
    // their victims on contact.
    qm::Physics::IgnoreLayerCollision(kDefault, kDefault);
    qm::Physics::IgnoreLayerCollision(kAttack, kAttack);
    qm::Physics::IgnoreLayerCollision(kAttack, kDefault, false);
    for (int layer = 0; layer < 32; ++layer) qm::Physics::IgnoreLayerCollision(kUI, layer);
}
