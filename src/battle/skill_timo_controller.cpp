#include "battle/skill_timo_controller.h"

void skill_timo_controller::Start() { instance = this; }
void skill_timo_controller::OnDestroy() {
    if (instance == this) instance = nullptr;
}
void SetTextSkillTimoAtStartGame::Start() {}
