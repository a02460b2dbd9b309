#include "scenes/SkillShopScreen.h"

#include "scenes/KitWidgets.h"
#include "screens/TeemoSkillTable.h"

namespace scenes {

TeemoSkillTable* buildTeemoSkillTable(qm::GameObject* safeArea) {
    qm::GameObject* face = kit::makePopup(safeArea, "TeemoSkillTable", {900, 560});
    qm::GameObject* root = face->parentObject()->parentObject();
    return root->AddComponent<TeemoSkillTable>();
}

} // namespace scenes
