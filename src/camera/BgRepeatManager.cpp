/*
 * Builds the strip in one call, adding mirrored and plain copies in turn until one reaches
 * distanceMax.
 */
#include "camera/BgRepeatManager.h"

#include "platform/GameObject.h"
#include "platform/Log.h"

using namespace qm;

void BgRepeatManager::GenerateBgRepeatManager() {
    if (!bgRepeatTemplate) return;
    for (int k = 0;; ++k) {
        const float x = distanceInterval * static_cast<float>(k);
        GameObject* copy = Instantiate(bgRepeatTemplate, transform());
        if (!copy) return;
        copy->name = "BgRepeat";
        Transform* t = copy->transform();
        t->setLocalPosition({x, 0, 0});
        t->setLocalRotation(identityRotation());
        const Vector3 s = t->localScale();
        // Sets x scale to -1 or 1, replacing the template's own; the first copy is mirrored.
        t->setLocalScale({k % 2 == 0 ? -1.0f : 1.0f, s.y, s.z});
        lstBgRepeat.emplace_back(copy);
        // Tested after placing: interval 10 and maximum 25 give copies at 0, 10, 20 and 30.
        if (x >= distanceMax) return;
        if (!(distanceInterval > 0)) {
            // Copies that never move on would never reach the end.
            Log::warning("BgRepeatManager: distanceInterval must be above 0; one background only");
            return;
        }
    }
}
