#include "scenes/Portrait.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/SceneManager.h"
#include "platform/Template.h"
#include "scenes/SceneKit.h"
#include "screens/HeroButtonFace.h"

using namespace qm;

namespace scenes {
namespace {

constexpr int kDefaultId = 40011;

// Three-quarters: the camera stands this far round from the defender's
// front, a little above its eyes.
constexpr float kYawDegrees = 32;
constexpr float kPitchDegrees = 9;
// A long lens keeps the face from bulging at portrait distance.
constexpr float kFieldOfView = 22;

float toLinear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
Vector4 linear(Vector4 srgb) { return {toLinear(srgb.r), toLinear(srgb.g), toLinear(srgb.b), srgb.a}; }
Vector4 mixed(Vector4 a, Vector4 b, float t) { return a + (b - a) * t; }

// The world box round every mesh part under `root` (each part's unit
// shape turned and scaled as drawn); empty (min > max) without any.
struct Bounds {
    Vector3 min{std::numeric_limits<float>::max()};
    Vector3 max{std::numeric_limits<float>::lowest()};
    bool empty() const { return min.x > max.x; }
    void add(Vector3 p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
};

void addParts(const Transform* t, Bounds& box, const std::vector<std::string>& skip) {
    if (const auto* mesh = t->gameObject()->GetComponent<MeshRenderer>()) {
        const glm::mat4& world = t->localToWorldMatrix();
        for (const MeshPart& p : mesh->parts) {
            if (std::find(skip.begin(), skip.end(), p.name) != skip.end()) continue;
            const glm::mat4 local = glm::translate(glm::mat4(1), p.position) * glm::mat4_cast(p.rotation) *
                                    glm::scale(glm::mat4(1), p.scale);
            for (int corner = 0; corner < 8; ++corner) {
                const Vector3 c{corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f, corner & 4 ? 0.5f : -0.5f};
                box.add(Vector3(world * local * glm::vec4(c, 1)));
            }
        }
    }
    for (int i = 0; i < t->childCount(); ++i) addParts(t->GetChild(i), box, skip);
}

// How many gems the model's base carries: one a level.
int gemsOf(const GameObject* model) {
    const auto* mesh = model->GetComponent<MeshRenderer>();
    if (!mesh) return 0;
    int n = 0;
    for (const MeshPart& p : mesh->parts)
        if (p.name.rfind("gem", 0) == 0) ++n;
    return n;
}

// The defender's look without its battle behaviour: the template's model
// child under a plain root named with the id, so nothing aims or fights.
GameObject* modelOnly(int heroId) {
    const std::string path = "Map/MapItem/Hero/" + std::to_string(heroId);
    if (!Templates::load(path)) return nullptr;
    GameObject* source = Instantiate(path);
    if (!source) return nullptr;
    GameObject* root = GameObject::Create(portraitModelName(heroId));
    if (Transform* dummy = source->transform()->Find("Dummy3D")) {
        GameObject* model = Instantiate(dummy->gameObject(), root->transform());
        model->name = "Dummy3D";
        // Frozen where the idle breath starts.
        if (auto* anim = model->GetComponent<Animator>()) anim->speed = 0;
    }
    DestroyImmediate(source);
    return root;
}

// What the square shows, in world units: the point in its middle and half
// its height.
struct Frame {
    Vector3 centre{0, 8, 0};
    float halfHeight = 5;
};

Frame frameFor(int heroId, GameObject* root) {
    Frame f;
    Transform* dummy = root ? root->transform()->Find("Dummy3D") : nullptr;
    if (!dummy) return f;
    if (heroId / 1000 == 41) {
        // A tower: its upper storeys, the launcher and the roof.
        Bounds all;
        addParts(dummy, all, {});
        if (all.empty()) return f;
        const float top = all.max.y + 0.5f;
        const float bottom = all.min.y + (all.max.y - all.min.y) * 0.4f;
        f.halfHeight = (top - bottom) / 2;
        // A squat tower still shows its battlements whole, with sky round them.
        if (Transform* body = dummy->Find("Body"))
            if (const auto* mesh = body->gameObject()->GetComponent<MeshRenderer>())
                for (const MeshPart& p : mesh->parts)
                    if (p.name == "platform") f.halfHeight = std::max(f.halfHeight, 0.62f * p.scale.x);
        // Seen from a little above, the front battlements stand higher in
        // the square than the middle: room above them.
        f.centre = {0, top - 0.85f * f.halfHeight, 0};
        return f;
    }
    // An elf: from the chest to the top of the headgear; the head sits
    // high in the square, as in a portrait.
    Transform* body = dummy->Find("Body");
    if (!body) return f;
    const float s = body->localScale().y;
    const float y0 = body->position().y;
    Bounds above;
    addParts(body, above, {"staff", "wand", "bow", "bowString", "mortar", "quiver", "arrows", "cape", "robe",
                           "tunic", "wingL", "wingR"});
    const float headTop = y0 + 1.38f * s;
    float top = above.empty() ? headTop : std::min(above.max.y, y0 + 1.95f * s);
    top = std::max(top, headTop) + 0.05f * s;
    const float bottom = y0 + 0.6f * s;
    f.halfHeight = std::max((top - bottom) / 2, 0.45f * s);
    f.centre = {0, (top + bottom) / 2, 0};
    return f;
}

void build(int heroId, bool known) {
    const Vector4 kind = HeroButtonFace::kindColour(heroId);
    GameObject* root = known ? modelOnly(heroId) : nullptr;
    if (known && !root) Log::error("Portrait: no defender template for " + std::to_string(heroId));
    const Frame frame = frameFor(heroId, root);

    // The seed bombard shoulders its mortar on the right, so it is seen
    // from its left, the face clear of the barrel.
    const float side = heroId / 10 == 4005 ? -1.0f : 1.0f;
    const float yaw = glm::radians(side * kYawDegrees), pitch = glm::radians(kPitchDegrees);
    const Vector3 toCamera = glm::normalize(
        Vector3{std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch)});
    const float distance = frame.halfHeight / std::tan(glm::radians(kFieldOfView) / 2);
    Camera* cam = kit::makeMainCamera(frame.centre + toCamera * distance, frame.centre, kFieldOfView,
                                      mixed(kind, {0.08f, 0.07f, 0.06f, 1}, 0.55f));
    cam->nearClipPlane = 1;
    cam->farClipPlane = 2000;  // no haze this close
    // The key light from the front, high on the camera's left.
    kit::makeSun({0.35f * side, -0.75f, -0.55f}, 1.1f);

