/*
 * Fits the panel once at Start and again when Update finds that the screen size or safe area
 * differs from applied_. resolutionScaler stands apart from this and touches just the canvas on
 * this object.
 */
#include "camera/ScreenScalerSafeArea.h"

#include <string>

#include "core/GS.h"
#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/ui/Canvas.h"

using namespace qm;

namespace {
void reportIfDebug(const std::string& what, const std::string& why) {
    if (GS::isDebug) Log::error(what + why);
}
} // namespace

ScreenScalerSafeArea::Applied ScreenScalerSafeArea::current() {
    const SafeArea s = Application::safeArea();
    return {Application::screenWidth(), Application::screenHeight(), s.x, s.y, s.width, s.height};
}

void ScreenScalerSafeArea::Start() { ApplySafeArea_FollowCanvas(); }

void ScreenScalerSafeArea::Update() {
    if (!(current() == applied_)) ApplySafeArea_FollowCanvas();
}

void ScreenScalerSafeArea::ApplySafeArea_FollowCanvas() {
    // Stored before the checks, so a setup that can't be fitted is reported once per screen change
    // and not every frame.
    applied_ = current();
    const std::string what = "Error ApplySafeArea_FollowCanvas: ";
    if (!CanvasRTrans || !panelSafeAreaRTrans) {
        reportIfDebug(what, "the canvas or the safe-area panel is not set");
        return;
    }
    const float W = static_cast<float>(applied_.width), H = static_cast<float>(applied_.height);
    if (!(W > 0) || !(H > 0)) {
        reportIfDebug(what, "the screen has no size");
        return;
    }
    const SafeArea S = Application::safeArea();
    const ui::Rect C = CanvasRTrans->rect();
    // Canvas units per screen pixel. Screen 540x960 on a 1080x1920 canvas gives 2 and 2; a safe
    // area with y 20 and height 900 then makes sizeDelta.y -(1920 - 1800) = -120 and
    // anchoredPosition.y -(960 - (900 + 40)) = -20.
    const float kx = C.width / W, ky = C.height / H;

    ui::RectTransform* panel = panelSafeAreaRTrans.get();
    panel->setAnchors({0, 0}, {1, 1});
    panel->pivot = {0.5f, 0.5f};
    panel->sizeDelta = {-(C.width - S.width * kx), -(C.height - S.height * ky)};
    panel->anchoredPosition = {S.width * kx / 2 + S.x * kx - C.width / 2,
                               -(C.height / 2 - (S.height * ky / 2 + S.y * ky))};
}

void ScreenScalerSafeArea::resolutionScaler() {
    ui::Canvas* canvas = GetComponent<ui::Canvas>();
    if (!canvas) {
        reportIfDebug("Error resolutionScaler: ", "no canvas on " + name());
        return;
    }
    const float w = static_cast<float>(Application::screenWidth());
    const float h = static_cast<float>(Application::screenHeight());
    // The extra pixel absorbs rounding: at height 1920 the width must exceed 1081. Narrower
    // screens keep the match value they had.
    if (w > h * 9 / 16 + 1) canvas->matchWidthOrHeight = 1;
}
