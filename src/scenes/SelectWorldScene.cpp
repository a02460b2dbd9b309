// The world selection: one card per season, locked ones under a lock.
#include <string>

#include "core/GS.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "scenes/GameScenes.h"
#include "scenes/KitWidgets.h"
#include "scenes/SceneKit.h"
#include "screens/SelectMapManager.h"
#include "screens/SelectWorldBtn.h"
#include "screens/SelectWorldManager.h"
#include "storage/HeroManage.h"
#include "text/LanguageWorldScene.h"
#include "text/TxtTrans.h"

namespace scenes {
namespace {

using namespace qm;
using namespace qm::ui;
namespace colour = kit::colour;

// The values in seasonLook are given by position, so the order of these fields must not change
// without reordering them there.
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

// Returns the whole plaque, rim included, and not its face. The caller later finds the "LockVeil"
// child by name, so the veil must stay a direct child of the card under that name.
GameObject* makeWorldCard(GameObject* parent, int world, LanguageWorldScene* words) {
    const SeasonLook look = seasonLook(world);
    // makePlaque gives the inner face, where the content goes. Its parent is the card itself,
    // which is what gets placed, clicked and veiled.
    GameObject* face = kit::makePlaque(parent, "World" + std::to_string(world), look.face, look.rim, 36, 10, 8);
    GameObject* card = face->parentObject();
    // World 0 goes 230 left of the middle and any other world 230 right. With cards 380 wide this
    // leaves a gap of 80 between the two.
    kit::place(card, {0.5f, 0.5f}, {0.5f, 0.5f}, {(world == 0 ? -1 : 1) * 230.0f, -30}, {380, 440});

    // A radius of 95 on a 190 square makes a circle, and the lip of 0 keeps the rim an even 12 all
    // round.
    GameObject* emblemFace = kit::makePlaque(face, "Emblem", look.emblem, look.emblemRim, 95, 12, 0);
    kit::place(emblemFace->parentObject(), {0.5f, 1}, {0.5f, 1}, {0, -40}, {190, 190});
    GameObject* emblemNumber = createUIObject("Number", emblemFace);
    emblemNumber->GetComponent<RectTransform>()->fillParent();
    // Worlds count from zero in the code and from one on the screen, so world 0 shows 1.
    kit::addShadowedLabel(emblemNumber, "Text", "<b>" + std::to_string(world + 1) + "</b>", 96, colour::cream,
                          {0, -4}, look.emblemRim);

    GameObject* caption = createUIObject("Caption", face);
    kit::place(caption, {0.5f, 0}, {0.5f, 0}, {0, 110}, {340, 60});
    // The season word is trimmed first, so exactly one space stands before the number whatever
    // blanks the text table keeps. The colour product lowers only the alpha, to 0.8.
    kit::addLabel(caption, "Season", kit::trimmed(TxtTrans::s04_Season) + " " + std::to_string(world + 1), 30,
                  colour::ink * Vector4{1, 1, 1, 0.8f});
    GameObject* name = createUIObject("Name", face);
    kit::place(name, {0.5f, 0}, {0.5f, 0}, {0, 40}, {340, 76});
    Label* nameLabel = kit::addLabel(name, world == 0 ? "btnSpring" : "btnAutumn",
                                     "<b>" + kit::trimmed(SelectMapManager::worldName(world)) + "</b>", 50, colour::ink);
    // Only the first two worlds' name labels are handed to the language component. Any other card
    // keeps the name written here.
    if (world == 0) words->btnSpring = nameLabel;
    if (world == 1) words->btnAutumn = nameLabel;

    // The Button takes the tap, and SelectWorldBtn knows through ID which world it stands for.
    // Both sit on the card, while the face is the graphic the Button works on.
    auto* worldButton = card->AddComponent<SelectWorldBtn>();
    worldButton->ID = world;
    auto* button = card->AddComponent<Button>();
    button->targetGraphic = face->GetComponent<Image>();
    button->onClick.AddListener(kit::call(worldButton, &SelectWorldBtn::OnClickSelectWorldBtn));

    // Added after the other children so that it covers them, with the card's own corner radius of
    // 36. It is left active here, and its object is passed on in the manager's lockImg.
    GameObject* veil = createUIObject("LockVeil", card);
    veil->GetComponent<RectTransform>()->fillParent();
    kit::addPanel(veil, kit::rgb("#1b261c8c"), 36);
    // The badge is centred on the emblem: 10 of card border, 40 down to the emblem and half of its
    // 190 make 145 from the top.
    kit::place(kit::makeLockBadge(veil, 120), {0.5f, 1}, {0.5f, 0.5f}, {0, -145}, {120, 120});
    return card;
}

// The first visit's gift: the Mother Tree's skill charges a new player starts with.
GameObject* makeFirstGift(GameObject* safeArea, SelectWorldManager* manager, LanguageWorldScene* words) {
    GameObject* face = kit::makePopup(safeArea, "giftSkillFirst", {760, 420});
    // The content goes on the face, but the popup as a whole is two levels up. That outer object
    // is returned for the manager to hold.
    GameObject* popup = face->parentObject()->parentObject();
    // The title and the gift row are both placed through this line, so they stack downwards in the
    // order they are added.
    kit::Line line({0.5f, 1}, {0, -22}, kit::Line::Axis::Down, 14);
    words->titleYourFirstGift = kit::addLine(face, line, "titleYourFirstGift", "", 40, colour::ink, 700, 60);

    struct Gift {
        const char* name;
        Vector4 face, lip;
        const std::string& label;
    };
    // The order must match HeroManage's teemoSkillNum, because gift i shows counts[i]. It differs
    // from the numbering of the text names, so sorting by those would put the wrong amounts on the
    // gifts.
    const Gift gifts[] = {
        {"Lightning", kit::rgb("#f2c230"), kit::rgb("#b3831a"), TxtTrans::sm09_Lighting},
        {"BlueBuff", kit::rgb("#3f6fe0"), kit::rgb("#22409a"), TxtTrans::sm12_BlueBuff},
        {"Poison", kit::rgb("#7dbb3c"), kit::rgb("#4a7a1e"), TxtTrans::sm10_Poison},
        {"Storm", kit::rgb("#7fa7b5"), kit::rgb("#4a6f7c"), TxtTrans::sm11_Storm},
        {"Shield", kit::rgb("#5aa9e6"), kit::rgb("#2f6fa8"), TxtTrans::sm13_Shield},
    };
    GameObject* row = createUIObject("Gifts", face);
    line.add(row, {680, 170});
    // The amounts are written into the labels once, while the scene is built. A later change to
    // the counts does not reach them.
    const auto& counts = HeroManage::Instance().teemoSkillNum;
    for (int i = 0; i < 5; ++i) {
        GameObject* gift = kit::makePlaque(row, gifts[i].name, gifts[i].face, gifts[i].lip, 60, 0, 6)->parentObject();
        kit::place(gift, {0, 1}, {0, 1}, {i * 140.0f + 8, 0}, {120, 120});
        GameObject* count = createUIObject("Count", gift->transform()->Find("Face")->gameObject());
        count->GetComponent<RectTransform>()->fillParent();
        kit::addShadowedLabel(count, "num", "<b>x" + std::to_string(counts[static_cast<size_t>(i)]) + "</b>", 40,
                              colour::cream);
        GameObject* caption = createUIObject("Name", row);
        // The caption is 140 wide and starts at -2, the plaque is 120 wide and starts at 8, so
        // both are centred on 68 for the first gift and 140 further on for each next one.
        kit::place(caption, {0, 1}, {0, 1}, {i * 140.0f - 2, -126}, {140, 40});
        kit::addLabel(caption, "Text", gifts[i].label, 22, colour::ink);
    }
    GameObject* ok = kit::makeButton(face, "BtnOKGift", "b03_OK", "<b>" + kit::trimmed(TxtTrans::b03_OK) + "</b>",
                                     {200, 72}, kit::lookOf(colour::leaf, colour::leafDark),
                                     kit::call(manager, &SelectWorldManager::OnClickOkGiftSkillFirst));
    kit::place(ok, {0.5f, 0}, {0.5f, 0}, {0, 16}, {200, 72});
    return popup;
}

} // namespace

// The manager comes before the cards because its limitWorldMap sets how many are built, and the
// language component because the cards hand it their labels.
void buildSelectWorldScene() {
    GS::ensureLoaded();
    kit::makeMenuBackdrop({{-16, 8, 20, 1.4f}, {14, 10, 26, 1.6f}, {-3, -8, 14, 1.2f}, {20, -4, 18, 1.1f}});

    kit::ScreenCanvas screen = kit::makeScreenCanvas("WorldCanvas", 0);
    auto* manager = GameObject::Create("SelectWorldManager")->AddComponent<SelectWorldManager>();
    auto* words = manager->gameObject()->AddComponent<LanguageWorldScene>();

    kit::makeHeader(screen.safeArea, "Header", "Title", "<b>" + kit::trimmed(TxtTrans::s04_Season) + "</b>",
                    {420, 72}, 40);

    // Both lists grow by one entry per pass, so the same index gives a world's card and its veil.
    for (int world = 0; world < manager->limitWorldMap; ++world) {
        GameObject* card = makeWorldCard(screen.safeArea, world, words);
        manager->worlds.emplace_back(card);
        manager->lockImg.emplace_back(card->transform()->Find("LockVeil")->gameObject());
    }
    // The callback keeps a Handle and tests it, so a tap does nothing once the manager is gone.
    kit::makeBackButton(screen.safeArea, [m = Handle<SelectWorldManager>(manager)] {
        if (m) m->OnClickBack();
    });
    // Built last so that it lies over the cards and the back button. It is built whenever the
    // scene is, with no check here for a first visit.
    manager->giftSkillFirst = makeFirstGift(screen.safeArea, manager, words);
}

} // namespace scenes
