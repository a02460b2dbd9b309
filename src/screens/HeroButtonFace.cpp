/*
 * Gives a defender button a coloured plate with an initial when its picture can't be found. relink
 * finds the parts by path, and LateUpdate compares the sprite and the object's name with the last
 * ones checked, looking the picture up again only on a change. The defender's id comes out of the
 * object's name through heroIdOf and picks both the initial and the plate's colour.
 */
#include "screens/HeroButtonFace.h"

#include "battle/HeroButton.h"
#include "core/GS.h"
#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/Transform.h"
#include "platform/ui/Button.h"

using namespace qm;

namespace {

template <class T>
T* childComponent(GameObject* root, const char* path) {
    Transform* t = root->transform()->Find(path);
    return t ? t->gameObject()->GetComponent<T>() : nullptr;
}

} // namespace

void HeroButtonFace::Awake() { relink(); }

namespace {

// Whether a part lies inside `root`'s own tree.
template <class T>
bool inside(const Handle<T>& part, const GameObject* root) {
    if (!part) return false;
    // Climbs from the part through its parents; reaching no parent without meeting root means the
    // part belongs to another tree.
    for (const Transform* t = part->transform(); t; t = t->parent())
        if (t->gameObject() == root) return true;
    return false;
}

template <class T>
void pointHome(Handle<T>& part, GameObject* root, const char* path) {
    // A part already inside this button is kept, so references the battle has set are not
    // overwritten.
    if (!inside(part, root)) part = childComponent<T>(root, path);
}

} // namespace

void HeroButtonFace::relink() {
    GameObject* root = gameObject();
    icon_ = childComponent<ui::Image>(root, kIcon);
    plate_ = childComponent<ui::Image>(root, kPlate);
    initial_ = childComponent<ui::Label>(root, kInitial);
    // A copied Button still tints the original's picture.
    if (auto* press = GetComponent<ui::Button>()) press->targetGraphic = GetComponent<ui::Image>();
}

void HeroButtonFace::pointButtonHome() {
    // The battle moves a copy's parts over itself right after copying; this
    // only catches a copy that nobody moved over.
    GameObject* root = gameObject();
    if (HeroButton* button = GetComponent<HeroButton>()) {
        pointHome(button->iconHero, root, kIcon);
        pointHome(button->borderImage, root, kBorder);
        pointHome(button->priceTxt, root, kPrice);
    }
}

int HeroButtonFace::heroIdOf(std::string name) {
    constexpr std::string_view clone = "(Clone)";
    // Removes one trailing "(Clone)", so "heroBtn40011(Clone)" and "heroBtn40011" both give 40011.
    if (name.size() >= clone.size() && name.compare(name.size() - clone.size(), clone.size(), clone) == 0)
        name.resize(name.size() - clone.size());
    constexpr std::string_view prefix = "heroBtn";
    if (name.rfind(prefix, 0) != 0) return 0;
    int id = 0;
    for (size_t i = prefix.size(); i < name.size(); ++i) {
        // The limit is tested before multiplying, so id stays at or below 99999999 and can't
        // overflow an int. A longer number or a non-digit gives 0, the value for no defender.
        if (name[i] < '0' || name[i] > '9' || id > 9999999) return 0;
        id = id * 10 + (name[i] - '0');
    }
    return id;
}

// The last digit of the id doesn't matter: 40011 / 10 and 40012 / 10 are both 4001 and share a
// colour. Unlisted ids, 0 among them, get the default.
Vector4 HeroButtonFace::kindColour(int heroId) {
    auto rgb = [](unsigned v) {
        return Vector4{static_cast<float>((v >> 16) & 0xff) / 255.0f, static_cast<float>((v >> 8) & 0xff) / 255.0f,
                       static_cast<float>(v & 0xff) / 255.0f, 1};
    };
    // The tunics of the eight elves, as their models wear them.
    switch (heroId / 10) {
    case 4001: return rgb(0xe8893a);
    case 4002: return rgb(0x7b4fb0);
    case 4003: return rgb(0x6fb4e0);
    case 4004: return rgb(0x3fae98);
    case 4005: return rgb(0xd1a83c);
    case 4006: return rgb(0x4b57c8);
    case 4007: return rgb(0xc8412c);
    case 4008: return rgb(0x3f7d3a);
    default: return rgb(0x8d949c);
    }
}

bool HeroButtonFace::pictureExists(const std::string& sprite) {
    // Sprite names are held without their extension; an empty name counts as missing.
    return !sprite.empty() && Resources::resolve(sprite + ".png").has_value();
}

void HeroButtonFace::LateUpdate() {
    if (!icon_) relink();
    pointButtonHome();
    if (!icon_) return;
    const std::string& name = gameObject()->name;
    // Finding the picture is done only when the sprite or name changes, not in every frame.
    if (icon_->sprite != checkedSprite_ || name != checkedName_) {
        checkedSprite_ = icon_->sprite;
        checkedName_ = name;
        plateShown_ = !pictureExists(checkedSprite_);
        const int id = heroIdOf(name);
        if (initial_) {
            const std::string heroName = id ? GS::GetNameHero(id) : std::string();
            initial_->text = heroName.empty() ? "?" : "<b>" + heroName.substr(0, 1) + "</b>";
        }
        if (plate_) {
            plate_->gameObject()->SetActive(plateShown_);
            plate_->color = kindColour(id);
        }
    }
    // The plate dims with the picture when the purse can't pay for the defender.
    if (plateShown_ && plate_) {
        // Starts from kindColour each time; multiplying the plate's present colour instead would
        // darken it further with every frame. A tint of 0.5 halves each channel once.
        const Vector4 tint = icon_->color;
        const Vector4 kind = kindColour(heroIdOf(name));
        plate_->color = {kind.r * tint.r, kind.g * tint.g, kind.b * tint.b, kind.a * tint.a};
        if (initial_) initial_->color = {tint.r, tint.g, tint.b, 1};
    }
}
