/*
 * Builds the whole defender table in code, from the plaque down to each button, and returns the
 * HeroSelect that runs it. buildHeroTable makes the fixed parts once, then gives HeroSelect two
 * empty parents and two factories, so the list cards and chosen icons come into being only when a
 * factory is called. Taps go through call(), which holds a handle to its target instead of a bare
 * pointer. ChosenRowLayout spaces the chosen icons every frame, while the list cards get their
 * place once, from their creation order. The root is hidden as the last step, when the tree and
 * its links are complete.
 */
#include "scenes/HeroTableScreen.h"

#include <string>

#include "core/GS.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ScrollRect.h"
#include "scenes/KitWidgets.h"
#include "scenes/SceneKit.h"
#include "screens/ArrowHero.h"
#include "screens/HeroButtonFace.h"
#include "screens/HeroInfoTable.h"
#include "screens/HeroSelect.h"
#include "screens/ItemChoose.h"
#include "screens/ItemHero.h"
#include "screens/tableHeroPurchse.h"
#include "storage/HeroManage.h"
#include "text/LanguageIndexScene.h"
#include "text/TxtTrans.h"

namespace scenes {
namespace {

using namespace qm;
using namespace qm::ui;
using namespace kit;

// All sizes are in canvas units. The list window is narrower than the table, which leaves a strip
// at both sides for the paging arrows.
constexpr Vector2 kTable{1040, 540};
constexpr float kSlot = 80, kSlotGap = 14;
constexpr Vector2 kCard{150, 222};
constexpr float kCardGap = 14;
constexpr float kListWidth = 880;

// The portrait of a defender on its kind's colour.
Image* addPortrait(GameObject* parent, int heroId, float corner) {
    // The colour panel goes on `parent` itself and the picture on a child inset by 4, so the
    // kind's colour shows as a frame. The picture's corner radius is smaller by the same 4 to keep
    // both curves parallel: 18 outside gives 14 inside. Neither image takes taps, so they reach
    // whatever lies behind the portrait. The returned image is the picture, not the frame.
    addPanel(parent, HeroButtonFace::kindColour(heroId), corner)->raycastTarget = false;
    GameObject* picture = createUIObject("Portrait", parent);
    picture->GetComponent<RectTransform>()->fillParent(4);
    Image* image = addPanel(picture, {1, 1, 1, 1}, corner - 4);
    image->raycastTarget = false;
    return image;
}

// Makes one icon of the chosen row. The object's name matters: ChosenRowLayout moves only children
// called "ItemChoose", so renaming it here alone would leave all the icons stacked at the left
// end.
ItemChoose* makeChosenIcon(GameObject* row) {
    GameObject* icon = createUIObject("ItemChoose", row);
    place(icon, {0, 0.5f}, {0, 0.5f}, {0, 0}, {kSlot, kSlot});
    // The dark panel is the only image here that takes taps, since both images of the portrait
    // refuse them; it is also the button's target graphic.
    Image* hit = addPanel(icon, colour::woodDark, 16);
    auto* choose = icon->AddComponent<ItemChoose>();
    GameObject* face = createUIObject("Face", icon);
    face->GetComponent<RectTransform>()->fillParent(4);
    // 40011 only gives the portrait a first look; the image is handed to ItemChoose, which holds
    // it from here on.
    choose->img = addPortrait(face, 40011, 12);
    auto* button = icon->AddComponent<Button>();
    button->targetGraphic = hit;
    button->onClick.AddListener(call(choose, &ItemChoose::press_me));
    return choose;
}

// Lays the chosen icons out left to right, in the order chosen.
class ChosenRowLayout : public Component {
public:
    // Positions are worked out anew each frame from the current children, so a removed or hidden
    // icon leaves no hole. Active icons stand 94 apart (80 plus the gap of 14): 0, 94, 188 and so
    // on, the same steps as the empty slots drawn behind them.
    void LateUpdate() override {
        float x = 0;
        for (Transform* t : transform()->children()) {
            GameObject* icon = t->gameObject();
            // An inactive icon is skipped before x advances, so it takes up no place.
            if (!icon->activeSelf() || icon->name != "ItemChoose") continue;
            icon->GetComponent<RectTransform>()->anchoredPosition = {x, 0};
            x += kSlot + kSlotGap;
        }
    }
};

// Makes one card of the list, with its place and first portrait taken from how many children
// `content` already has.
ItemHero* makeListItem(GameObject* content) {
    // Count before the card is created, or it would count itself. The first card gets index 0; the
    // third gets 2, so it stands at x = 2 * 164 = 328 and starts with portrait 40031. This relies
    // on `content` holding nothing but cards.
    const int index = static_cast<int>(content->transform()->children().size());
    GameObject* card = createUIObject("ItemHero", content);
    place(card, {0, 0.5f}, {0, 0.5f}, {index * (kCard.x + kCardGap), 0}, kCard);
    GameObject* face = makePlaque(card, "Card", colour::cream, colour::wood, 20, 4, 6);
    // makePlaque gives the inner face; its parent is the outer plate. The plate is stretched over
    // the card and the face stops taking taps, so the plate's image is what a tap on the card
    // meets.
    GameObject* cardRoot = face->parentObject();
    cardRoot->GetComponent<RectTransform>()->fillParent();
    face->GetComponent<Image>()->raycastTarget = false;
    auto* item = card->AddComponent<ItemHero>();

    GameObject* portrait = createUIObject("Picture", face);
    place(portrait, {0.5f, 1}, {0.5f, 1}, {0, -8}, {112, 112});
    item->img = addPortrait(portrait, 40011 + 10 * index, 18);

    GameObject* name = createUIObject("Name", face);
    place(name, {0.5f, 1}, {0.5f, 1}, {0, -122}, {140, 34});
    item->lb_name = addLabel(name, "lb_name", "", 24, colour::ink);

    // The price while the kind is for sale.
    GameObject* buy = createUIObject("btn_buy", face);
    // The price tag is only a picture inside the card: it has no Button of its own, and with its
    // panel refusing taps, a tap on it counts as a tap on the card.
    place(buy, {0.5f, 0}, {0.5f, 0}, {0, 6}, {132, 46});
    addPanel(buy, colour::berry, 18)->raycastTarget = false;
    GameObject* coin = createUIObject("Coin", buy);
    place(coin, {0, 0.5f}, {0, 0.5f}, {8, 0}, {32, 32});
    coinIcon(coin, {32, 32});
    GameObject* price = createUIObject("Price", buy);
    place(price, {0, 0.5f}, {0, 0.5f}, {46, 0}, {80, 44});
    item->lb_price = addShadowedLabel(price, "lb_price", "", 28, colour::cream, {0, -2}, colour::shadow,
                                      TextAnchor::MiddleLeft);
    item->btn_buy = buy;

    // The marker of a kind chosen for the map.
    GameObject* use = createUIObject("btn_use", face);
    // This is the same box as btn_buy, so the two are alternatives: with both active, this one
    // would cover the price because it is created later.
    place(use, {0.5f, 0}, {0.5f, 0}, {0, 6}, {132, 46});
    addPanel(use, colour::leaf, 18)->raycastTarget = false;
    GameObject* useText = createUIObject("Text", use);
    useText->GetComponent<RectTransform>()->fillParent(2);
    addShadowedLabel(useText, "ms02_InUse", "<b>" + trimmed(TxtTrans::ms02_InUse) + "</b>", 24, colour::cream);
    item->btn_use = use;

    auto* button = card->AddComponent<Button>();
    button->targetGraphic = cardRoot->GetComponent<Image>();
    button->onClick.AddListener(call(item, &ItemHero::ClickMe));

    // The information button in the portrait's corner.
    IconButton info = makeIconButton(face, "BtnInfo", 48, rgb("#4c8fd6"), rgb("#2a5b94"), call(item, &ItemHero::PressInfo));
    place(info.button, {1, 1}, {1, 1}, {-2, -2}, {48, 48});
    GameObject* mark = createUIObject("Mark", info.face);
    mark->GetComponent<RectTransform>()->fillParent();
    addLabel(mark, "i", "<b><i>i</i></b>", 32, colour::cream);
    return item;
}

} // namespace

// `sheet` and `words` are owned elsewhere and only linked here. The caller gets the HeroSelect;
// the purchase component sits on the same root object.
HeroSelect* buildHeroTable(GameObject* safeArea, HeroInfoTable* sheet, LanguageIndexScene* words) {
    GameObject* root = createUIObject("HeroTable", safeArea);
    root->GetComponent<RectTransform>()->fillParent();
    auto* purchase = root->AddComponent<tableHeroPurchse>();
    purchase->popupHeroInfo = sheet;
    auto* select = root->AddComponent<HeroSelect>();

    GameObject* face = makePlaque(root, "Table", colour::paper, colour::wood, 30, 8, 10);
    place(face->parentObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -44}, kTable);

