// The battle scene. Until the battle itself moves in, it shows the map's
// ground with its grid and the Mother Tree, and leads back to the map
// selection through its Menu button or the device's Back key.
#include <string>
#include <vector>

#include "core/GS.h"
#include "core/Names.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Render.h"
#include "platform/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "scenes/GameScenes.h"
#include "scenes/SceneKit.h"
#include "sound/SoundManager.h"
#include "storage/KvUserMap.h"
#include "text/TxtTrans.h"

namespace scenes {
namespace {

using namespace qm;
using namespace qm::ui;
namespace colour = kit::colour;

// The grid of a map: 15 columns by 10 rows of square cells.
constexpr int kCols = 15, kRows = 10;
constexpr float kCell = 13.333f;

// Stands in for the battle's controllers: the normal speed when the scene
// opens, and the way back to the map selection.
class BattleStandIn : public Component {
public:
    void Start() override { GS::setTimeScale(GS::TimeStatusValue::PLAYX1); }
    void Update() override {
        if (Input::GetKeyDown(KeyCode::Escape)) leave();
    }
    void press_Menu() {
        SoundManager::playButtonCommon();
        leave();
    }

private:
    static void leave() {
        // Leaving a battle is the end of one as far as the play-time limit goes.
        GS::checkPlayTimeToResetFreezeTime();
        SceneManager::LoadScene(sceneName::index);
    }
};

MeshPart cellPart(int col, int row, const Vector4& colour) {
    MeshPart p;
    p.name = "cell";
    p.shape = MeshShape::Plane;
    p.position = {-93.333f + kCell * col, 0.02f, 60 - kCell * row - kCell * 0.5f};
    p.scale = {kCell * 0.94f, 1, kCell * 0.94f};
    p.color = colour;
    return p;
}

void buildBoard() {
    GameObject* board = GameObject::Create("Board");
    auto* mesh = board->AddComponent<MeshRenderer>();
    MeshPart ground;
    ground.name = "ground";
    ground.shape = MeshShape::Box;
    ground.position = {0, -1.5f, -6.7f};
    ground.scale = {kCols * kCell + 16, 3, kRows * kCell + 16};
    ground.color = {0.16f, 0.40f, 0.10f, 1};
    mesh->parts.push_back(ground);
    // The battle's road runs along the middle row to the Mother Tree.
    const int road = 5, treeCol = 13;
    for (int r = 1; r <= 8; ++r)
        for (int c = 0; c < kCols; ++c) {
            const bool onRoad = r == road && c < treeCol;
            const Vector4 tone = onRoad ? Vector4{0.62f, 0.45f, 0.24f, 1}
                                 : (c + r) % 2 ? Vector4{0.22f, 0.50f, 0.13f, 1}
                                               : Vector4{0.26f, 0.56f, 0.15f, 1};
            mesh->parts.push_back(cellPart(c, r, tone));
        }
    kit::placeModel("Title/MotherTree", {-93.333f + kCell * treeCol, 0, 60 - kCell * road - kCell * 0.5f}, 200, 3.2f);
}

} // namespace

void buildGameplayScene() {
    GS::ensureLoaded();
    kit::makeSoundManager();
    kit::makeMainCamera({0, 150, -150}, {0, 0, -10}, 40, kit::rgb("#9bd6f5"))->farClipPlane = 600;
    kit::makeSun({0.4f, -0.9f, 0.5f});
    buildBoard();

    auto* battle = GameObject::Create("Battle")->AddComponent<BattleStandIn>();
    kit::ScreenCanvas screen = kit::makeScreenCanvas("PlayCanvas", 0);

    const KvUserMap& progress = KvUserMap::Instance();
    kit::makeHeader(screen.safeArea, "MapTopBar", "Title",
                    "<b>" + TxtTrans::s05_Map + std::to_string(progress.currentWorldLevel + 1) + "." +
                        std::to_string(progress.currentMapLevel + 1) + "</b>",
                    {300, 60}, 34);

    kit::ButtonLook look;
    look.face = colour::wood;
    look.lip = colour::woodDark;
    look.fontSize = 30;
    GameObject* menu = kit::makeButton(screen.safeArea, "BtnMenu", "o05_Menu", "<b>" + TxtTrans::o05_Menu + "</b>",
                                       {180, 70}, look, [b = Handle<BattleStandIn>(battle)] {
                                           if (b) b->press_Menu();
                                       });
    kit::place(menu, {1, 1}, {1, 1}, {-24, -18}, {180, 70});
}

} // namespace scenes
