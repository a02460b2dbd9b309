/*
 * Paints one map button from its ranking and passes a press on to the map manager with the level
 * stored by Init, which therefore has to run first.
 */
#include "screens/SelectMapBtn.h"

#include <string>

#include "screens/SelectMapManager.h"

void SelectMapBtn::paint(const Picture& picture) {
    if (btnIMG) btnIMG->color = picture.face;
    if (lipIMG) lipIMG->color = picture.lip;
}

// Ids count from 0, so id 4 is labelled 5. Ranking -1 is locked, 0 is current and 1 to 3 pick one
// star: 2 shows star2IMG alone. Other rankings change only the id and label.
void SelectMapBtn::Init(int ranking, int id) {
    idLevel = id;
    if (textLevel) textLevel->text = "<b>" + std::to_string(id + 1) + "</b>";
    auto show = [](qm::Handle<qm::GameObject>& object, bool shown) {
        if (object) object->SetActive(shown);
    };
    if (ranking == 0) {
        if (!spriteButtonCurrent) return;
        paint(*spriteButtonCurrent);
        show(lockIcon, false);
    } else if (ranking == -1) {
        if (!spriteButtonLocked) return;
        paint(*spriteButtonLocked);
        show(lockIcon, true);
    } else if (ranking >= 1 && ranking <= 3) {
        if (!spriteButtonUnLocked) return;
        paint(*spriteButtonUnLocked);
        show(lockIcon, false);
        show(star1IMG, ranking == 1);
        show(star2IMG, ranking == 2);
        show(star3IMG, ranking == 3);
    }
}

void SelectMapBtn::SelectMapBtnClick() {
    if (SelectMapManager::Instance) SelectMapManager::Instance->SelectMapBtnClick(idLevel);
}
