#include "battle/HeroModel.h"

void HeroModel::Start() {}
void HeroModel::Update() {}
void HeroModel::OnTriggerEnter(qm::Collider*) {}
void HeroModel::OnTriggerExit(qm::Collider*) {}
void HeroModel::OnDestroy() {}
