// The world selection: one card per season, locked ones under a lock.
#include <string>

#include "core/GS.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "scenes/GameScenes.h"
#include "scenes/SceneKit.h"
#include "screens/SelectMapManager.h"
#include "screens/SelectWorldManager.h"
#include "text/TxtTrans.h"

namespace scenes {
namespace {

using namespace qm;
using namespace qm::ui;
namespace colour = kit::colour;

struct SeasonLook {
    Vector4 face, rim, emblem, emblemRim;
};

// Each season's colours; a world without a season of its own yet is grey.
SeasonLook seasonLook(int world) {
    switch (world) {
    case 0: return {kit::rgb("#9fd872"), kit::rgb("#4f9a38"), kit::rgb("#ffb7cf"), kit::rgb("#e27fa3")};
    case 1: return {kit::rgb("#f4b35a"), kit::rgb("#b8652a"), kit::rgb("#e8552f"), kit::rgb("#a33a1c")};
    default: return {kit::rgb("#c4c9cc"), kit::rgb("#7f878c"), kit::rgb("#eef2f4"), kit::rgb("#a9b1b6")};
    }
}

GameObject* makeWorldCard(GameObject* parent, int world, SelectWorldManager* manager) {
    const SeasonLook look = seasonLook(world);
    GameObject* face = kit::makePlaque(parent, "World" + std::to_string(world), look.face, look.rim, 36, 10, 8);
    GameObject* card = face->parentObject();
    kit::place(card, {0.5f, 0.5f}, {0.5f, 0.5f}, {(world == 0 ? -1 : 1) * 230.0f, -30}, {380, 440});

    GameObject* emblemFace = kit::makePlaque(face, "Emblem", look.emblem, look.emblemRim, 95, 12, 0);
    kit::place(emblemFace->parentObject(), {0.5f, 1}, {0.5f, 1}, {0, -40}, {190, 190});
    GameObject* emblemNumber = createUIObject("Number", emblemFace);
    emblemNumber->GetComponent<RectTransform>()->fillParent();
    kit::addShadowedLabel(emblemNumber, "Text", "<b>" + std::to_string(world + 1) + "</b>", 96, colour::cream,
                          {0, -4}, look.emblemRim);

    GameObject* caption = createUIObject("Caption", face);
    kit::place(caption, {0.5f, 0}, {0.5f, 0}, {0, 110}, {340, 60});
    kit::addLabel(caption, "Season", kit::trimmed(TxtTrans::s04_Season) + " " + std::to_string(world + 1), 30,
                  colour::ink * Vector4{1, 1, 1, 0.8f});
    GameObject* name = createUIObject("Name", face);
    kit::place(name, {0.5f, 0}, {0.5f, 0}, {0, 40}, {340, 76});
    kit::addLabel(name, world == 0 ? "btnSpring" : "btnAutumn",
                  "<b>" + kit::trimmed(SelectMapManager::worldName(world)) + "</b>", 50, colour::ink);

    auto* button = card->AddComponent<Button>();
    button->targetGraphic = face->GetComponent<Image>();
    button->onClick.AddListener([m = Handle<SelectWorldManager>(manager), world] {
        if (m) m->OnClickSelectWorldBtn(world);
    });

    GameObject* veil = createUIObject("LockVeil", card);
    veil->GetComponent<RectTransform>()->fillParent();
    kit::addPanel(veil, kit::rgb("#1b261c8c"), 36);
    kit::place(kit::makeLockBadge(veil, 120), {0.5f, 1}, {0.5f, 0.5f}, {0, -145}, {120, 120});
    return card;
}

} // namespace

void buildSelectWorldScene() {
    GS::ensureLoaded();
    kit::makeMenuBackdrop({{-16, 8, 20, 1.4f}, {14, 10, 26, 1.6f}, {-3, -8, 14, 1.2f}, {20, -4, 18, 1.1f}});

    kit::ScreenCanvas screen = kit::makeScreenCanvas("WorldCanvas", 0);
    auto* manager = GameObject::Create("SelectWorldManager")->AddComponent<SelectWorldManager>();

    kit::makeHeader(screen.safeArea, "Header", "Title", "<b>" + kit::trimmed(TxtTrans::s04_Season) + "</b>",
                    {420, 72}, 40);

    for (int world = 0; world < manager->limitWorldMap; ++world) {
        GameObject* card = makeWorldCard(screen.safeArea, world, manager);
        manager->worlds.emplace_back(card);
        manager->lockImg.emplace_back(card->transform()->Find("LockVeil")->gameObject());
    }
    kit::makeBackButton(screen.safeArea, [m = Handle<SelectWorldManager>(manager)] {
        if (m) m->OnClickBack();
    });
}

} // namespace scenes
