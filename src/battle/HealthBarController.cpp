/*
 * Drives a floating bar: it looks up the parts by path, measures the fill, turns a value into a
 * fill fraction and shows or hides the result. Awake has to find the parts before setData can pick
 * the fill that setHP writes to. Each showing stamps lastTimeShowBar, and one waiting routine
 * reads that stamp again on waking to decide whether to hide the bar or sleep on.
 */
#include "battle/HealthBarController.h"

#include "platform/Camera.h"
#include "platform/Time.h"
#include "platform/Transform.h"

#include <algorithm>
#include <cmath>

namespace {
template <class T>
qm::Handle<T> partAt(qm::Transform* root, const std::string& path) {
    if (path.empty()) return nullptr;
    qm::Transform* t = root->Find(path);
    return t ? t->gameObject()->GetComponent<T>() : nullptr;
}

qm::Handle<qm::GameObject> objectAt(qm::Transform* root, const std::string& path) {
    if (path.empty()) return nullptr;
    qm::Transform* t = root->Find(path);
    return t ? t->gameObject() : nullptr;
}
} // namespace

void HealthBarController::findParts() {
    // Each copy finds its own parts, never the template's.
    qm::Transform* root = transform();
    BarEnemy = partAt<qm::Billboard>(root, pathBarEnemy);
    BarTree = partAt<qm::Billboard>(root, pathBarTree);
    BGBar = partAt<qm::Billboard>(root, pathBGBar);
    bgEnemy = objectAt(root, pathBgEnemy);
    bgTree = objectAt(root, pathBgTree);
    textEnemyHP = partAt<qm::TextMesh>(root, pathTextEnemyHP);
    textTreeHP = partAt<qm::TextMesh>(root, pathTextTreeHP);
    HPBar = isEnemy ? BarEnemy : BarTree;
}

void HealthBarController::measure() {
    // The fill sits inside the frame, deltaX in from each side.
    if (BGBar && BarTree) {
        // With a frame 10 wide and a fill 9 wide, deltaX is 0.5 and maxUI is 10 - 1 = 9.
        deltaX = (BGBar->size.x - BarTree->size.x) * 0.5f;
        maxUI = BGBar->size.x - 2 * deltaX;
    } else if (BarTree) {
        deltaX = 0;
        maxUI = BarTree->size.x;
    } else {
        deltaX = 0;
        maxUI = 0;
    }
    measured_ = true;
}

void HealthBarController::Awake() {
    findParts();
    measure();
}

void HealthBarController::Start() {
    measure();
    gameObject()->name = "HealthBar";
    hideBar(0);
}

void HealthBarController::LateUpdate() {
    if (qm::Camera* cam = qm::Camera::main()) transform()->setRotation(cam->transform()->rotation());
}

void HealthBarController::setData(float maxHP, bool isEnemyIn) {
    max = maxHP;
    isEnemy = isEnemyIn;
    HPBar = isEnemy ? BarEnemy : BarTree;
    setHP(isEnemy ? maxHP : 0, false);
}

void HealthBarController::setHP(float hp, bool isShowBarAfter) {
    if (!measured_) measure();
    current = hp;
    // With maxUI 9 and max 200, an hp of 50 gives 2.25 and so a fill of 0.25; an hp of -10 is held
    // at 0. A max of zero or less gives an empty bar instead of a division by zero.
    currentUI = max > 0 ? std::clamp(maxUI * hp / max, 0.0f, maxUI) : 0.0f;
    if (HPBar) HPBar->fill = maxUI > 0 ? currentUI / maxUI : 0.0f;
    if (isShowBarAfter) showBar();
}

std::string HealthBarController::hpText(float value) {
    // NaN and infinity have no integer value, so the cast below must not see them.
    if (!std::isfinite(value)) return "0";
    return std::to_string(static_cast<long long>(std::trunc(value)));
}

void HealthBarController::showBar() {
    // The stamp comes before hideBar, because the waiting routine counts its time from it.
    lastTimeShowBar = qm::Time::time();
    if (qm::TextMesh* label = isEnemy ? textEnemyHP.get() : textTreeHP.get()) label->text = hpText(current);
    showBarNow();
    hideBar(3);
}

void HealthBarController::showBarNow() {
    if (qm::GameObject* bar = isEnemy ? bgEnemy.get() : bgTree.get()) bar->SetActive(true);
}

void HealthBarController::hideBar(float sec) {
    hideAfter_ = sec;
    if (sec <= 0) {
        hideBarNow();
        return;
    }
    // One waiting routine serves every hit: it sleeps until sec seconds after
    // the latest showing, so a soldier burning every frame does not pile up
    // a routine per frame.
    if (!hiding_.routine.running() && gameObject()->activeInHierarchy())
        hiding_.routine = StartCoroutine(IE_hideBar(sec));
}

qm::Routine HealthBarController::IE_hideBar(float sec) {
    float wait = sec;
    for (;;) {
        co_await qm::seconds(wait);
        // Shown at 0 s and again at 2 s, the routine wakes at 3 s, finds 2 + 3 - 3 = 2 seconds
        // left and sleeps until 5 s.
        const float left = lastTimeShowBar + hideAfter_ - qm::Time::time();
        if (left <= 1e-4f) break;
        wait = left;
    }
    hideBarNow();
}

void HealthBarController::hideBarNow() {
    if (bgTree) bgTree->SetActive(false);
    if (bgEnemy) bgEnemy->SetActive(false);
}
