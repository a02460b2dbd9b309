/*
 * A press passes this card's ID to the current SelectWorldManager.
 */
#include "screens/SelectWorldBtn.h"

#include "screens/SelectWorldManager.h"

void SelectWorldBtn::OnClickSelectWorldBtn() {
    if (SelectWorldManager::I) SelectWorldManager::I->OnClickSelectWorldBtn(ID);
}