    // The chosen row.
    GameObject* chosenTitle = createUIObject("ChosenTitle", face);
    place(chosenTitle, {0, 1}, {0, 1}, {28, -14}, {520, 40});
    words->d01_SelectedDefenders =
        addLabel(chosenTitle, "d01_SelectedDefenders", TxtTrans::d01_SelectedDefenders, 28, colour::ink,
                 TextAnchor::MiddleLeft);
    GameObject* slots = createUIObject("Slots", face);
    // The width is written out for five places (5 * 80 + 4 * 14 = 456), while the loop follows
    // kMaxHeroUse. Change both together, here and in the row below.
    place(slots, {0, 1}, {0, 1}, {28, -54}, {5 * kSlot + 4 * kSlotGap, kSlot});
    for (int i = 0; i < HeroManage::kMaxHeroUse; ++i) {
        GameObject* slot = createUIObject("Slot" + std::to_string(i), slots);
        place(slot, {0, 0.5f}, {0, 0.5f}, {i * (kSlot + kSlotGap), 0}, {kSlot, kSlot});
        addPanel(slot, rgb("#d9c49a"), 16)->raycastTarget = false;
    }
    // The row covers exactly the same area as the slots and is created after them, so chosen icons
    // are drawn over the empty places.
    GameObject* row = createUIObject("bg1Parent", face);
    place(row, {0, 1}, {0, 1}, {28, -54}, {5 * kSlot + 4 * kSlotGap, kSlot});
    row->AddComponent<ChosenRowLayout>();
    select->bg1Parent = row;
    select->itemSelectedHero = [](GameObject* parent) { return makeChosenIcon(parent); };

