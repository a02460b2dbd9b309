#include "scenes/HeroInfoSheet.h"

#include "scenes/KitWidgets.h"
#include "screens/HeroInfoTable.h"

namespace scenes {

HeroInfoTable* buildHeroInfoSheet(qm::GameObject* safeArea) {
    qm::GameObject* face = kit::makePopup(safeArea, "popupHeroInfo", {1000, 600});
    qm::GameObject* root = face->parentObject()->parentObject();
    return root->AddComponent<HeroInfoTable>();
}

} // namespace scenes
