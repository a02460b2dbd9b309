// Stand-ins for the battle controller's operations that defenders and
// soldiers call, until the controller's own bodies land; weak, so the real
// ones replace them. (Removed once the controller's branch has them.)
#include "battle/GridController.h"
#include "battle/MonsterModel.h"
#include "data/HeroData.h"

#include <algorithm>

#define QM_STAND_IN __attribute__((weak))

QM_STAND_IN bool GridController::CheckAvaibleBuildHero(int idHero) const {
    const Hero* row = HeroData::Instance().getHeroById(idHero);
    return row && currentMushroom >= row->buildCost;
}
QM_STAND_IN void GridController::CurrentMushroom(int value) { currentMushroom = value; }
QM_STAND_IN void GridController::Remove1MonsterToMap(MonsterModel* monster) {
    std::erase_if(monsterList, [&](const qm::Handle<MonsterModel>& m) { return !m || m.get() == monster; });
}
QM_STAND_IN void GridController::setNullAtkTartget() { atkTarget.reset(); }
QM_STAND_IN void GridController::minusTeemmo() { --teemoHP; }
QM_STAND_IN qm::Vector3 GridController::cellAnchor(int col, int row) {
    return {-93.333333f + 13.333333f * static_cast<float>(col), 0, 60.0f - 13.333333f * static_cast<float>(row)};
}
QM_STAND_IN void GridController::TransformBuffedItem(int, int) {}
