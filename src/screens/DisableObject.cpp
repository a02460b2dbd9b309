/*
 * Plays the common button sound, then deactivates its own object.
 */
#include "screens/DisableObject.h"

#include "platform/GameObject.h"
#include "sound/SoundManager.h"

void DisableObject::press_Close() {
    SoundManager::playButtonCommon();
    gameObject()->SetActive(false);
}
