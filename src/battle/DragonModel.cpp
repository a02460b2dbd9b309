#include "battle/DragonModel.h"

#include "platform/Log.h"

void DragonModel::Awake() {
    // The head is looked up on this very copy: a handle copied from the
    // template would name the template's head.
    qm::Transform* head = headPath.empty() ? nullptr : transform()->Find(headPath);
    headDragon = head ? head : transform();
}
