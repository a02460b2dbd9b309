#pragma once
// The root of a piece of interface. A canvas fills the screen; its size in
// canvas units comes from the screen size and its scaler, so a layout made
// for the reference resolution fits every phone:
//
//   ScaleWithScreenSize  scale = 2 ^ lerp(log2(screenW / refW),
//                                         log2(screenH / refH), match)
//                        match 0 keeps the reference width, 1 the height,
//                        0.5 splits the difference on screens wider or
//                        taller than the reference.
//   ConstantPixelSize    scale = constantScaleFactor, whatever the screen.
//
// Canvases draw and take touches in sortOrder: a higher one lies on top.
// Canvases with equal sortOrder stack in creation order.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/ui/Rect.h"

namespace qm::ui {

class RectTransform;

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

// The scaler's rule on its own (screen and reference sizes in pixels).
float canvasScaleFactor(Vector2 screen, Vector2 referenceResolution, float matchWidthOrHeight);

class Canvas : public Component {
public:
    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1280, 720};
    float matchWidthOrHeight = 0.5f;  // 0 width .. 1 height
    float constantScaleFactor = 1;
    int sortOrder = 0;

    void Awake() override;

    RectTransform* rectTransform() const;
    // Screen pixels per canvas unit, for the current screen size.
    float scaleFactor() const;
    // The canvas in canvas units (the screen divided by scaleFactor).
    Vector2 size() const;
    // Application::safeArea() in canvas units, from the canvas's bottom-left.
    Rect safeArea() const;
    // A canvas whose object has no interface element above it. Nested
    // canvases just draw as part of their parent's tree.
    bool isRootCanvas() const;

    // Every live root canvas, bottom first (draw order).
    static std::vector<Canvas*> rootCanvases();
};

// Makes a subtree fade or go dead as one: alpha multiplies
// everything below; interactable false switches off the buttons, toggles and
// dropdowns below; blocksRaycasts false lets touches fall through it.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// Clips this element's children (and their touches) to its rect, for
// scroll views and masks.
class RectMask : public Component {};

// Keeps its element's anchors on the screen's safe area (notches, rounded
// corners, the home bar); put the HUD's content under it.
class SafeAreaFitter : public Component {
public:
    void Awake() override { apply(); }
    void Update() override { apply(); }
    void apply();
};

// A new root canvas object, and an EventSystem if the scene has none yet.
GameObject* createCanvas(std::string name = "Canvas", int sortOrder = 0);

} // namespace qm::ui
