#pragma once
// Everything the interface wants on screen this frame, flattened and in
// order. The canvases do all the thinking (anchors, scaling, colours, tints,
// group alpha, text wrapping and alignment, fill cropping, clipping); the
// renderer only rasterises what is here:
//
//     UIDrawList list;
//     ui::buildDrawList(list);           // once a frame, after the ticks (render hook)
//     for (const UIDrawCommand& c : list.commands)
//         std::visit(overloaded{[&](const UIQuad& q) { ... },
//                               [&](const UITextRun& t) { ... }}, c);
//
// Drawing rules for the renderer:
//   - Draw the commands in order with ordinary "over" blending; later ones
//     cover earlier ones. Canvases with a lower sortOrder come first; inside
//     a canvas, a parent comes before its children and earlier siblings
//     before later ones.
//   - Coordinates are screen pixels, origin at the BOTTOM-LEFT of the window,
//     y going UP (flip to y-down for GL viewports / SDL surfaces as needed).
//     Rects give x, y (bottom-left corner), width, height.
//   - Colours are straight (not premultiplied) RGBA in 0..1; alpha already
//     includes every CanvasGroup above the element.
//   - Every command has a clip rect (pixels, same space): set the scissor to
//     it. When nothing clips the element it is the whole screen. Commands
//     that would be clipped away entirely are left out of the list.
#include <string>
#include <variant>
#include <vector>

#include "platform/Math.h"
#include "platform/ui/Rect.h"

namespace qm::ui {

// What part of a quad is shown, for radial fills (cooldown sweeps). Linear
// fills never show up here: the canvas already cropped rect and uv.
enum class QuadFill {
    None,      // draw the whole quad
    Radial360  // show `fillAmount` of a full turn, starting straight up
};

struct UIQuad {
    Rect rect;                  // pixels
    Vector4 color{1, 1, 1, 1};  // multiplies the sprite (or is the colour when there is none)
    // Picture resource path (as for Resources, e.g. "ui/button"); empty draws
    // a flat colour.
    std::string sprite;
    // The part of the sprite to map onto `rect`, in 0..1 of the sprite with
    // (0, 0) its bottom-left. The whole sprite unless a linear fill cropped it.
    Rect uv{0, 0, 1, 1};
    // Pixels. With no sprite: round the corners by this radius. With a sliced
    // sprite: the width on screen of the sprite's border. Never more than
    // half the rect's shorter side.
    float cornerRadius = 0;
    // Nine-slice the sprite: its outer `sliceBorder` sprite pixels on each
    // side are the corners and edges, drawn cornerRadius pixels wide; the
    // middle stretches. False stretches the whole sprite over the rect.
    bool sliced = false;
    float sliceBorder = 0;
    QuadFill fill = QuadFill::None;
    float fillAmount = 1;       // 0..1 of the turn, with fill == Radial360
    bool fillClockwise = true;  // the sweep's direction, seen on screen
    Rect clip;                  // pixels; scissor to this
};

// Horizontal and vertical placement of text inside its rect, nine ways.
enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};

// One piece of one laid-out line of text: the canvas has already wrapped,
// aligned and split the text at colour changes and tabs, measuring with the
// same TextMeasurer the backend installed, so the renderer draws each run
// as one string at its box without any layout of its own.
struct UITextRun {
    std::string text;           // UTF-8, no line breaks, tabs or tags
    // Where the run's line box sits, in pixels: x is the left edge of the
    // first glyph cell, y the bottom of the line box, height the font's line
    // height (ascent + descent). Render the string with its top-left at
    // (box.x, box.yMax()); the baseline is the font's ascent below that.
    Rect box;
    std::string font;           // font key, e.g. "Default" or a language key
    float pixelSize = 0;        // font size in pixels (already scaled to the screen)
    Vector4 color{1, 1, 1, 1};
    bool bold = false;
    bool italic = false;
    TextAnchor alignment = TextAnchor::UpperLeft;  // the label's (already applied)
    int line = 0;               // line index inside its label (0 = first)
    Rect clip;                  // pixels; scissor to this
};

using UIDrawCommand = std::variant<UIQuad, UITextRun>;

struct UIDrawList {
    int screenWidth = 0;        // the screen the list was built for
    int screenHeight = 0;
    std::vector<UIDrawCommand> commands;

    void clear() { commands.clear(); }
};

// Fills `out` (cleared first) from every active root canvas, back to front.
void buildDrawList(UIDrawList& out);
UIDrawList buildDrawList();

} // namespace qm::ui
