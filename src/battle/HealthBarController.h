#pragma once
// The floating bar over a soldier or a tree ("Health/HealthBar"). A soldier's
// bar (red) starts full and empties as it is hit; a tree's bar (green and
// gold) starts empty and fills as the defenders work on it. The bar is hidden
// until something hits, and hides again 3 seconds after the last hit. It
// always faces the camera and shows the value as a whole number.
//
// The bar is drawn with world billboards: BGBar is the dark frame behind
// both fills; BarEnemy and BarTree are the fills, inset deltaX from the
// frame's sides. A fill's drawn width is currentUI (its billboard's fill
// fraction is currentUI / maxUI, so it shrinks from the right).
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Handle.h"
#include "platform/Render.h"
#include "platform/Routine.h"

#include <string>

class HealthBarController : public qm::Component {
public:
    HealthBarController() = default;
    HealthBarController(const HealthBarController& other) = default;

    // A full bar's value.
    float max = 1;
    // Soldier: hit points; tree: amount filled.
    float current = 0;
    float lastTimeShowBar = 0;
    bool isEnemy = true;
    // The fill in use: BarEnemy or BarTree.
    qm::Handle<qm::Billboard> HPBar;
    qm::Handle<qm::Billboard> BarEnemy;
    qm::Handle<qm::Billboard> BarTree;
    qm::Handle<qm::Billboard> BGBar;
    // The visible soldier bar and tree bar, each with its frame and number.
    qm::Handle<qm::GameObject> bgEnemy;
    qm::Handle<qm::GameObject> bgTree;
    float maxUI = 0;
    float currentUI = 0;
    float deltaX = 0;
    qm::Handle<qm::TextMesh> textEnemyHP;
    qm::Handle<qm::TextMesh> textTreeHP;

    // Where the parts sit below the bar's object (template settings).
    std::string pathBarEnemy = "bgEnemy/BarEnemy";
    std::string pathBarTree = "bgTree/BarTree";
    std::string pathBGBar = "bgEnemy/BGBar";
    std::string pathBgEnemy = "bgEnemy";
    std::string pathBgTree = "bgTree";
    std::string pathTextEnemyHP = "bgEnemy/textEnemyHP";
    std::string pathTextTreeHP = "bgTree/textTreeHP";

    // Finds its parts below its own object.
    void Awake() override;
    // Measures the fill, names the object "HealthBar", hides the bar.
    void Start() override;
    // Turns with the camera, so the viewer always sees it face on.
    void LateUpdate() override;

    // A soldier bar starts full, a tree bar empty; neither is shown yet.
    void setData(float maxHP, bool isEnemyIn);
    void setHP(float hp, bool isShowBarAfter);
    // Shows the bar with its number for 3 seconds from now.
    void showBar();
    void showBarNow();
    // After sec seconds, hides the bar unless it was shown again meanwhile.
    void hideBar(float sec);
    void hideBarNow();

    // The number the bar shows: the value cut to a whole number.
    static std::string hpText(float value);

private:
    qm::Routine IE_hideBar(float sec);
    void findParts();
    void measure();
    bool measured_ = false;
    float hideAfter_ = 3;
    // The routine waiting to hide the bar; a copy of the bar has none yet.
    struct Waiting {
        qm::Coroutine routine;
        Waiting() = default;
        Waiting(const Waiting&) {}
        Waiting& operator=(const Waiting&) { return *this; }
    } hiding_;
};
