#pragma once
// The two message boxes every screen uses: an OK box with a title and a
// message, and a Yes/No box that also calls back the code that opened it.
// Boxes are made on demand under the screen canvas of the loaded scene and
// destroyed when one of their buttons is pressed; several may be open at
// once, each on top of the one before.
//
// How a box looks is the scenes' business: they register a look
// (PopupAlert::setLook) that builds the box's objects and wires its labels
// and buttons. Without one (a test that loads no scene kit) a plain box is
// made so callers still get a working box.
#include <functional>
#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Handle.h"
#include "platform/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

// The OK box ("Shop/PopupOK").
class PopupOkScript : public qm::Component {
public:
    qm::Handle<qm::ui::Label> lb_title, lb_content;
    qm::Handle<qm::ui::Button> btnOK;

    // Puts the texts on the labels in the current language's font, with its
    // line spacing on the message.
    void updateStatus(const std::string& title, const std::string& content);
    // The click, then the box goes. Bound to the OK button.
    void close();
};

// The Yes/No box ("Shop/PopupYesNo").
class PopupYesNo : public qm::Component {
public:
    using ClickYes = std::function<void()>;
    using ClickNo = std::function<void()>;

    qm::Handle<qm::ui::Label> lb_title, lb_content;
    qm::Handle<qm::ui::Button> btnYes, btnNo, btnClose;
    // Either may be empty.
    ClickYes onClickYes;
    ClickNo onClickNo;

    void updateStatus(const std::string& title, const std::string& content);
    // The click, the callback when set, then the box goes. A callback that
    // opens another box gets a new box of its own.
    void onClickBtnYes();
    void onClickBtnNo();
    // The click, and the box goes without a callback.
    void close();
    void refClose();
};

namespace PopupAlert {

// The objects of a box, made by the registered look under `canvas`: the root
// (destroyed on close) must carry the box's component, with its labels and
// buttons wired; the buttons' clicks are bound by PopupAlert.
enum class Kind { OK, YesNo };
using Look = std::function<qm::GameObject*(qm::GameObject* canvas, Kind kind)>;
void setLook(Look look);

// Opens an OK box under the safe-area canvas of the loaded scene (the
// `parent` is accepted for the callers' sake and not used) and fills it.
PopupOkScript* createPopUpOK(const std::string& title, const std::string& message, qm::Transform* parent = nullptr);
// The same for a Yes/No box; the caller sets onClickYes / onClickNo on it.
PopupYesNo* createPopUpYesNo(const std::string& title, const std::string& message, qm::Transform* parent = nullptr);

// The box on top (the last opened that still exists), for the Back key:
// closes it without a callback, as its close button would. False when none is open.
bool closeTopmost();
// How many boxes are open now.
int openCount();

} // namespace PopupAlert
