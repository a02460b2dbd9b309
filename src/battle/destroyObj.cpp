/*
 * Turns two named animation events into hiding or destroying this object; events with other names
 * are ignored.
 */
#include "battle/destroyObj.h"

#include "platform/GameObject.h"

void destroyObj::destroyGo() { gameObject()->SetActive(false); }

void destroyObj::destroyReady() { qm::Destroy(gameObject()); }

void destroyObj::OnAnimationEvent(std::string_view name) {
    if (name == "destroyGo") destroyGo();
    else if (name == "destroyReady") destroyReady();
}
