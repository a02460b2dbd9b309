// The battle scene. Until the battle itself moves in, it shows the level's
// map on its world's ground under the map camera, and leads back to the map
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
#include "scenes/MapView.h"
#include "scenes/SceneKit.h"
#include "sound/SoundManager.h"
#include "storage/KvUserMap.h"
#include "text/TxtTrans.h"

namespace scenes {
namespace {

using namespace qm;
using namespace qm::ui;
namespace colour = kit::colour;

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

} // namespace

void buildGameplayScene() {
    GS::ensureLoaded();
    kit::makeSoundManager();
    buildMapView();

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
