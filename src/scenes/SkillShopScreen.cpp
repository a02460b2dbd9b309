/*
 * Assembles the skill shop popup and returns its controller. The popup's root carries two
 * components: TeemoSkillTable, which the buttons call, and LanguageMotherTreeSkill, which holds
 * the labels to translate. The offers table stores pointers to members of both, so one card
 * builder can make every card and put its new labels into the right fields. Many labels start
 * empty, and setLanguage is called last, when those fields have been filled. From then on
 * ShopPurse keeps the coin counter current.
 */
#include "scenes/SkillShopScreen.h"

#include <string>

#include "platform/ui/Button.h"
#include "scenes/KitWidgets.h"
#include "scenes/SceneKit.h"
#include "screens/TeemoSkillTable.h"
#include "storage/HeroManage.h"
#include "text/LanguageMotherTreeSkill.h"
#include "text/TxtTrans.h"

namespace scenes {
namespace {

using namespace qm;
using namespace qm::ui;
using namespace kit;

constexpr Vector2 kShop{1040, 590};
constexpr Vector2 kCard{154, 372};
constexpr float kCardGap = 12;

// Keeps the shop's coin counter on the roster's coins.
class ShopPurse : public Component {
public:
    Handle<Label> label;
    // Polls the coins instead of waiting to be told, so a change made by a purchase or by other
    // code shows without a call to this component.
    void LateUpdate() override {
        if (label) label->text = std::to_string(HeroManage::COIN());
    }
};

// One row of the shop. The member pointers name fields and methods without an object;
// makeOfferCard applies them to the shop and words it is given.
struct Offer {
    const char* name;         // the card
    Vector4 face, lip;        // the skill's colour
    void (TeemoSkillTable::*buy)();
    // Decides for the whole count block: when this is set, having and num must be set too, because
    // they are used without a test of their own.
    Handle<Label> TeemoSkillTable::*count;  // none for the offer of every skill
    Handle<Label> LanguageMotherTreeSkill::*title;
    Handle<Label> LanguageMotherTreeSkill::*having;
    Handle<Label> LanguageMotherTreeSkill::*num;
    // Selects both the badge picture and the price. It matches the number in the BuySkill method,
    // while the numTeemoSkill fields run one lower: type 2 goes with BuySkill2 and numTeemoSkill1.
    int type;
};

// The skill's badge: a round of its colour with a mark on it.
void skillBadge(GameObject* parent, int type, Vector4 face, Vector4 lip) {
    GameObject* badge = createUIObject("Badge", parent);
    place(badge, {0.5f, 1}, {0.5f, 1}, {0, -10}, {92, 92});
    // A disc of 92 with the face inset by 6 on each side leaves 80, the size the marks are drawn
    // at, and a rim in the lip colour. Raycasts are off because the badge is only decoration.
    addPanel(badge, lip, 46)->raycastTarget = false;
    GameObject* inner = createUIObject("Inner", badge);
    inner->GetComponent<RectTransform>()->fillParent(6);
    addPanel(inner, face, 40)->raycastTarget = false;
    const Vector4 mark = colour::cream;
    // Shapes drawn in the face colour look like holes cut in the cream mark. The default picture
    // serves type 6, and would also serve a type without a case.
    switch (type) {
    case 1: drawIcon(inner, "Mark", {80, 80}, {{0.42f, 0.2f, 0.16f, 0.6f, mark, 0.4f}, {0.2f, 0.42f, 0.6f, 0.16f, mark, 0.4f}}); break;
    case 2: drawIcon(inner, "Mark", {80, 80}, {{0.5f, 0.5f, 0.16f, 0.34f, mark, 0.2f}, {0.34f, 0.2f, 0.16f, 0.34f, mark, 0.2f}, {0.42f, 0.4f, 0.2f, 0.12f, mark, 0.3f}}); break;
    case 3: drawIcon(inner, "Mark", {80, 80}, {{0.28f, 0.3f, 0.44f, 0.44f, mark, 0.5f}, {0.38f, 0.6f, 0.24f, 0.2f, mark, 0.2f}}); break;
    case 4: drawIcon(inner, "Mark", {80, 80}, {{0.25f, 0.25f, 0.5f, 0.5f, mark, 0.5f}, {0.3f, 0.62f, 0.3f, 0.12f, face, 0.5f}}); break;
    case 5: drawIcon(inner, "Mark", {80, 80}, {{0.2f, 0.62f, 0.6f, 0.1f, mark, 0.5f}, {0.14f, 0.45f, 0.72f, 0.1f, mark, 0.5f}, {0.26f, 0.28f, 0.48f, 0.1f, mark, 0.5f}}); break;
    default: drawIcon(inner, "Mark", {80, 80}, {{0.28f, 0.22f, 0.44f, 0.56f, mark, 0.45f}, {0.36f, 0.34f, 0.28f, 0.3f, face, 0.45f}}); break;
    }
}

void makeOfferCard(GameObject* row, int index, const Offer& offer, TeemoSkillTable* shop, LanguageMotherTreeSkill* words) {
    GameObject* face = makePlaque(row, offer.name, colour::cream, colour::wood, 20, 4, 6);
    // makePlaque returns the inner face. The outer object is the one to position, while the
    // contents go into the face.
    GameObject* card = face->parentObject();
    // Cards advance by 154 + 12 = 166, so the third starts at 332.
    place(card, {0, 1}, {0, 1}, {index * (kCard.x + kCardGap), 0}, kCard);
    skillBadge(face, offer.type, offer.face, offer.lip);

    GameObject* title = createUIObject("Title", face);
    // Measured from the top, the badge ends at 102, the title runs from 108 to 168, and the count
    // block follows from 170. Changing one height means moving those below it.
    place(title, {0.5f, 1}, {0.5f, 1}, {0, -108}, {146, 60});
    Label* name = addLabel(title, "Name", "", 24, colour::ink);
    words->*offer.title = name;

    // A null member pointer tests false, so the offer of every skill gets no count and leaves this
    // space empty.
    if (offer.count) {
        GameObject* having = createUIObject("Having", face);
        place(having, {0.5f, 1}, {0.5f, 1}, {0, -170}, {146, 30});
        words->*offer.having = addLabel(having, "youHad", "", 18, colour::wood);
        GameObject* count = createUIObject("Count", face);
        place(count, {0.5f, 1}, {0.5f, 1}, {0, -198}, {146, 42});
        Label* num = addLabel(count, "num", "0", 36, colour::leafDark);
        shop->*offer.count = num;
        // The same label is held by both components, so the shop and the language code work on one
        // object.
        words->*offer.num = num;
    }
    GameObject* units = createUIObject("Units", face);
    place(units, {0.5f, 0}, {0.5f, 0}, {0, 70}, {146, 30});
    // These amounts are fixed text, so they must be kept in step with what the buy methods hand
    // out.
    addLabel(units, "x", offer.count ? "<b>+3</b>" : "<b>+1 x 5</b>", 24, colour::ink);

    // Read once while building; the card does not follow a later price change.
    const int price = TeemoSkillTable::priceOf(offer.type);
    GameObject* buy = makeButton(face, "BtnBuy", "Price", "", {132, 58}, lookOf(colour::berry, colour::berryDark, 28, 18),
                                 call(shop, offer.buy));
    place(buy, {0.5f, 0}, {0.5f, 0}, {0, 8}, {132, 58});
    GameObject* buyFace = buy->transform()->Find("Face")->gameObject();
    GameObject* coin = createUIObject("Coin", buyFace);
    place(coin, {0, 0.5f}, {0, 0.5f}, {10, 0}, {34, 34});
    coinIcon(coin, {34, 34});
    // The price beside the coin: the caption and its shadow move over together.
    for (const char* part : {"Face/Price", "Face/PriceShadow"})
        if (Transform* caption = buy->transform()->Find(part)) {
            auto* rt = caption->gameObject()->GetComponent<RectTransform>();
            // The coin covers 10 to 44 from the left. Moving just the left edge by 40 makes the
            // text centre itself in the space that remains.
            rt->setOffsetMin({rt->offsetMin().x + 40, rt->offsetMin().y});
            // Runs for the caption and its shadow, which are separate labels and would otherwise
            // show different text.
            caption->gameObject()->GetComponent<Label>()->text = "<b>" + std::to_string(price) + "</b>";
        }
}

GameObject* buildInfoPanel(GameObject* shopFace, TeemoSkillTable* shop, LanguageMotherTreeSkill* words) {
    GameObject* face = makePlaque(shopFace, "panelTeemoInfo", colour::paper, colour::wood, 26, 6, 8);
    GameObject* panel = face->parentObject();
    panel->GetComponent<RectTransform>()->fillParent(0);
    // A cursor that starts at the top centre and moves down with a gap of 6 as boxes are added, so
    // the order of the calls is the order on the panel.
    Line line({0.5f, 1}, {0, -14}, Line::Axis::Down, 6);
    words->mo1_Information = addLine(face, line, "mo1_Information", "", 30, colour::ink, 960, 44);
    Handle<Label> LanguageMotherTreeSkill::*lines[] = {
        &LanguageMotherTreeSkill::mo2_PlusOneAllSkillsInfo, &LanguageMotherTreeSkill::mo3_LightningInfo,
        &LanguageMotherTreeSkill::m08_BlueBuffInfo, &LanguageMotherTreeSkill::mo5_PosionInfo,
        &LanguageMotherTreeSkill::m07_StormInfo, &LanguageMotherTreeSkill::m09_ShieldInfo};
    // Matched to the lines above by index. A line added there needs a height here, or the loop
    // reads past the end.
    const float heights[] = {40, 66, 66, 66, 40, 66};
    int i = 0;
    for (auto member : lines) {
        GameObject* box = createUIObject("InfoLine" + std::to_string(i), face);
        line.add(box, {960, heights[i]});
        words->*member = addLabel(box, "Text", "", 22, colour::ink, TextAnchor::MiddleLeft);
        ++i;
    }
    GameObject* close = makeButton(face, "BtnCloseInfo", "b04_Close", "<b>" + trimmed(TxtTrans::b04_Close) + "</b>",
                                   {200, 70}, lookOf(colour::wood, colour::woodDark),
                                   call(shop, &TeemoSkillTable::press_close_info_Teemo));
    place(close, {0.5f, 0}, {0.5f, 0}, {0, 10}, {200, 70});
    // Starts closed; the shop reaches it through panelTeemoInfo.
    panel->SetActive(false);
    return panel;
}

} // namespace

TeemoSkillTable* buildTeemoSkillTable(GameObject* safeArea) {
    GameObject* face = makePopup(safeArea, "TeemoSkillTable", kShop);
    // makePopup returns the face, two levels below the popup's root. The components belong on the
    // root, so the returned controller's game object is the whole popup.
    GameObject* root = face->parentObject()->parentObject();
    auto* shop = root->AddComponent<TeemoSkillTable>();
    auto* words = root->AddComponent<LanguageMotherTreeSkill>();

    GameObject* title = createUIObject("Title", face);
    place(title, {0, 1}, {0, 1}, {28, -12}, {640, 52});
    words->sm01_SelectSkills = addLabel(title, "sm01_SelectSkills", "", 32, colour::ink, TextAnchor::MiddleLeft);

    // Filled by makeCounter through its last argument, then handed to ShopPurse.
    Handle<Label> coins;
    GameObject* purse = makeCounter(face, "Coins", "coinText", &coinIcon, {190, 56}, coins);
    place(purse, {1, 1}, {1, 1}, {-28, -12}, {190, 56});
    purse->AddComponent<ShopPurse>()->label = coins;

    using L = LanguageMotherTreeSkill;
    using T = TeemoSkillTable;
    const Offer offers[] = {
        {"OfferLightning", rgb("#f2c230"), rgb("#b3831a"), &T::BuySkill2, &T::numTeemoSkill1, &L::sm09_Lighting, &L::youHad1, &L::num1, 2},
        {"OfferBlueBuff", rgb("#3f6fe0"), rgb("#22409a"), &T::BuySkill3, &T::numTeemoSkill2, &L::sm12_BlueBuff, &L::youHad2, &L::num2, 3},
        {"OfferPoison", rgb("#7dbb3c"), rgb("#4a7a1e"), &T::BuySkill4, &T::numTeemoSkill3, &L::sm10_Poison, &L::youHad3, &L::num3, 4},
        {"OfferStorm", rgb("#7fa7b5"), rgb("#4a6f7c"), &T::BuySkill5, &T::numTeemoSkill4, &L::sm11_Storm, &L::youHad4, &L::num4, 5},
        {"OfferShield", rgb("#5aa9e6"), rgb("#2f6fa8"), &T::BuySkill6, &T::numTeemoSkill5, &L::sm13_Shield, &L::youHad5, &L::num5, 6},
        {"OfferAll", rgb("#e0563c"), rgb("#9c2f1d"), &T::BuySkill1, nullptr, &L::sm08_PlusOneAllSkill, nullptr, nullptr, 1},
    };
    GameObject* row = createUIObject("Offers", face);
    // 6 * 154 + 5 * 12 = 984, which leaves 28 on each side of the 1040-wide shop. Another offer
    // means changing these counts and the loop bound together.
    const float rowWidth = 6 * kCard.x + 5 * kCardGap;
    place(row, {0.5f, 1}, {0.5f, 1}, {0, -80}, {rowWidth, kCard.y});
    for (int i = 0; i < 6; ++i) makeOfferCard(row, i, offers[i], shop, words);

    GameObject* info = makeButton(face, "BtnInfo", "sm05_Information", "", {220, 76},
                                  lookOf(rgb("#4c8fd6"), rgb("#2a5b94")), call(shop, &T::press_btn_info_Teemo));
    place(info, {0, 0}, {0, 0}, {28, 16}, {220, 76});
    // Looks up the caption by the name given to makeButton; if the two differ, the field stays
    // unset.
    if (Transform* caption = info->transform()->Find("Face/sm05_Information"))
        words->sm05_Information = caption->gameObject()->GetComponent<Label>();
    GameObject* close = makeButton(face, "BtnCloseSkill", "b04_Close", "<b>" + trimmed(TxtTrans::b04_Close) + "</b>",
                                   {220, 76}, lookOf(colour::wood, colour::woodDark), call(shop, &T::onClickClose1));
    place(close, {1, 0}, {1, 0}, {-268, 16}, {220, 76});
    GameObject* ok = makeButton(face, "BtnOKSkill", "b03_OK", "<b>" + trimmed(TxtTrans::b03_OK) + "</b>", {220, 76},
                                lookOf(colour::leaf, colour::leafDark), call(shop, &T::onClickOk));
    place(ok, {1, 0}, {1, 0}, {-28, 16}, {220, 76});

    // Built after the cards so it lies over them, and before setLanguage so its labels are already
    // in place.
    shop->panelTeemoInfo = buildInfoPanel(face, shop, words);
    words->setLanguage();
    return shop;
}

} // namespace scenes
