#include "scenes/SoldierLineup.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/SceneManager.h"
#include "platform/Template.h"
#include "platform/Time.h"
#include "scenes/MapCameraRig.h"
#include "scenes/SceneKit.h"

using namespace qm;

namespace scenes {
namespace {

constexpr float kCell = 200.0f / 15.0f;

// The scene z of a grid row's cells.
constexpr float rowZ(int row) { return 60.0f - kCell * static_cast<float>(row); }

const char* const kKinds[] = {"scout", "footman", "shieldbearer", "knight",
                              "ironclad", "hawkrider", "captain", "warlord"};

// A soldier's look without its battle behaviour: the template's model child
// under a plain root with the template's shadow, so the lineup walks in
// place instead of looking for a road.
GameObject* standIn(const std::string& kind, Vector3 at, Vector3 forward) {
    GameObject* source = Instantiate("monster/" + kind);
    if (!source) return nullptr;
    GameObject* root = GameObject::Create(kind);
    root->tag = source->tag;
    root->transform()->setPosition(at);
    root->transform()->setForward(forward);
    if (auto* shadow = source->GetComponent<BlobShadow>()) {
        auto* own = root->AddComponent<BlobShadow>();
        own->radius = shadow->radius;
        own->opacity = shadow->opacity;
    }
    if (source->transform()->childCount() > 0) {
        GameObject* model = Instantiate(source->transform()->GetChild(0)->gameObject(), root->transform());
        model->name = source->transform()->GetChild(0)->gameObject()->name;
    }
    DestroyImmediate(source);
    return root;
}

// Puts a status effect on a soldier where the battle puts it, and slows
// the walk as the effect would.
void wear(GameObject* soldier, const std::string& effect, Vector3 offset, float walkSpeed) {
    if (!soldier) return;
    GameObject* fx = Instantiate("Effects/" + effect, soldier->transform());
    if (fx) fx->transform()->setLocalPosition(offset);
    if (Transform* model = soldier->transform()->Find("Dummy3D"))
        if (auto* anim = model->gameObject()->GetComponent<Animator>()) anim->speed = walkSpeed;
}

// Makes a fresh copy of a one-shot effect every `period` seconds (the old
// one has ended itself by then, or goes now).
class Replay : public Component {
public:
    std::string effect;
    float period = 2.5f;
    float phase = 0;
    bool underParent = false;

    void Update() override {
        next_ -= Time::deltaTime();
        if (next_ > 0) return;
        next_ = period;
        if (GameObject* old = copy_.get()) Destroy(old);
        GameObject* fx = underParent ? Instantiate("Effects/" + effect, transform())
                                     : Instantiate("Effects/" + effect, transform()->position(),
                                                   transform()->rotation());
        copy_ = Handle<GameObject>(fx);
    }
    void Start() override { next_ = phase; }

private:
    float next_ = 0;
    Handle<GameObject> copy_;
};

void buildLineup(bool close) {
    if (close) {
        // QM_LINEUP_FOCUS="x,z,distance" looks at one spot of the lineup.
        Vector3 focus{0, 0, -4};
        float distance = 142;
        if (const char* f = std::getenv("QM_LINEUP_FOCUS"))
            std::sscanf(f, "%f,%f,%f", &focus.x, &focus.z, &distance);
        const Vector3 eye = focus + distance * glm::normalize(Vector3{0, 1, -1});
        kit::makeMainCamera(eye, focus, 44, kit::rgb("#9bd6f5"));
    } else {
        MapCameraLook look;
        look.sky = kit::rgb("#9bd6f5");
        makeMapCameraRig(look);
    }
    kit::makeSun({0.4f, -0.9f, 0.5f});
    Instantiate("Map/Ground/0");
    // The lineup stands on road, as soldiers do in battle: rows 2, 4, 6 and 8.
    for (int row : {2, 4, 6, 8})
        for (int col = 0; col < 15; ++col)
            Instantiate("Map/MapItem/Path/0/roadHor", Vector3{-93.333f + kCell * static_cast<float>(col), 0,
                                                              rowZ(row) - kCell / 2},
                        Quaternion{1, 0, 0, 0});

    // Two rows of the eight kinds: facing the camera, and walking right.
    for (int i = 0; i < 8; ++i) {
        const float x = -70.0f + 20.0f * static_cast<float>(i);
        standIn(kKinds[i], {x, 0, rowZ(2)}, {0, 0, -1});
        standIn(kKinds[i], {x, 0, rowZ(4)}, {1, 0, 0});
    }

    // Footmen wearing each status effect where the battle puts it.
    struct Worn {
        const char* effect;
        Vector3 offset;
        float walk;
    } worn[] = {
        {"effect_002/nunu_buff_ice_half", {0, 0, -0.9f}, 0.5f},
        {"effect_002/nunu_buff_ice_full", {0, 0, -0.9f}, 0},
        {"effect_002/aixi_buff_slow", {0, 0, -0.9f}, 0.5f},
        {"effect_002/aixi_buff_slow_full", {0, 0, -0.9f}, 0},
        {"effect_002/buff_burning", {0, 0, -0.9f}, 1},
        {"effect_002/TimoEff_shock", {0, kCell, 0}, 0},
        {"effect_002/TimoEff_poison", {0, 6.25f, 0}, 1},
        {"effect_002/TimoEff_wind", {0, 0, 0}, 0},
    };
    for (int i = 0; i < 8; ++i) {
        const float x = -70.0f + 20.0f * static_cast<float>(i);
        wear(standIn("footman", {x, 0, rowZ(6)}, {0, 0, -1}), worn[i].effect, worn[i].offset, worn[i].walk);
    }

    // The effects that end themselves, over and over.
    struct Shot {
        const char* effect;
        Vector3 at;
        Vector3 facing;  // the soldier's forward (the strike comes unturned)
        bool onSoldier;
    } shots[] = {
        {"effect_002/TimoEff_Atk", {-40, 6.25f, rowZ(8)}, {0, 0, 1}, true},
        {"effect_002/timo_wound", {0, kCell * 0.5f, rowZ(8)}, {0, 0, -1}, false},
        {"world_effect/monster_dead", {40, 0, rowZ(8)}, {1, 0, 0}, false},
    };
    for (int i = 0; i < 3; ++i) {
        if (shots[i].onSoldier) standIn("footman", {shots[i].at.x, 0, shots[i].at.z}, {0, 0, -1});
        GameObject* spot = GameObject::Create(std::string("Replay ") + shots[i].effect);
        spot->transform()->setPosition(shots[i].at);
        spot->transform()->setForward(shots[i].facing);
        auto* r = spot->AddComponent<Replay>();
        r->effect = shots[i].effect;
        // Staggered so that about half a second in, the bolt has just
        // struck, the heart is breaking and the helmet is in the air.
        r->phase = 0.35f - 0.1f * static_cast<float>(i);
    }
}

} // namespace

void buildSoldierLineup() { buildLineup(false); }
void buildSoldierLineupClose() { buildLineup(true); }

void registerSoldierLineup() {
    if (!SceneManager::hasScene(kSoldiers)) SceneManager::registerScene(kSoldiers, buildSoldierLineup);
    if (!SceneManager::hasScene(kSoldiersClose)) SceneManager::registerScene(kSoldiersClose, buildSoldierLineupClose);
}

} // namespace scenes
