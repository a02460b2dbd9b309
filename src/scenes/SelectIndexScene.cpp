// The map selection: the twenty maps of the current world as a board of
// buttons showing which are locked, which one is next and the medal of each
// map won.
#include <string>

#include "core/GS.h"
#include "platform/ui/Image.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "scenes/GameScenes.h"
#include "scenes/HouseAdCards.h"
#include "scenes/KitWidgets.h"
#include "scenes/SceneKit.h"
#include "scenes/GuidePanels.h"
#include "scenes/HeroInfoSheet.h"
#include "scenes/HeroTableScreen.h"
#include "scenes/PlayTimePanels.h"
#include "scenes/SkillShopScreen.h"
#include "screens/HeroInfoTable.h"
#include "screens/HeroSelect.h"
#include "screens/SelectMapBtn.h"
#include "screens/SelectMapManager.h"
#include "screens/TeemoSkillTable.h"
#include "text/LanguageIndexScene.h"
#include "storage/KvUserMap.h"
#include "storage/KvUserMapLevel.h"

namespace scenes {
namespace {

using namespace qm;
using namespace qm::ui;
namespace colour = kit::colour;

// The board in buildSelectIndexScene is sized from this for its width but counts its four rows by
// hand, so 5 columns by 4 rows hold twenty buttons. Change this and the row count together.
constexpr int kColumns = 5;
// In canvas units. Neighbouring buttons start 138 apart, 112 for the button and 26 for the gap,
// both across and down.
constexpr float kButton = 112, kGap = 26;

// Vang has no case of its own: it takes the default gold, and so would any value other than Dong
// and Bac.
Vector4 medalColour(int ranking) {
    switch (ranking) {
    case KvUserMapLevel::Dong: return kit::rgb("#d08a4a");
    case KvUserMapLevel::Bac: return kit::rgb("#dfe6ec");
    default: return colour::gold;
    }
}

// Builds the button with its lock and medals hidden and its number blank. The caller must follow
// with SelectMapBtn::Init, which gets the map's ranking and index. The click is attached further
// down, not passed to makeButton, because its target component can only be added once the button
// exists.
GameObject* makeMapButton(GameObject* board, int id) {
    kit::ButtonLook look;
    look.fontSize = 46;
    look.cornerRadius = 26;
    GameObject* button = kit::makeButton(board, "BtnLevel", "textLevel", "", {kButton, kButton}, look, {});
    // The index is zero-based and fills the board row by row: id 7 gives column 2, row 1, so the
    // button sits at x 276, y -138. The row offset is negative because y grows upwards from the
    // top-left anchor.
    const int col = id % kColumns, row = id / kColumns;
    kit::place(button, {0, 1}, {0, 1}, {col * (kButton + kGap), -row * (kButton + kGap)}, {kButton, kButton});

    auto* face = button->AddComponent<SelectMapBtn>();
    // These lookups go by child name, so "textLevel" must stay the label name given to makeButton
    // above. The button's own Image is the lip, and its "Face" child carries the coloured front.
    face->btnIMG = button->transform()->Find("Face")->gameObject()->GetComponent<Image>();
    face->lipIMG = button->GetComponent<Image>();
    face->textLevel = button->transform()->Find("Face/textLevel")->gameObject()->GetComponent<Label>();
    // Each picture is a face colour followed by its lip colour, one pair for each state the button
    // can show.
    face->spriteButtonUnLocked = SelectMapBtn::Picture{colour::leaf, colour::leafDark};
    face->spriteButtonCurrent = SelectMapBtn::Picture{kit::rgb("#ffaa2c"), kit::rgb("#b8600f")};
    face->spriteButtonLocked = SelectMapBtn::Picture{kit::rgb("#aab2b6"), kit::rgb("#6f787d")};
    button->GetComponent<Button>()->onClick.AddListener(kit::call(face, &SelectMapBtn::SelectMapBtnClick));

    // The lock shares its spot on the bottom-right corner with the three medals below, so no more
    // than one of the four should be active at a time.
    GameObject* lock = kit::makeLockBadge(button, 44);
    lock->name = "lockIcon";
    kit::place(lock, {1, 0}, {0.5f, 0.5f}, {-14, 16}, {44, 44});
    lock->SetActive(false);
    face->lockIcon = lock;
    // Indexed by ranking minus Dong, so the rankings from Dong to Vang must stay three consecutive
    // values in the order of these fields.
    qm::Handle<GameObject>* medals[] = {&face->star1IMG, &face->star2IMG, &face->star3IMG};
    for (int ranking = KvUserMapLevel::Dong; ranking <= KvUserMapLevel::Vang; ++ranking) {
        GameObject* medal = createUIObject("star" + std::to_string(ranking) + "IMG", button);
        kit::place(medal, {1, 0}, {0.5f, 0.5f}, {-14, 16}, {44, 44});
        kit::addPanel(medal, kit::rgb("#7a4b25"), 22);
        GameObject* disc = createUIObject("Disc", medal);
        // The inset of 5 leaves a disc 34 across in the 44 medal. Radii 17 and 22 are half of
        // those sizes, which makes both shapes circles.
        disc->GetComponent<RectTransform>()->fillParent(5);
        kit::addPanel(disc, medalColour(ranking), 17);
        medal->SetActive(false);
        *medals[ranking - KvUserMapLevel::Dong] = medal;
    }
    return button;
}

} // namespace

// The manager is created early and its fields are filled as each part is built. Later siblings
// draw over earlier ones, so the board comes before the tables and sheets that open above it.
void buildSelectIndexScene() {
    GS::ensureLoaded();
    kit::makeMenuBackdrop({{-18, 9, 24, 1.5f}, {16, 6, 20, 1.3f}, {4, -9, 16, 1.2f}});

    kit::ScreenCanvas screen = kit::makeScreenCanvas("MapCanvas", 0);
    addAdverts(screen.safeArea);
    auto* manager = GameObject::Create("SelectMapManager")->AddComponent<SelectMapManager>();
    auto* words = manager->gameObject()->AddComponent<LanguageIndexScene>();

    Label* title = kit::makeHeader(screen.safeArea, "Header", "textSelectedMap", "", {520, 72}, 38);
    // The manager and the language component hold the same title label, so a text set by either
    // replaces the other's.
    manager->textSelectedMap = title;
    words->s04_Season = title;

    // Five columns give 5 * 112 + 4 * 26 = 664, and four rows give 4 * 112 + 3 * 26 = 526. The
    // board is exactly as large as its buttons, which keeps them centred.
    const float width = kColumns * kButton + (kColumns - 1) * kGap;
    const float height = 4 * kButton + 3 * kGap;
    GameObject* board = createUIObject("panelMapList", screen.safeArea);
    kit::place(board, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -44}, {width, height});
    manager->panelMapList = board;

