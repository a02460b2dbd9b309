#include "battle/AttackModel.h"

AttackModel::AttackModel(const AttackModel& other) : qm::Component(other) {}
void AttackModel::Awake() {}
void AttackModel::Update() {}
void AttackModel::OnTriggerEnter(qm::Collider*) {}
void AttackModel::OnTriggerExit(qm::Collider*) {}
void AttackModel::OnAnimationEvent(std::string_view) {}
