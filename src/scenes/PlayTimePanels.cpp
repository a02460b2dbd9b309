/*
 * Builds the widget trees of the two play-time panels and wires them to their components,
 * SetPlayingTime and EndPlaytime. Each builder makes the popup, adds the component to the popup's
 * root, fills the face from top to bottom and stores the widgets the component works with in its
 * fields. Taps go the other way: a button's callback calls a press method on the component. The
 * small helpers share one coordinate habit: offsets from the face's top centre for the rows, from
 * its bottom edge for the buttons.
 */
#include "scenes/PlayTimePanels.h"

#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"
#include "scenes/KitWidgets.h"
#include "scenes/SceneKit.h"
#include "screens/EndPlaytime.h"
#include "screens/SetPlayingTime.h"
#include "text/TxtTrans.h"

using namespace qm;
using namespace qm::ui;

namespace {

namespace colour = scenes::kit::colour;
namespace kit = scenes::kit;

// A text box `size` big at `at` (from the face's top centre), with its label.
Label* text(GameObject* face, const std::string& name, const std::string& value, Vector2 at, Vector2 size,
            float fontSize, Vector4 c = colour::ink, TextAnchor align = TextAnchor::MiddleCenter) {
    // The pivot is the box's top centre, so `at.y` is its upper edge, and more negative values lie
    // lower. The label gets an object of its own inside the box, which it fills.
    GameObject* box = createUIObject(name + "Box", face);
    kit::place(box, {0.5f, 1}, {0.5f, 1}, at, size);
    return kit::addLabel(box, name, value, fontSize, c, align);
}

// A wooden choice list with the given options.
Dropdown* choice(GameObject* face, const std::string& name, std::vector<std::string> options, Vector2 at) {
    // `options` must hold at least one entry, because the first one becomes the caption.
    GameObject* o = createUIObject(name, face);
    kit::place(o, {0.5f, 1}, {0.5f, 1}, at, {120, 56});
    kit::addPanel(o, colour::cream, 14);
    auto* d = o->AddComponent<Dropdown>();
    GameObject* caption = createUIObject("Caption", o);
    caption->GetComponent<RectTransform>()->fillParent();
    d->captionText = kit::addLabel(caption, "Label", options.front(), 28, colour::ink);
    // Moved only after the caption has read its first entry.
    d->options = std::move(options);
    d->listColor = colour::paper;
    d->selectedItemColor = kit::rgb("#e8d3a4");
    return d;
}

// The options as text, counting up from `from`: numbers(10, 5, 5) gives 10, 15, 20, 25, 30. A
// count of zero gives an empty list, which choice() can't take.
std::vector<std::string> numbers(int from, int step, int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back(std::to_string(from + i * step));
    return out;
}

GameObject* button(GameObject* face, const char* name, const std::string& caption, Vector2 anchor, Vector2 at,
                   Vector2 size, const kit::ButtonLook& look, std::function<void()> onClick) {
    GameObject* b = kit::makeButton(face, name, "Caption", caption, size, look, std::move(onClick));
    // The pivot follows the anchor sideways but stays at the bottom, so `at.y` is the gap under
    // the button.
    kit::place(b, anchor, {anchor.x, 0}, at, size);
    return b;
}

// The caption sits on the button's face, one level below the button, so the children are searched
// first and the button itself after them. Null when neither has one. The label found is the upper
// one; its shadow copies the text by itself.
Label* captionOf(GameObject* button) {
    for (Transform* t : button->transform()->children())
        if (Transform* l = t->Find("Caption")) return l->gameObject()->GetComponent<Label>();
    if (Transform* l = button->transform()->Find("Caption")) return l->gameObject()->GetComponent<Label>();
    return nullptr;
}

GameObject* titleBand(GameObject* face, const std::string& title, float width) {
    GameObject* band = kit::makePlaque(face, "TitleBand", colour::wood, colour::woodDark, 20, 0, 5);
    // makePlaque returns the inner face, so it is the parent that gets placed. With its centre 8
    // below the top edge and a height of 70, the band stands 27 above the edge and reaches 43
    // below it.
    kit::place(band->parentObject(), {0.5f, 1}, {0.5f, 0.5f}, {0, -8}, {width, 70});
    kit::addShadowedLabel(band, "Title", title, 34, colour::cream);
    return band;
}

} // namespace

