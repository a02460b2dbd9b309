/*
 * Builds the success and failure popups of a share under one object that fills the safe area and
 * also carries the controller and the language component. Button taps reach the controller through
 * callbacks that first test a handle to it. Several labels start empty and are handed over at the
 * end, some to both components, so either can write them. Button captions are filled in at once,
 * and a caller that wants to change them later can ask for their labels.
 */
#include "scenes/SharePopups.h"

#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "scenes/KitWidgets.h"
#include "scenes/SceneKit.h"
#include "social/SharingController.h"
#include "text/LanguageLabels.h"
#include "text/LanguageShare.h"
#include "text/TxtTrans.h"

using namespace qm;
using namespace qm::ui;

namespace scenes {

namespace {

namespace colour = kit::colour;

// makeButton returns the button and not its caption, so the caption is looked up by object name.
// The first match wins, and a name that differs from the one given to makeButton yields null.
Label* labelIn(GameObject* root, const std::string& name) {
    for (Label* l : root->GetComponentsInChildren<Label>(true))
        if (l->gameObject()->name == name) return l;
    return nullptr;
}

} // namespace

SharingController* buildSharePopups(GameObject* safeArea, SharePopupCaptions* captions) {
    GameObject* root = createUIObject("Sharing", safeArea);
    root->GetComponent<RectTransform>()->fillParent();
    auto* sharing = root->AddComponent<SharingController>();
    auto* texts = root->AddComponent<LanguageShare>();
    const Handle<SharingController> h(sharing);
    // Turns a controller method into a button callback. The inner lambda copies the handle and the
    // method pointer, so it stays valid after this function returns, and it does nothing once the
    // controller is gone.
    auto press = [h](void (SharingController::*method)()) {
        return [h, method] {
            if (h) (h.get()->*method)();
        };
    };

    const Vector2 size{600, 420};
    GameObject* face = kit::makePopup(root, "PopupShareResult", size);
    // makePopup gives the inner face for the content. The object two levels up is the whole popup,
    // which the controller receives.
    GameObject* result = face->parentObject()->parentObject();
    GameObject* thanks = createUIObject("Thanks", face);
    kit::place(thanks, {0.5f, 1}, {0.5f, 1}, {0, -28}, {540, 90});
    Label* textSharing = kit::addLabel(thanks, "textSharing", "", 34, colour::ink);
    GameObject* reward = createUIObject("BtnPlusCoin", face);
    kit::place(reward, {0.5f, 1}, {0.5f, 1}, {0, -128}, {520, 72});
    // The whole reward row is the button, with its panel as the target graphic, so a tap on the
    // coin or the text is meant to count as well.
    auto* rewardButton = reward->AddComponent<Button>();
    rewardButton->targetGraphic = kit::addPanel(reward, kit::rgb("#f3dcae"), 20);
    rewardButton->onClick.AddListener(press(&SharingController::pressPlusCoin));
    GameObject* coin = createUIObject("CoinBox", reward);
    kit::place(coin, {0, 0.5f}, {0, 0.5f}, {16, 0}, {50, 50});
    kit::coinIcon(coin, {50, 50});
    GameObject* amount = createUIObject("Amount", reward);
    amount->GetComponent<RectTransform>()->fillParent();
    // The text starts after the coin: 16 of margin, 50 of icon and 10 of space make 76. The right
    // edge stays 12 clear.
    amount->GetComponent<RectTransform>()->setOffsetMin({76, 0});
    amount->GetComponent<RectTransform>()->setOffsetMax({-12, 0});
    Label* plusCoin = kit::addLabel(amount, "plusCoinText", "", 28, colour::woodDark);
    GameObject* saved = createUIObject("SavedTo", face);
    kit::place(saved, {0.5f, 1}, {0.5f, 1}, {0, -208}, {540, 60});
    Label* savedTo = kit::addLabel(saved, "textSavedTo", "", 20, colour::ink);
    GameObject* folder = kit::makeButton(face, "BtnOpenFolder", "btnOpenFolder",
                                         languageLabels::caption(TxtTrans::sp09_OpenFolder), {240, 72},
                                         kit::lookOf(colour::wood, colour::woodDark, 26),
                                         press(&SharingController::pressOpenFolder));
    // Centred at -130 and 240 wide, this button spans -250 to -10. OK, centred at 130 and 200
    // wide, spans 30 to 230, which leaves 40 between them.
    kit::place(folder, {0.5f, 0}, {0.5f, 0}, {-130, 22}, {240, 72});
    GameObject* ok = kit::makeButton(face, "BtnOKShare", "btnOKShare", languageLabels::caption(TxtTrans::b03_OK),
                                     {200, 72}, kit::lookOf(colour::leaf, colour::leafDark, 30),
                                     press(&SharingController::pressOKSharePopup));
    kit::place(ok, {0.5f, 0}, {0.5f, 0}, {130, 22}, {200, 72});

    GameObject* failFace = kit::makePopup(root, "PopupShareFail", {600, 320});
    GameObject* fail = failFace->parentObject()->parentObject();
    GameObject* message = createUIObject("Message", failFace);
    auto* rt = message->GetComponent<RectTransform>();
    rt->fillParent();
    // The bottom 110 are kept free for the OK button, whose top is at 22 + 72 = 94, so a long
    // message stays 16 above it.
    rt->setOffsetMin({32, 110});
    rt->setOffsetMax({-32, -24});
    Label* failMess = kit::addLabel(message, "txtFailMess", "", 28, colour::ink);
    const Vector2 okSize{200, 72};
    GameObject* failOk = kit::makeButton(failFace, "BtnOKShareFail", "btnOKShareFail",
                                         languageLabels::caption(TxtTrans::b03_OK), okSize,
                                         kit::lookOf(colour::leaf, colour::leafDark, 30),
                                         press(&SharingController::pressBtnOKFail));
    kit::place(failOk, {0.5f, 0}, {0.5f, 0}, {0, 22}, okSize);

    texts->txtFailMess = failMess;
    texts->txtThankSharing = textSharing;
    texts->txtGetCoins = plusCoin;
    // The captions are optional: a caller that passes null gets the same popups and no label
    // pointers.
    if (captions) {
        captions->btnOpenFolder = labelIn(folder, "btnOpenFolder");
        captions->btnOKShare = labelIn(ok, "btnOKShare");
        captions->btnOKShareFail = labelIn(failOk, "btnOKShareFail");
    }

    // The controller's fields can only be set now that both popups exist, so no callback should
    // run before this point.
    sharing->popupShareResult = result;
    sharing->popupShareFail = fail;
    sharing->textSharing = textSharing;
    sharing->plusCoinText = plusCoin;
    sharing->textSavedTo = savedTo;
    sharing->btnOpenFolder = folder;
    return sharing;
}

} // namespace scenes
