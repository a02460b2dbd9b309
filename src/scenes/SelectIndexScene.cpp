// The map selection: the twenty maps of the current world as a board of
// buttons showing which are locked, which one is next and the medal of each
// map won.
#include <string>

#include "core/GS.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "scenes/GameScenes.h"
#include "scenes/SceneKit.h"
#include "screens/SelectMapManager.h"
#include "storage/KvUserMap.h"
#include "storage/KvUserMapLevel.h"

namespace scenes {
namespace {

using namespace qm;
using namespace qm::ui;
namespace colour = kit::colour;

constexpr int kColumns = 5;
constexpr float kButton = 112, kGap = 26;

Vector4 medalColour(int ranking) {
    switch (ranking) {
    case KvUserMapLevel::Dong: return kit::rgb("#d08a4a");
    case KvUserMapLevel::Bac: return kit::rgb("#dfe6ec");
    default: return colour::gold;
    }
}

GameObject* makeMapButton(GameObject* board, int id, int ranking, SelectMapManager* manager) {
    kit::ButtonLook look;
    look.fontSize = 46;
    look.cornerRadius = 26;
    if (ranking == KvUserMapLevel::Locked) {
        look.face = kit::rgb("#aab2b6");
        look.lip = kit::rgb("#6f787d");
        look.text = kit::rgb("#eef1f2");
    } else if (ranking == KvUserMapLevel::Open) {
        look.face = kit::rgb("#ffaa2c");
        look.lip = kit::rgb("#b8600f");
    }
    GameObject* button = kit::makeButton(board, "BtnLevel", "textLevel", "<b>" + std::to_string(id + 1) + "</b>",
                                         {kButton, kButton}, look, [m = Handle<SelectMapManager>(manager), id] {
                                             if (m) m->SelectMapBtnClick(id);
                                         });
    const int col = id % kColumns, row = id / kColumns;
    kit::place(button, {0, 1}, {0, 1}, {col * (kButton + kGap), -row * (kButton + kGap)}, {kButton, kButton});

    if (ranking == KvUserMapLevel::Locked) {
        GameObject* lock = kit::makeLockBadge(button, 44);
        lock->name = "lockIcon";
        kit::place(lock, {1, 0}, {0.5f, 0.5f}, {-14, 16}, {44, 44});
    } else if (ranking > KvUserMapLevel::Open) {
        GameObject* medal = createUIObject("star" + std::to_string(ranking) + "IMG", button);
        kit::place(medal, {1, 0}, {0.5f, 0.5f}, {-14, 16}, {44, 44});
        kit::addPanel(medal, kit::rgb("#7a4b25"), 22);
        GameObject* disc = createUIObject("Disc", medal);
        disc->GetComponent<RectTransform>()->fillParent(5);
        kit::addPanel(disc, medalColour(ranking), 17);
    }
    return button;
}

} // namespace

void buildSelectIndexScene() {
    GS::ensureLoaded();
    kit::makeMenuBackdrop({{-18, 9, 24, 1.5f}, {16, 6, 20, 1.3f}, {4, -9, 16, 1.2f}});

    kit::ScreenCanvas screen = kit::makeScreenCanvas("MapCanvas", 0);
    auto* manager = GameObject::Create("SelectMapManager")->AddComponent<SelectMapManager>();

    Label* title = kit::makeHeader(screen.safeArea, "Header", "textSelectedMap", "", {520, 72}, 38);
    manager->textSelectedMap = title;

    const float width = kColumns * kButton + (kColumns - 1) * kGap;
    const float height = 4 * kButton + 3 * kGap;
    GameObject* board = createUIObject("panelMapList", screen.safeArea);
    kit::place(board, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -44}, {width, height});
    manager->panelMapList = board;

    KvUserMap& progress = KvUserMap::Instance();
    if (const KvUserMapWord* world = progress.getUserMapWordById(progress.currentWorldLevel)) {
        int id = 0;
        for (const KvUserMapLevel& map : world->lstMapLevel)
            manager->lstBtnLevel.emplace_back(makeMapButton(board, id++, map.ranking, manager));
    }
    kit::makeBackButton(screen.safeArea, [m = Handle<SelectMapManager>(manager)] {
        if (m) m->OnClickBack();
    });
}

} // namespace scenes
