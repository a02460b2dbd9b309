#pragma once
// One gift on the win screen: its picture and how many ("x1"). A copy of the
// win screen's gift entry finds its own parts by name when it wakes, so a
// copy never points at the entry it was copied from. A gift whose picture is
// not shipped shows the drawn icon of its id instead (the Mother Tree skills'
// icons, slot 0 to 4), so an entry is never blank.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Handle.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

class GiftItem : public qm::Component {
public:
    // Children of the entry, found by name.
    static constexpr const char* kNumGift = "Badge/numGift";
    static constexpr const char* kIcon = "Icon";
    // Drawn stand-ins, one child each: "Drawn0" ... "Drawn4".
    static constexpr const char* kDrawn = "Drawn";

    qm::Handle<qm::ui::Label> numGift;
    qm::Handle<qm::ui::Image> spriteIcon;

    void Awake() override { relink(); }

    // "x" + number on the label, the picture on the icon.
    void setData(int number, const std::string& icon);
    // Which drawn stand-in covers a missing picture: the gift's id.
    void setDrawn(int id);

    // Whether the picture is missing and a drawn stand-in shows instead.
    bool showsDrawn() const;

private:
    void relink();
    std::vector<qm::Handle<qm::GameObject>> drawn_;
};
