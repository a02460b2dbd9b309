/*
 * Supplies PopupAlert with the function that builds its message boxes. buildBox makes the popup,
 * the title band, the message area and the buttons, then adds the component that fits the kind and
 * fills its fields. Title and message start empty and the buttons have no action yet; whoever
 * opens the box sets them through those fields.
 */
#include "scenes/PopupLook.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "scenes/KitWidgets.h"
#include "scenes/SceneKit.h"
#include "screens/PopupAlert.h"
#include "text/TxtTrans.h"

using namespace qm;
using namespace qm::ui;

namespace {

namespace colour = scenes::kit::colour;
namespace kit = scenes::kit;

// Wide enough for the longest messages of the three languages at three lines.
constexpr Vector2 kBoxSize{640, 380};
constexpr Vector2 kButtonSize{220, 78};

// `field` names the caption's label object. The empty callback means makeButton adds no listener.
// The pivot's y of 0 makes `offset.y` the gap under the button.
Handle<Button> buttonOn(GameObject* face, const char* name, const char* field, const std::string& caption,
                        Vector2 anchor, Vector2 offset, const kit::ButtonLook& look) {
    GameObject* b = kit::makeButton(face, name, field, "<b>" + kit::trimmed(caption) + "</b>", kButtonSize, look, {});
    kit::place(b, anchor, {anchor.x, 0}, offset, kButtonSize);
    return b->GetComponent<Button>();
}

// Returns null without a canvas. A kind other than OK gets the two-button box.
GameObject* buildBox(GameObject* canvas, PopupAlert::Kind kind) {
    if (!canvas) return nullptr;
    const bool ok = kind == PopupAlert::Kind::OK;
    GameObject* face = kit::makePopup(canvas, ok ? "PopupOK" : "PopupYesNo", kBoxSize);
    GameObject* root = face->parentObject()->parentObject();

    // The title on a wooden band across the top of the plaque.
    GameObject* band = kit::makePlaque(face, "TitleBand", colour::wood, colour::woodDark, 20, 0, 5);
    kit::place(band->parentObject(), {0.5f, 1}, {0.5f, 0.5f}, {0, -8}, {kBoxSize.x * 0.62f, 70});
    Label* title = kit::addShadowedLabel(band, "lb_title", "", 34, colour::cream);

    GameObject* text = createUIObject("Message", face);
    auto* rt = text->GetComponent<RectTransform>();
    rt->fillParent();
    // Room for the buttons: they stand from 24 to 102 above the bottom edge, and the message
    // starts at 78 + 34 = 112.
    rt->setOffsetMin({36, kButtonSize.y + 34});
    // The title band hangs 43 into the face, so 52 keeps the message 9 clear of it.
    rt->setOffsetMax({-36, -52});
    Label* content = kit::addLabel(text, "lb_content", "", 28, colour::ink);

    if (ok) {
        auto* box = root->AddComponent<PopupOkScript>();
        box->lb_title = title;
        box->lb_content = content;
        box->btnOK = buttonOn(face, "BtnOK", "b03_OK", TxtTrans::b03_OK, {0.5f, 0}, {0, 24},
                              kit::lookOf(colour::leaf, colour::leafDark, 32));
    } else {
        auto* box = root->AddComponent<PopupYesNo>();
        box->lb_title = title;
        box->lb_content = content;
        // Offsets of -130 and 130 with 220 wide buttons leave a gap of 40 in the middle.
        box->btnNo = buttonOn(face, "BtnNo", "b06_Cancel", TxtTrans::b06_Cancel, {0.5f, 0}, {-130, 24},
                              kit::lookOf(colour::wood, colour::woodDark, 32));
        box->btnYes = buttonOn(face, "BtnYes", "b03_OK", TxtTrans::b03_OK, {0.5f, 0}, {130, 24},
                               kit::lookOf(colour::leaf, colour::leafDark, 32));
    }
    // Boxes open on top of whatever the screen shows, later ones above earlier ones.
    root->transform()->SetAsLastSibling();
    return root;
}

} // namespace

void registerPopupLook() { PopupAlert::setLook(buildBox); }
