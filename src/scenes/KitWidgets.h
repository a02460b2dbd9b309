#pragma once
// The scene kit's building blocks for whole screens: lines of elements,
// icons drawn from flat rounded shapes, round picture buttons with number
// badges, icon-and-number counters, and the popup frame (veil and plaque)
// every message box and panel of the game sits in.
#include <functional>
#include <initializer_list>
#include <string>

#include "platform/GameObject.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/ui/Label.h"
#include "scenes/SceneKit.h"

namespace scenes::kit {

// Places elements one after another along a line from a start point of
// their parent: across (dir +1 to the right, -1 to the left) or down.
class Line {
public:
    enum class Axis { Across, Down };
    Line(qm::Vector2 anchor, qm::Vector2 start, Axis axis, float gap, float dir = 1)
        : anchor_(anchor), at_(start), axis_(axis), gap_(gap), dir_(dir) {}
    qm::GameObject* add(qm::GameObject* element, qm::Vector2 size) {
        if (axis_ == Axis::Across) {
            place(element, anchor_, {dir_ > 0 ? 0.0f : 1.0f, anchor_.y}, at_, size);
            at_.x += dir_ * (size.x + gap_);
        } else {
            place(element, anchor_, {anchor_.x, 1}, at_, size);
            at_.y -= size.y + gap_;
        }
        return element;
    }
    // Leaves room before the next element.
    void skip(float space) {
        if (axis_ == Axis::Across) at_.x += dir_ * space;
        else at_.y -= space;
    }

private:
    qm::Vector2 anchor_, at_;
    Axis axis_;
    float gap_, dir_;
};

// A flat shape inside an icon, in fractions of the icon's box (x, y from the
// bottom-left; w, h), rounded by `round` of its smaller side.
struct Bit {
    float x, y, w, h;
    qm::Vector4 colour;
    float round = 0.5f;
};

// An icon drawn from flat rounded shapes, filling its parent.
qm::GameObject* drawIcon(qm::GameObject* parent, const std::string& name, qm::Vector2 size, std::initializer_list<Bit> bits);

// The pictures of the interface, each recognisable by its shape.
qm::GameObject* mushroomIcon(qm::GameObject* parent, qm::Vector2 size, qm::Vector4 cap);
qm::GameObject* mushroomIcon(qm::GameObject* parent, qm::Vector2 size);
qm::GameObject* heartIcon(qm::GameObject* parent, qm::Vector2 size);
qm::GameObject* flagIcon(qm::GameObject* parent, qm::Vector2 size);
qm::GameObject* coinIcon(qm::GameObject* parent, qm::Vector2 size);
// An arrow pointing up: a shaft under a head built of closing steps.
qm::GameObject* upArrowIcon(qm::GameObject* parent, qm::Vector2 size, qm::Vector4 c);

// A button look from its face and lip colours.
ButtonLook lookOf(qm::Vector4 face, qm::Vector4 lip, float fontSize = 30, float corner = 24);

// A round button with a drawn picture and no caption: the lip, the face and
// the Button on the returned object; the picture goes on the face.
struct IconButton {
    qm::GameObject* button = nullptr;
    qm::GameObject* face = nullptr;
};
IconButton makeIconButton(qm::GameObject* parent, const std::string& name, float size, qm::Vector4 face,
                          qm::Vector4 lip, std::function<void()> onClick);

// A small round badge with a number, at a corner of a button.
qm::ui::Label* addBadge(qm::GameObject* button, const std::string& labelName, qm::Vector2 corner, float size,
                        qm::Vector4 fill);

// A button handler that calls `method` on `target` while it still exists.
template <class T>
std::function<void()> call(T* target, void (T::*method)()) {
    return [h = qm::Handle<T>(target), method] {
        if (h) (h.get()->*method)();
    };
}

// An icon and a number on a dark strip; gives the strip, the number's label in `label`.
qm::GameObject* makeCounter(qm::GameObject* parent, const std::string& name, const std::string& labelName,
                            qm::GameObject* (*icon)(qm::GameObject*, qm::Vector2), qm::Vector2 size,
                            qm::Handle<qm::ui::Label>& label);

// A popup filling `safeArea`: a veil that takes every tap and a paper
// plaque of `size` in the middle. The popup starts hidden; gives the
// plaque's face, where the content goes (the popup is its grandparent).
qm::GameObject* makePopup(qm::GameObject* safeArea, const std::string& name, qm::Vector2 size);

// A text box of `width` x `height` placed next on `line`, with its label.
qm::ui::Label* addLine(qm::GameObject* parent, Line& line, const std::string& name, const std::string& text,
                       float fontSize, qm::Vector4 c, float width, float height);

} // namespace scenes::kit
