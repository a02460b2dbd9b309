/*
 * Opens OK and Yes/No boxes and closes them, keeping those still open in one list, oldest first,
 * that both kinds share. Opening goes through makeBox, which asks the registered look for the
 * objects or falls back to plainBox, then appends the root; the create functions bind the buttons
 * and fill in the texts. Closing takes the root out of the list before Destroy, so neither the
 * count nor the Back key meets it again.
 */
#include "screens/PopupAlert.h"

#include <algorithm>
#include <vector>

#include "camera/ScreenScalerSafeArea.h"
#include "platform/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "sound/SoundManager.h"
#include "text/TxtTrans.h"

using namespace qm;
using namespace qm::ui;

namespace {

// A function-local static is built on first use, so setLook works even when called during another
// file's static initialisation.
PopupAlert::Look& look() {
    static PopupAlert::Look l;
    return l;
}

// The boxes open now, oldest first.
std::vector<Handle<GameObject>>& openBoxes() {
    static std::vector<Handle<GameObject>> boxes;
    return boxes;
}

// Takes the box out, and with it any entry whose object has gone without passing through a close.
void forget(GameObject* box) {
    auto& boxes = openBoxes();
    std::erase_if(boxes, [box](const Handle<GameObject>& h) { return !h || h.get() == box; });
}

void fill(Handle<Label>& title, Handle<Label>& content, const std::string& t, const std::string& c) {
    if (title) {
        title->text = t;
        title->font = TxtTrans::font;
    }
    if (content) {
        content->text = c;
        content->font = TxtTrans::font;
        content->lineSpacing = TxtTrans::lineSpacing;
    }
}

// Where every box goes: the safe-area panel of the loaded scene's canvas.
GameObject* canvasOfScene() {
    if (auto& ins = ScreenScalerSafeArea::ins) {
        // The scaler's own object stands in when no safe-area panel is wired. Without a scaler the
        // result is null, and makeBox logs a warning and carries on.
        if (ins->panelSafeAreaRTrans) return ins->panelSafeAreaRTrans->gameObject();
        return ins->gameObject();
    }
    return nullptr;
}

// A box with no look of the scenes': two labels and its buttons, enough to
// read and press.
GameObject* plainBox(GameObject* canvas, PopupAlert::Kind kind) {
    GameObject* root = createUIObject(kind == PopupAlert::Kind::OK ? "PopupOK" : "PopupYesNo", canvas);
    root->GetComponent<RectTransform>()->fillParent();
    root->AddComponent<Image>()->color = {0, 0, 0, 0.6f};
    auto label = [&](const char* name) {
        GameObject* o = createUIObject(name, root);
        return Handle<Label>(o->AddComponent<Label>());
    };
    auto button = [&](const char* name) {
        GameObject* o = createUIObject(name, root);
        o->AddComponent<Image>();
        return Handle<Button>(o->AddComponent<Button>());
    };
    if (kind == PopupAlert::Kind::OK) {
        auto* box = root->AddComponent<PopupOkScript>();
        box->lb_title = label("lb_title");
        box->lb_content = label("lb_content");
        box->btnOK = button("BtnOK");
    } else {
        // btnClose stays empty here, so createPopUpYesNo skips its binding; closeTopmost can still
        // close the box without a callback.
        auto* box = root->AddComponent<PopupYesNo>();
        box->lb_title = label("lb_title");
        box->lb_content = label("lb_content");
        box->btnYes = button("BtnYes");
        box->btnNo = button("BtnNo");
    }
    return root;
}

GameObject* makeBox(PopupAlert::Kind kind) {
    GameObject* canvas = canvasOfScene();
    if (!canvas) Log::warning("PopupAlert: no screen canvas in this scene; the box stands alone");
    // An unset look and a look that returns null both end in plainBox. The canvas passed to the
    // look may be null.
    GameObject* root = look() ? look()(canvas, kind) : nullptr;
    if (!root) root = plainBox(canvas, kind);
    openBoxes().push_back(root);
    return root;
}

} // namespace

void PopupOkScript::updateStatus(const std::string& title, const std::string& content) {
    fill(lb_title, lb_content, title, content);
}

void PopupOkScript::close() {
    SoundManager::playButtonCommon();
    forget(gameObject());
    Destroy(gameObject());
}

void PopupYesNo::updateStatus(const std::string& title, const std::string& content) {
    fill(lb_title, lb_content, title, content);
}

void PopupYesNo::onClickBtnYes() {
    SoundManager::playButtonCommon();
    // The callback runs while this box is still listed. A box it opens is appended behind this
    // one, and refClose then removes only this one.
    if (onClickYes) onClickYes();
    refClose();
}

void PopupYesNo::onClickBtnNo() {
    SoundManager::playButtonCommon();
    if (onClickNo) onClickNo();
    refClose();
}

void PopupYesNo::close() {
    SoundManager::playButtonCommon();
    refClose();
}

// Closes without a sound, because its callers have already played the click; going through close()
// from Yes or No would play it twice.
void PopupYesNo::refClose() {
    forget(gameObject());
    Destroy(gameObject());
}

namespace PopupAlert {

void setLook(Look l) { look() = std::move(l); }

PopupOkScript* createPopUpOK(const std::string& title, const std::string& message, Transform*) {
    GameObject* root = makeBox(Kind::OK);
    auto* box = root->GetComponent<PopupOkScript>();
    // When the look left the component out, the one added here has empty handles, which fill and
    // the binding below skip.
    if (!box) box = root->AddComponent<PopupOkScript>();
    root->SetActive(true);
    // The listener holds a handle, so a press that arrives after the box is destroyed does
    // nothing.
    if (box->btnOK) box->btnOK->onClick.AddListener([h = Handle<PopupOkScript>(box)] {
        if (h) h->close();
    });
    box->updateStatus(title, message);
    return box;
}

PopupYesNo* createPopUpYesNo(const std::string& title, const std::string& message, Transform*) {
    GameObject* root = makeBox(Kind::YesNo);
    auto* box = root->GetComponent<PopupYesNo>();
    if (!box) box = root->AddComponent<PopupYesNo>();
    root->SetActive(true);
    root->transform()->setLocalScale({1, 1, 1});
    Handle<PopupYesNo> h(box);
    if (box->btnYes) box->btnYes->onClick.AddListener([h] {
        if (h) h->onClickBtnYes();
    });
    if (box->btnNo) box->btnNo->onClick.AddListener([h] {
        if (h) h->onClickBtnNo();
    });
    if (box->btnClose) box->btnClose->onClick.AddListener([h] {
        if (h) h->close();
    });
    box->updateStatus(title, message);
    return box;
}

bool closeTopmost() {
    auto& boxes = openBoxes();
    // Dead entries go first, so that back() below is a living box.
    std::erase_if(boxes, [](const Handle<GameObject>& h) { return !h; });
    if (boxes.empty()) return false;
    GameObject* top = boxes.back().get();
    if (auto* ok = top->GetComponent<PopupOkScript>()) ok->close();
    else if (auto* yn = top->GetComponent<PopupYesNo>()) yn->close();
    else {
        forget(top);
        Destroy(top);
    }
    return true;
}

int openCount() {
    auto& boxes = openBoxes();
    std::erase_if(boxes, [](const Handle<GameObject>& h) { return !h; });
    return static_cast<int>(boxes.size());
}

} // namespace PopupAlert
