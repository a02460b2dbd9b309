#pragma once
// The first map's tutorial in the battle: where the enemies appear and where
// the Mother Tree stands, then building a defender, buffing a tree,
// upgrading the defender, the top bar and the camera gestures, and once the
// Mother Tree's strike skill. It runs on the hooks the battle and the taps
// call (through UIController), one step at a time: it pauses the game and
// moves its pointer, but never takes a tap away from the map or a button.
//
// The step lives in GS::guideStep; only "finished" is ever stored, so a
// tutorial left half-way starts again from the map board next run.
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/Routine.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

class GridItemModel;

// A pointer panel: its own position is the tip of the arrow; it holds an
// "ArrowDown" and an "ArrowUp" picture and a "Bubble" with the words. Placed
// at a point, it shows the arrow and the bubble on the side that fits in its
// parent (the safe area), so the tip touches what it names and the bubble
// never covers it.
namespace guidePointer {
// Puts the tip at `tip` (anchored position, from the parent's centre).
// The bubble goes above the tip unless there is no room there.
void pointAt(qm::GameObject* pointer, qm::Vector2 tip);
enum class Side { Either, Above, Below };
void pointAt(qm::GameObject* pointer, qm::Vector2 tip, Side side);
// Puts the tip on the top edge of a button (or on its bottom edge when the
// bubble has no room above), wherever that button sits on the screen.
void pointAtElement(qm::GameObject* pointer, const qm::ui::RectTransform* target);
// A screen point as an anchored position in `parent`, from its centre.
qm::Vector2 toCentred(const qm::ui::RectTransform* parent, qm::Vector2 screenPoint);
}  // namespace guidePointer

class GuideController : public qm::Component {
public:
    static inline qm::Handle<GuideController> instance;

    // ---- set in the scene ----
    qm::Handle<qm::GameObject> guidePanel0;        // the waiting panel
    qm::Handle<qm::GameObject> guidePanel1;        // "Enemies appear here", with its next button
    qm::Handle<qm::GameObject> guidePanel2;        // "Mother Tree is here!", with its next button
    qm::Handle<qm::GameObject> guidePanel;         // the moving pointer
    qm::Handle<qm::GameObject> guidePanel3;        // the top bar's guide
    qm::Handle<qm::GameObject> guidePanelTouches;  // the camera gestures' guide
    qm::Handle<qm::GameObject> guidePanelTeemo;    // the Mother Tree's strike skill
    qm::Handle<qm::ui::Label> textGuide, textGuide0;
    // The strike skill's button, which guidePanelTeemo points at.
    qm::Handle<qm::ui::RectTransform> strikeSkillButton;

    // ---- state ----
    bool isWaitingGuide = false;
    bool isWaitingForFirstBoss = false;
    qm::Vector3 posCellFlag{0, 0, 0}, posCellTeemo{0, 0, 0}, posCellTree{0, 0, 0}, posCellHero{0, 0, 0};

    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

    // From StartCallGuide when the battle opens.
    void startGuide();

    // ---- the battle's hooks ----
    void guide1MonsterAppear();
    void guide1Monster2rdWave();
    void ShowGuideTeemoSkill();
    void checkGuideDestroyTree();
    void checkGuide6();
    void hideGuidePanelTeemo();
    void checkGuide1();
    void checkGuide3(const GridItemModel& itemtree);
    void checkGuide5();

    // ---- buttons ----
    void press_Next_Panel1();
    void press_Next_Panel2();
    void pressNestTopBarGuide();
    void press_Finish_Panel3();

    void showGuideBuildHero();
    // Reads where the tutorial map's cells show: the first defender's cell,
    // the tree beside it, the start of the road and the Mother Tree.
    void getPosGridCell();

    // The tutorial map's fixed cells (column, row).
    static constexpr int kHeroCol = 2, kHeroRow = 6;
    static constexpr int kTreeCol = 2, kTreeRow = 7;
    static constexpr int kFlagCol = 0, kFlagRow = 3;
    static constexpr int kTeemoCol = 12, kTeemoRow = 7;
    // The monster whose coming shows the Mother Tree's skill.
    static constexpr int kFirstBossId = 100151;

private:
    qm::Routine guide1MonsterAppearAction();
    qm::Routine IE_showUpgradeGuide();
    qm::Routine guideTeemoAction();
    void showAtCell(const qm::Handle<qm::GameObject>& panel, qm::Vector3 world);
    void pointAtElement(const qm::Handle<qm::ui::RectTransform>& target);
    // What the pointer names on the screen, followed while it shows (none
    // while it names a cell of the map).
    qm::Handle<qm::ui::RectTransform> pointerTarget_;
};