GameObject* buildSetPlaytimePanel(GameObject* safeArea) {
    const Vector2 size{780, 600};
    GameObject* face = kit::makePopup(safeArea, "SetPlaytimePlanel", size);
    // The component goes on the popup's root, two levels above the face, and its `panel` is that
    // same object.
    GameObject* root = face->parentObject()->parentObject();
    auto* panel = root->AddComponent<SetPlayingTime>();
    panel->panel = root;
    titleBand(face, TxtTrans::t04_playTimeTitle, 460);

    text(face, "t05_ThisFunction", TxtTrans::t05_ThisFunction, {0, -58}, {720, 50}, 26);
    // Play: [h] hours [m] mins
    text(face, "t06_PlaytimeDot", TxtTrans::t06_PlaytimeDot, {-250, -118}, {200, 56}, 28, colour::ink, TextAnchor::MiddleRight);
    // The row's boxes follow one another without overlap: the label ends at x -150, this list
    // spans -140 to -20, its unit -20 to 80, and the minutes list starts at 100. The freeze row
    // below reuses the first three columns.
    panel->dropdownPlayTimeHour = choice(face, "dropdownPlayTimeHour", numbers(0, 1, 3), {-80, -118});
    text(face, "t07_hour", TxtTrans::t07_hour, {30, -118}, {100, 56}, 26, colour::ink, TextAnchor::MiddleLeft);
    // 0 to 50 in steps of ten. With the hours list's 0 to 2, the choices run from nothing to 2
    // hours 50 minutes.
    panel->dropdownPlayTimeMin = choice(face, "dropdownPlayTimeMin", numbers(0, 10, 6), {160, -118});
    text(face, "t08_minPlay", TxtTrans::t08_min, {270, -118}, {100, 56}, 26, colour::ink, TextAnchor::MiddleLeft);
    text(face, "t09_gameOnlyCheck", TxtTrans::t09_gameOnlyCheck, {0, -180}, {720, 44}, 22, colour::woodDark);
    // Freeze: [f] mins
    text(face, "t10_freezeTime", TxtTrans::t10_freezeTime, {-250, -236}, {200, 56}, 28, colour::ink, TextAnchor::MiddleRight);
    panel->dropdownFreezeTimeMin = choice(face, "dropdownFreezeTimeMin", numbers(10, 5, 5), {-80, -236});
    text(face, "t08_minFreeze", TxtTrans::t08_min, {30, -236}, {100, 56}, 26, colour::ink, TextAnchor::MiddleLeft);
    text(face, "t11_AfterPlaytime", TxtTrans::t11_AfterPlaytime, {0, -298}, {720, 44}, 22, colour::woodDark);

    // Don't ask again: a box with a tick.
    GameObject* toggle = createUIObject("toggleDontAskAgain", face);
    kit::place(toggle, {0.5f, 1}, {0.5f, 1}, {-190, -344}, {52, 52});
    kit::addPanel(toggle, colour::cream, 10);
    GameObject* tick = createUIObject("Tick", toggle);
    tick->GetComponent<RectTransform>()->fillParent(10);
    Image* tickImage = kit::addPanel(tick, colour::leafDark, 6);
    // The tick covers part of the box that carries the Toggle; it must not catch the taps meant
    // for the box.
    tickImage->raycastTarget = false;
    auto* t = toggle->AddComponent<Toggle>();
    t->graphic = tickImage;
    panel->toggleDontAskAgain = t;
    text(face, "t14_DontAskAgain", TxtTrans::t14_DontAskAgain, {80, -344}, {460, 52}, 26, colour::ink, TextAnchor::MiddleLeft);

    // The callbacks hold a handle, not the bare pointer, and test it before each call, since a
    // button could outlive the panel's component.
    Handle<SetPlayingTime> h(panel);
    GameObject* set = button(face, "BtnSet", kit::trimmed(TxtTrans::t13_SetAndPlay), {0.5f, 0}, {150, 26}, {270, 78},
                             kit::lookOf(colour::leaf, colour::leafDark, 28), [h] {
                                 if (h) h->press_SetTime();
                             });
    GameObject* ignore = button(face, "BtnIgnore", kit::trimmed(TxtTrans::t12_IgnoreAndPlay), {0.5f, 0}, {-150, 26},
                                {270, 78}, kit::lookOf(colour::wood, colour::woodDark, 28), [h] {
                                    if (h) h->press_Ignore();
                                });
    // The component keeps the two captions, so it can change their text later without searching
    // the tree.
    panel->textBtnSet = captionOf(set);
    panel->textBtnIgnore = captionOf(ignore);
    GameObject* close = kit::makeIconButton(face, "BtnClose", 64, colour::berry, colour::berryDark, [h] {
                            if (h) h->press_closeBtn();
                        }).button;
    // Centred 10 in from the face's top right corner, so the 64 wide button sticks out 22 past
    // both edges.
    kit::place(close, {1, 1}, {0.5f, 0.5f}, {-10, -10}, {64, 64});
    GameObject* cross = createUIObject("Cross", close);
    cross->GetComponent<RectTransform>()->fillParent();
    // The letter fills the button and would otherwise take its taps.
    kit::addLabel(cross, "X", "<b>X</b>", 34, colour::cream)->raycastTarget = false;
    return root;
}

GameObject* buildEndPlaytimePanel(GameObject* safeArea) {
    const Vector2 size{680, 420};
    GameObject* face = kit::makePopup(safeArea, "EndPlaytimePlanel", size);
    GameObject* root = face->parentObject()->parentObject();
    auto* panel = root->AddComponent<EndPlaytime>();
    panel->panel = root;
    titleBand(face, TxtTrans::t02_endTimeTitle, 420);
    // Starts empty: the text has to be set through the component's field before the panel is of
    // use.
    panel->textPlaytimeEnd = text(face, "textPlaytimeEnd", "", {0, -70}, {620, 80}, 28);
    panel->textDoneYouCanPlay = text(face, "textDoneYouCanPlay", TxtTrans::t03_endMessage, {0, -150}, {620, 50}, 28);
    // Only a starting text in the shape of a clock; this builder never counts it down.
    panel->textTimeCountDown = text(face, "textTimeCountDown", "00:00:00", {0, -206}, {400, 70}, 52, colour::berryDark);
    Handle<EndPlaytime> h(panel);
    button(face, "BtnOK", kit::trimmed(TxtTrans::b03_OK), {0.5f, 0}, {0, 26}, {220, 78},
           kit::lookOf(colour::leaf, colour::leafDark, 32), [h] {
               if (h) h->press_OK();
           });
    return root;
}
