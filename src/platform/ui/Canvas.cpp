/*
 * Works out how many pixels a canvas unit takes and gives the screen and its safe area in those
 * units. Both are computed from the current screen at every call, with nothing cached, so a new
 * screen size counts at once. rootCanvases gives the stacking order, and createCanvas sees to it
 * that an EventSystem exists as well.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

namespace qm::ui {

float canvasScaleFactor(Vector2 screen, Vector2 ref, float match) {
    // Written as negated tests so that NaN fails them too and gives scale 1.
    if (!(screen.x > 0) || !(screen.y > 0) || !(ref.x > 0) || !(ref.y > 0)) return 1;
    const float t = std::clamp(match, 0.0f, 1.0f);
    const float logW = std::log2(screen.x / ref.x);
    const float logH = std::log2(screen.y / ref.y);
    // A 2560 x 720 screen against 1280 x 720 has logs 1 and 0: match 0 gives 2, match 1 gives 1,
    // and 0.5 gives about 1.41.
    return std::exp2(logW + (logH - logW) * t);
}

void Canvas::Awake() { GetOrAddComponent<RectTransform>(); }

RectTransform* Canvas::rectTransform() const { return GetComponent<RectTransform>(); }

float Canvas::scaleFactor() const {
    if (scaleMode == ScaleMode::ConstantPixelSize) return constantScaleFactor > 0 ? constantScaleFactor : 1;
    const Vector2 screen(static_cast<float>(Application::screenWidth()),
                         static_cast<float>(Application::screenHeight()));
    return canvasScaleFactor(screen, referenceResolution, matchWidthOrHeight);
}

Vector2 Canvas::size() const {
    const Vector2 screen(static_cast<float>(Application::screenWidth()),
                         static_cast<float>(Application::screenHeight()));
    return screen / scaleFactor();
}

Rect Canvas::safeArea() const {
    const SafeArea a = Application::safeArea();
    return Rect{a.x, a.y, a.width, a.height}.scaled(1.0f / scaleFactor());
}

bool Canvas::isRootCanvas() const {
    const RectTransform* rt = rectTransform();
    return rt && !rt->parentRect();
}

std::vector<Canvas*> Canvas::rootCanvases() {
    std::vector<Canvas*> found;
    for (Canvas* c : FindObjectsOfType<Canvas>())
        if (c->isRootCanvas()) found.push_back(c);
    // Stable, so equal orders keep the sequence FindObjectsOfType gave.
    std::stable_sort(found.begin(), found.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return found;
}

void SafeAreaFitter::apply() {
    auto* rt = GetOrAddComponent<RectTransform>();
    const float w = static_cast<float>(Application::screenWidth());
    const float h = static_cast<float>(Application::screenHeight());
    // Without a screen size there is nothing to divide by, so the old anchors stay.
    if (!(w > 0) || !(h > 0)) return;
    const SafeArea a = Application::safeArea();
    // Anchors are fractions of the screen: an area from 100 to 1000 on a 1000 pixel side gives 0.1
    // to 1.
    rt->setAnchors({a.x / w, a.y / h}, {(a.x + a.width) / w, (a.y + a.height) / h});
    rt->sizeDelta = {0, 0};
    rt->anchoredPosition = {0, 0};
}

GameObject* createCanvas(std::string name, int sortOrder) {
    GameObject* o = GameObject::Create(std::move(name));
    o->AddComponent<Canvas>()->sortOrder = sortOrder;
    if (!FindObjectOfType<EventSystem>()) GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    return o;
}

} // namespace qm::ui
