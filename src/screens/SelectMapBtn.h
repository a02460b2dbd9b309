#pragma once
// One map on the map board: its number, and by its ranking the look of a
// locked map (with a padlock), of the map to play next, or of a map won
// with its one medal (bronze, silver or gold).
#include <optional>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

class SelectMapBtn : public qm::Component {
public:
    // A button's paint: its face and the lip under it.
    struct Picture {
        qm::Vector4 face, lip;
    };
    // For a won, a locked and the open map; a look not set leaves the
    // button as it was made.
    std::optional<Picture> spriteButtonUnLocked, spriteButtonLocked, spriteButtonCurrent;
    qm::Handle<qm::ui::Image> btnIMG, lipIMG;
    qm::Handle<qm::ui::Label> textLevel;
    int idLevel = 0;
    qm::Handle<qm::GameObject> star1IMG, star2IMG, star3IMG;
    qm::Handle<qm::GameObject> lockIcon;

    void Init(int ranking, int id);
    // Button.
    void SelectMapBtnClick();

private:
    void paint(const Picture& picture);
};