    // The purse.
    Handle<Label> coins;
    GameObject* purse = makeCounter(face, "Coins", "coinText", &coinIcon, {190, 56}, coins);
    place(purse, {1, 1}, {1, 1}, {-28, -20}, {190, 56});
    purchase->coinText = coins;
    // Must follow the line above: the counter's label starts as "0", and the purchase component
    // needs its label before it can write the coins there.
    purchase->updateCoinText();

    // The list of kinds.
    GameObject* listTitle = createUIObject("ListTitle", face);
    place(listTitle, {0, 1}, {0, 1}, {28, -140}, {300, 36});
    words->d31_SelectDefenders = addLabel(listTitle, "d31_SelectDefenders", TxtTrans::d31_SelectDefenders, 28,
                                          colour::ink, TextAnchor::MiddleLeft);
    GameObject* hint = createUIObject("Hint", face);
    place(hint, {1, 1}, {1, 1}, {-28, -140}, {660, 36});
    addLabel(hint, "ms03_ChooseHint", TxtTrans::ms03_ChooseHint, 22, colour::wood, TextAnchor::MiddleRight);
    GameObject* view = createUIObject("ListView", face);
    place(view, {0.5f, 1}, {0.5f, 1}, {0, -178}, {kListWidth, kCard.y + 8});
    addPanel(view, rgb("#00000012"), 18);
    // The mask cuts off the cards that stick out of the window while the content slides under it.
    view->AddComponent<RectMask>();
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->horizontal = true;
    scroll->vertical = false;
    GameObject* content = createUIObject("contentGridview", view);
    // Room for eight cards: 8 * 150 + 7 * 14 = 1298, plus 4 at either end, makes 1306. The factory
    // does not check this number, so a ninth card would lie beyond the scroll range unless the sum
    // grows too.
    const float contentWidth = 8 * kCard.x + 7 * kCardGap + 8;
    place(content, {0, 0.5f}, {0, 0.5f}, {0, 0}, {contentWidth, kCard.y});
    scroll->content = content->GetComponent<RectTransform>();
    // The cards get a parent of their own, inset by 4, because makeListItem counts its parent's
    // children to find each card's place.
    GameObject* cards = createUIObject("Cards", content);
    place(cards, {0, 0.5f}, {0, 0.5f}, {4, 0}, {contentWidth - 8, kCard.y});
    select->listParent = cards;
    select->itemHeroInList = [](GameObject* parent) { return makeListItem(parent); };

