#pragma once
// One defender kind in the defender table: its portrait, name and price, a
// buy button while it is not owned and a marker while it is chosen for the
// map. Tapping it chooses, un-chooses or offers to buy it.
#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Handle.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

class ItemHero : public qm::Component {
public:
    int idHero = 0;
    qm::Handle<qm::GameObject> btn_use, btn_buy;
    bool isBought = false, isUse = false;
    qm::Handle<qm::ui::Label> lb_name, lb_price;
    qm::Handle<qm::ui::Image> img;

    // The price of a defender kind in coins.
    static int returnCoinByIdHero(int id);

    void SetInfo(int id, bool isUse, bool isBought);
    void UpdateShow();

    // Buttons: the item (and its name), the information button.
    void ClickMe();
    void NameClick() { ClickMe(); }
    void PressInfo();

    void useHero();
    void OwnNewHero();
    // The purchase is confirmed: buys the kind when the coins cover it.
    void OkBuyClick();
    void updateStatusHeroRemoved();
};
