/*
 * Update copies the followed object's position, shifted by -1 in z, onto this transform.
 */
#include "battle/GenMonsterSymbol.h"

#include "platform/GameObject.h"

void GenMonsterSymbol::Update() {
    if (!followObject) {
        gameObject()->SetActive(false);
        return;
    }
    temppos = followObject->position() + qm::Vector3(0, 0, -1);
    transform()->setPosition(temppos);
}
