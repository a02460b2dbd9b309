/*
 * Drives a grid tree as a target whose bar counts up instead of down. Start finds the item row
 * from the object's name and hangs an empty bar over the tree; without that bar a hit only logs an
 * error. Each hit enters at damgeMonster, which fills the bar and, once it is full, calls
 * DisappearItem to pay the reward and hand the cell over to GridController. Two flags close the
 * tree to further hits: disappeared_ from the moment it is full, isMovedBuff once it is frozen.
 */
#include "battle/ItemModel.h"

#include "battle/GamePlayController.h"
#include "battle/GridController.h"
#include "battle/HealthBarController.h"
#include "battle/dieMushroom.h"
#include "data/Item.h"
#include "data/ItemData.h"
#include "map/Map.h"
#include "map/MapItem.h"
#include "platform/Animator.h"
#include "platform/Collider.h"
#include "platform/Log.h"
#include "platform/Parse.h"
#include "sound/SoundManager.h"

#include <string>

namespace {
// The name is edited in place through the reference, so "1203(Clone)(Clone)" leaves the object
// itself called "1203", ready to be parsed as an id.
std::string withoutClone(qm::GameObject* object) {
    std::string& name = object->name;
    const std::string suffix = "(Clone)";
    for (size_t at = name.find(suffix); at != std::string::npos; at = name.find(suffix)) name.erase(at, suffix.size());
    return name;
}

// A short shake, "1" to "4"; a model without those states simply stays still.
void playShake(qm::GameObject* tree) {
    auto* animator = tree->GetComponent<qm::Animator>();
    if (!animator) return;
    const std::string shake = std::to_string(monster_effects::rangeInt(1, 4));
    if (animator->HasState(shake)) animator->Play(shake);
}
} // namespace

void ItemModel::Start() {
    qm::Transform* t = transform();
    lastPos = nextPos = t->position();
    const std::string name = withoutClone(gameObject());
    // A name that is not a number falls back to id 0, which ends in the error below unless a row 0
    // exists.
    id = qm::parseInt32(name).value_or(0);
    itemData = ItemData::Instance ? ItemData::Instance->getItemById(id) : nullptr;
    if (!itemData) {
        qm::Log::error(name + "has itemData == null");
        return;
    }
    GamePlayController* gp = GamePlayController::instance;
    if (!gp || !gp->healthBarObj) return;
    const float raise = gp->getHeightTopCollider(gameObject()) + Map::CELL_HEIGHT_HALF * 0.5f;
    qm::GameObject* bar = qm::Instantiate(gp->healthBarObj, t->position() + qm::Vector3(0, raise, 0), t->rotation(), t);
    if (bar) healthController = bar->GetComponent<HealthBarController>();
    // A tree's bar starts empty and shows only once a defender works on it.
    if (healthController) healthController->setData(static_cast<float>(itemData->hp), false);
}

void ItemModel::damgeMonster(float damg, float criticalDam, bool isBuffing) {
    if (isMovedBuff || disappeared_) return;
    if (!healthController) {
        qm::Log::error("healthController == null: " + gameObject()->name);
        return;
    }
    // criticalDam counts only while this tree is the focused target: a hit of 10 with criticalDam
    // 1.5 then adds 15, otherwise 10.
    const float filled = healthController->current + (isFocusTarget() ? damg * criticalDam : damg);
    healthController->setHP(filled, true);
    // Damage over time arrives every frame with isBuffing true and would otherwise light a sparkle
    // per frame.
    if (!isBuffing) showUpManaEffect();
    playShake(gameObject());
    // The test uses the computed sum, so an overshoot such as 105 of 100 also counts as full.
    if (filled >= healthController->max) DisappearItem();
}

void ItemModel::showUpManaEffect() {
    // An inactive sparkle is lit again; a new one is made only when each listed one is still
    // showing, gone or about to go.
    for (auto& sparkle : listUpManaEffect)
        if (sparkle && !sparkle->activeSelf() && !sparkle->destroyPending()) {
            sparkle->SetActive(true);
            return;
        }
    createUpManaEffect();
}

void ItemModel::createUpManaEffect() {
    GamePlayController* gp = GamePlayController::instance;
    if (!gp || !gp->upManaItem) return;
    qm::Transform* t = transform();
    const qm::Quaternion turn = qm::euler(0, monster_effects::range(0.0f, 360.0f), 0);
    if (qm::GameObject* sparkle = qm::Instantiate(gp->upManaItem, t->position() + Map::VEC_CellH_HALF, turn, t))
        listUpManaEffect.emplace_back(sparkle);
}

void ItemModel::changeHP(int div) {
    if (!itemData || div == 0) return;
    itemData->hp = itemData->hp / div;
    if (!healthController) return;
    healthController->max = static_cast<float>(itemData->hp);
    healthController->setHP(static_cast<float>(itemData->hp), true);
}

void ItemModel::DisappearItem() {
    // A full tree pays once, whatever else reaches it in the same frame.
    if (disappeared_ || !itemData) return;
    disappeared_ = true;
    qm::Transform* t = transform();
    const qm::Vector3 pos = t->position();
    GamePlayController* gp = GamePlayController::instance;
    if (gp && gp->timoWound)
        if (qm::GameObject* wound = qm::Instantiate(gp->timoWound, pos, t->rotation())) qm::Destroy(wound, 2);
    SoundManager::play("p_Battle_Itemclear");
    if (gp && gp->dieMushroom)
        if (qm::GameObject* text =
                qm::Instantiate(gp->dieMushroom, pos + qm::Vector3(0, Map::CELL_HEIGHT_HALF, 0), qm::identityRotation()))
            if (auto* label = text->GetComponent<::dieMushroom>()) label->setText("+" + std::to_string(itemData->mushroom));

    GridController* gc = GridController::instance;
    if (!gc) return;
    // Pay and focus are settled before the MapItem check, so a tree without a MapItem still pays
    // but is not moved.
    gc->CurrentMushroom(gc->CurrentMushroom() + itemData->mushroom);
    if (gc->atkTarget.get() == gameObject()) gc->setNullAtkTartget();

    auto* mapItem = GetComponent<MapItem>();
    if (!mapItem) {
        qm::Log::error("ItemModel-> damgeMonster: " + gameObject()->name + ", m_mapItem == null");
        return;
    }
    gc->oldBuffedItem = gameObject();
    gc->TransformBuffedItem(mapItem->col, mapItem->row);
}

void ItemModel::freezeMovedOut() {
    // The flag also makes MonsterModel::Update return at once, so no timed damage ticks on the
    // parked tree.
    isMovedBuff = true;
    if (healthController) healthController->hideBarNow();
    turnOffAllEffect();
    // Neither defenders' ranges nor taps find it any more.
    for (qm::Collider* collider : GetComponents<qm::Collider>()) qm::Destroy(collider);
    playShake(gameObject());
}
