/*
 * Draws the house advertising service's banner and full card as ordinary interface objects in the
 * current scene. showHouseAdsIn remembers the safe area and hooks the two drawing functions to the
 * service, which then calls them when something is to be shown or hidden. The safe area and the
 * live banner are kept in handles that last across scenes, so each new scene has to register again
 * before cards can appear in it. Both kinds of card take their words from cardNow at the moment
 * they are built.
 */
#include "scenes/HouseAdCards.h"

#include <string>

#include "platform/Ads.h"
#include "platform/GameObject.h"
#include "platform/Handle.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "scenes/KitWidgets.h"
#include "scenes/SceneKit.h"
#include "social/AdsController.h"
#include "storage/KvUserInfo.h"
#include "storage/KvUserMap.h"
#include "text/TxtTrans.h"

using namespace qm;
using namespace qm::ui;

namespace {

namespace colour = scenes::kit::colour;
namespace kit = scenes::kit;

struct Card {
    std::string title, line;
};

// The autumn season while it is still shut, then rating until the game is rated.
Card cardNow() {
    // The first map word entry decides: while the list is empty or that entry is not passed, the
    // season card shows. Once it is passed, an unrated game gives the rating card, and a rated one
    // gives the season card again, so there is always something to show. A banner already up keeps
    // its old words until it is rebuilt.
    const KvUserMap& progress = KvUserMap::Instance();
    const bool autumnOpen = !progress.lstMapWord.empty() && progress.lstMapWord.front().passed;
    if (autumnOpen && !KvUserInfo::IsRatedGame()) return {TxtTrans::ad03_RateQuillmere, TxtTrans::ad04_RateLine};
    return {TxtTrans::ad01_Season2Awaits, TxtTrans::ad02_Season2Line};
}

// The safe area to draw under. Being a handle, it tests false once that object is gone, and the
// drawing functions then do nothing.
Handle<GameObject>& where() {
    static Handle<GameObject> h;
    return h;
}
// The banner's outer strip, or empty when none is up; this is what keeps a second banner from
// being built.
Handle<GameObject>& banner() {
    static Handle<GameObject> h;
    return h;
}

void showBanner(bool shown) {
    if (!shown) {
        if (banner()) Destroy(banner().get());
        // Cleared at once, so a show right after a hide builds a new strip without waiting for the
        // old one to go.
        banner() = nullptr;
        return;
    }
    GameObject* safeArea = where().get();
    if (!safeArea || banner()) return;
    // One slim line, so the bottom row of a board stays clear above it.
    const Vector2 size{680, 44};
    const Card card = cardNow();
    GameObject* face = kit::makePlaque(safeArea, "HouseBanner", colour::paper, colour::wood, 16, 3, 4);
    GameObject* strip = face->parentObject();
    kit::place(strip, {0.5f, 0}, {0.5f, 0}, {0, 2}, size);
    GameObject* icon = createUIObject("Icon", face);
    kit::place(icon, {0, 0.5f}, {0, 0.5f}, {8, 0}, {32, 32});
    kit::coinIcon(icon, {32, 32});
    GameObject* title = createUIObject("Title", face);
    // The title starts at 52, past the icon's end at 40, and is 680 - 64 = 616 wide, which leaves
    // 12 free at the right.
    kit::place(title, {0, 0.5f}, {0, 0.5f}, {52, 0}, {size.x - 64, 40});
    kit::addLabel(title, "Title", "<b>" + card.title + "</b>  " + card.line, 19, colour::woodDark,
                  TextAnchor::MiddleLeft)
        ->raycastTarget = false;
    banner() = strip;
}

// The service's string is not used. No handle is kept either: each call builds a new card, which
// lives until it is tapped.
void showFullCard(const std::string&) {
    GameObject* safeArea = where().get();
    if (!safeArea) return;
    const Card card = cardNow();
    GameObject* face = kit::makePopup(safeArea, "HouseCard", {700, 420});
    // makePopup returns the face; the popup itself is two levels up. It comes hidden, so it must
    // be activated, and moving it to the last place draws it over its siblings, the banner
    // included.
    GameObject* root = face->parentObject()->parentObject();
    root->SetActive(true);
    root->transform()->SetAsLastSibling();
    GameObject* title = createUIObject("Title", face);
    kit::place(title, {0.5f, 1}, {0.5f, 1}, {0, -30}, {640, 80});
    kit::addShadowedLabel(title, "Title", card.title, 44, colour::woodDark);
    GameObject* line = createUIObject("Line", face);
    kit::place(line, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {620, 120});
    kit::addLabel(line, "Line", card.line, 30, colour::ink);
    GameObject* hint = createUIObject("Hint", face);
    kit::place(hint, {0.5f, 0}, {0.5f, 0}, {0, 24}, {620, 50});
    kit::addLabel(hint, "Hint", TxtTrans::ad05_TapToClose, 24, colour::leafDark);
    // One tap anywhere closes it: the whole card is its button.
    auto* close = root->AddComponent<Button>();
    // The handler holds a handle, so a second tap after the card is gone destroys nothing.
    Handle<GameObject> h(root);
    close->onClick.AddListener([h] {
        if (h) Destroy(h.get());
    });
    // Each match replaces the one before, so the last direct child with an Image ends up as the
    // target graphic.
    for (Transform* t : root->transform()->children())
        if (auto* img = t->gameObject()->GetComponent<Image>()) close->targetGraphic = img;
}

} // namespace

void showHouseAdsIn(GameObject* safeArea) {
    HouseAds* house = Ads::house();
    // With no house service nothing is touched, not even the remembered safe area.
    if (!house) return;
    where() = safeArea;
    // Forget the previous scene's strip before drawing: if its handle were still live, showBanner
    // would take the banner as already up and leave this scene without one.
    banner() = nullptr;
    house->onBanner = showBanner;
    house->onShow = showFullCard;
    // A banner already up (from the scene before) is drawn in this one too.
    if (house->bannerShown()) showBanner(true);
}

AdsController* addAdverts(GameObject* safeArea) {
    // The drawing functions are hooked up first, so they are in place by the time the controller
    // exists.
    showHouseAdsIn(safeArea);
    return GameObject::Create("AdsController")->AddComponent<AdsController>();
}