    KvUserMap& progress = KvUserMap::Instance();
    // When the current world has no entry the board stays empty, and the rest of the scene is
    // still built.
    if (const KvUserMapWord* world = progress.getUserMapWordById(progress.currentWorldLevel)) {
        int id = 0;
        // The id is the map's position in the list. It places the button, goes to Init and equals
        // the button's index in lstBtnLevel, so the three agree only while every map gets a button
        // in list order.
        for (const KvUserMapLevel& map : world->lstMapLevel) {
            GameObject* button = makeMapButton(board, id);
            button->GetComponent<SelectMapBtn>()->Init(map.ranking, id);
            manager->lstBtnLevel.emplace_back(button);
            ++id;
        }
    }
    kit::makeBackButton(screen.safeArea, [m = Handle<SelectMapManager>(manager)] {
        if (m) m->OnClickBack();
    });

    // Over the board, in the order they open: the defender table, the
    // Mother Tree's skills, and the defender sheet above both.
    HeroInfoTable* sheet = nullptr;
    // Tables is created before Sheets, so whatever goes into Sheets is drawn above it. That lets
    // the defender sheet be built first, as buildHeroTable needs its pointer, and still appear on
    // top.
    GameObject* tables = createUIObject("Tables", screen.safeArea);
    tables->GetComponent<RectTransform>()->fillParent();
    GameObject* sheets = createUIObject("Sheets", screen.safeArea);
    sheets->GetComponent<RectTransform>()->fillParent();
    sheet = buildHeroInfoSheet(sheets);
    HeroSelect* heroTable = buildHeroTable(tables, sheet, words);
    manager->HeroTable = heroTable->gameObject();
    manager->shopScript = heroTable;
    TeemoSkillTable* skills = buildTeemoSkillTable(tables);
    manager->TeemoSkillTable = skills->gameObject();
    manager->TeemoSkillScript = skills;
    // The first map's tutorial points at the sheet's and the tables' buttons.
    buildMapGuide(sheets, words, sheet, heroTable->gameObject(), skills->gameObject());
    // The play-time limit's panels, over everything when a battle may not start.
    manager->SetPlaytimePlanel = buildSetPlaytimePanel(sheets);
    manager->EndPlaytimePlanel = buildEndPlaytimePanel(sheets);
}

} // namespace scenes