    // The backdrop: rings of the kind's colour facing the camera behind the
    // defender, lighter towards the middle, so the edge fades into the dark.
    const float behind = 14 * frame.halfHeight / 5;
    const float grow = (distance + behind) / distance;
    GameObject* backdrop = GameObject::Create("Backdrop");
    backdrop->transform()->setPosition(frame.centre - toCamera * behind);
    backdrop->transform()->setForward(toCamera);
    auto* rings = backdrop->AddComponent<MeshRenderer>();
    const Vector4 dark = cam->backgroundColor, light = mixed(kind, {1, 1, 1, 1}, 0.35f);
    constexpr int kRings = 7;
    for (int i = 0; i < kRings; ++i) {
        const float t = static_cast<float>(i) / (kRings - 1);
        MeshPart p;
        p.name = "ring" + std::to_string(i);
        p.shape = MeshShape::Cylinder;
        const float across = 2 * frame.halfHeight * grow * (0.94f - 0.42f * t);
        p.position = {0, 0, 0.02f * static_cast<float>(i) * frame.halfHeight};
        p.rotation = glm::angleAxis(glm::radians(90.0f), Vector3{1, 0, 0});
        p.scale = {across, 0.01f, across};
        p.color = linear(i == 0 ? mixed(dark, kind, 0.7f) : mixed(kind, light, t));
        p.emissive = 0.55f;
        rings->parts.push_back(p);
    }

    // One gold gem a level, low in the square in front of the defender.
    const int gems = root ? gemsOf(root->transform()->Find("Dummy3D")->gameObject()) : 0;
    if (gems > 0) {
        GameObject* row = GameObject::Create("LevelGems");
        const Vector3 right = glm::normalize(glm::cross(Vector3{0, 1, 0}, toCamera));
        const Vector3 up = glm::cross(toCamera, right);
        row->transform()->setPosition(frame.centre + toCamera * (distance * 0.3f) - up * (frame.halfHeight * 0.62f));
        row->transform()->setForward(toCamera);
        auto* mesh = row->AddComponent<MeshRenderer>();
        const float gem = frame.halfHeight * 0.7f * 0.16f;
        for (int i = 0; i < gems; ++i) {
            MeshPart rim;
            rim.name = "gemRim" + std::to_string(i);
            rim.shape = MeshShape::Sphere;
            const float x = (static_cast<float>(i) - static_cast<float>(gems - 1) / 2) * gem * 1.25f;
            rim.position = {x, 0, 0};
            rim.scale = Vector3{gem * 1.18f};
            rim.color = linear(kit::rgb("#6a4225"));
            mesh->parts.push_back(rim);
            MeshPart g;
            g.name = "gem" + std::to_string(i);
            g.shape = MeshShape::Sphere;
            g.position = {x, 0, gem * 0.2f};
            g.scale = Vector3{gem};
            g.color = linear(kit::rgb("#ffd45e"));
            g.emissive = 0.5f;
            mesh->parts.push_back(g);
        }
    }
}

} // namespace

std::string portraitModelName(int heroId) { return std::to_string(heroId); }

void buildPortrait(int heroId) { build(heroId, true); }

void buildPortraitFromEnvironment() {
    const char* text = std::getenv(kPortraitIdVariable);
    if (!text || !*text) {
        buildPortrait(kDefaultId);
        return;
    }
    char* end = nullptr;
    const long id = std::strtol(text, &end, 10);
    if (*end != '\0' || id <= 0 || id > std::numeric_limits<int>::max()) {
        Log::error(std::string("Portrait: ") + kPortraitIdVariable + " wants a defender id like 40011 (got " +
                   text + ")");
        build(0, false);
        return;
    }
    buildPortrait(static_cast<int>(id));
}

void registerPortrait() {
    if (!SceneManager::hasScene(kPortrait)) SceneManager::registerScene(kPortrait, buildPortraitFromEnvironment);
}

} // namespace scenes