    auto* arrows = face->AddComponent<ArrowHero>();
    arrows->contentGridview = content->GetComponent<RectTransform>();
    // The content is 1306 - 880 = 426 wider than the window, so its x travels from 0 to -426. The
    // two limits lie 8 inside those ends, at -8 and -418, so a position almost at an end can
    // already be told as being there.
    const float overflow = contentWidth - kListWidth;
    arrows->startX = -8;
    arrows->endX = -overflow + 8;
    // Makes a click handler for one end of the list: 0 is the far left, 1 the far right. The
    // handle is tested at each click, so a handler that outlives the scroll view does nothing.
    auto scrollTo = [s = Handle<ScrollRect>(scroll)](float x) {
        return [s, x] {
            if (s) s->setNormalizedPosition({x, 0});
        };
    };
    IconButton back = makeIconButton(face, "ArrowBack", 56, colour::wood, colour::woodDark, scrollTo(0));
    // The pivot is at half height, so y is the arrow's middle: -182 - 111 = -293. The window's
    // middle is the same, -178 - 230 / 2, and has to move together with it.
    place(back.button, {0, 1}, {0, 0.5f}, {2, -182 - kCard.y / 2}, {56, 56});
    addLabel(back.face, "Glyph", "<b><</b>", 34, colour::cream);
    IconButton next = makeIconButton(face, "ArrowNext", 56, colour::wood, colour::woodDark, scrollTo(1));
    place(next.button, {1, 1}, {1, 0.5f}, {-2, -182 - kCard.y / 2}, {56, 56});
    addLabel(next.face, "Glyph", "<b>></b>", 34, colour::cream);
    arrows->ArrowBack = back.button;
    arrows->ArrowNext = next.button;

    // Close and go on.
    GameObject* close = makeButton(face, "BtnCloseHeroSelect", "b04_Close", "<b>" + trimmed(TxtTrans::b04_Close) + "</b>",
                                   {220, 76}, lookOf(colour::wood, colour::woodDark), call(select, &HeroSelect::onClickClose1));
    // The close button hangs by its right edge 20 left of the middle and the next button by its
    // left edge 20 right of it, leaving 40 between them.
    place(close, {0.5f, 0}, {1, 0}, {-20, 16}, {220, 76});
    GameObject* ok = makeButton(face, "BtnOKHeroSelect", "BtnOKHeroSelect",
                                "<b>" + trimmed(TxtTrans::g001_NextLine) + "</b>", {220, 76},
                                lookOf(colour::leaf, colour::leafDark), call(select, &HeroSelect::onClickOk));
    place(ok, {0.5f, 0}, {0, 0}, {20, 16}, {220, 76});
    // The path depends on the label name passed to makeButton above. If the lookup finds nothing,
    // the field in `words` is left as it was.
    if (Transform* caption = ok->transform()->Find("Face/BtnOKHeroSelect"))
        words->BtnOKHeroSelect = caption->gameObject()->GetComponent<Label>();

    root->SetActive(false);
    return select;
}

} // namespace scenes
