/*
 * Builds a fixed diorama and a small interface entirely in code, with an optional crowd on top.
 * World objects go through model, which turns a list of mesh parts into one GameObject, while
 * interface elements go through pinned, label and roundRect. The crowd builder lays out the plain
 * showcase first and then adds soldiers from the same makeSoldier helper that the diorama uses.
 * The builders run once and keep no state of their own. Later motion comes from what they
 * attached: Hover on the gem, Patrol on the marchers and the particle emitter.
 */
#include "scenes/Showcase.h"

#include "platform/Audio.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Particles.h"
#include "platform/Render.h"
#include "platform/Synth.h"
#include "platform/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

using namespace qm;

namespace scenes {
namespace {

// Keeps the crystal turning and bobbing, so frames differ.
class Hover : public Component {
public:
    // Local height the bob swings around, read once in Start. A height set from elsewhere later is
    // overwritten by the next Update.
    float baseY = 0;
    void Start() override { baseY = transform()->localPosition().y; }
    void Update() override {
        // Scaled by frame time, so the turn is 40 degrees a second at any frame rate, or one full
        // turn in 9 seconds.
        transform()->Rotate({0, 40 * Time::deltaTime(), 0});
        glm::vec3 p = transform()->localPosition();
        // Taken from absolute time instead of adding small steps, so the bob cannot drift. With
        // baseY at 1.1 the gem moves between 0.98 and 1.22, once in about 2.9 seconds.
        p.y = baseY + 0.12f * std::sin(Time::time() * 2.2f);
        transform()->setLocalPosition(p);
    }
};

// Positions are relative to the object that will own the part. The defaults give an
// unlit-by-itself, unturned part; the gem's cones are the one place that overrides them.
MeshPart part(MeshShape shape, Vector3 position, Vector3 scale, Vector4 color, float emissive = 0,
              Quaternion rotation = identityRotation()) {
    MeshPart p;
    p.shape = shape;
    p.position = position;
    p.scale = scale;
    p.color = color;
    p.emissive = emissive;
    p.rotation = rotation;
    return p;
}

// The object's origin is the point placed at `at`, and later calls may turn or extend the returned
// object. A shadowRadius of 0 adds no BlobShadow, as for the ground, the path and the gem. The
// parts come by value and are moved into the renderer, so a caller passing a named vector keeps
// its own copy.
GameObject* model(const char* name, Vector3 at, std::vector<MeshPart> parts, float shadowRadius = 0) {
    GameObject* o = GameObject::Create(name);
    o->transform()->setPosition(at);
    o->AddComponent<MeshRenderer>()->parts = std::move(parts);
    if (shadowRadius > 0) o->AddComponent<BlobShadow>()->radius = shadowRadius;
    return o;
}

// Linear colours of the forest.
const Vector4 kGrass{0.16f, 0.36f, 0.09f, 1}, kGrassLight{0.24f, 0.46f, 0.12f, 1};
const Vector4 kPath{0.55f, 0.40f, 0.22f, 1};
const Vector4 kBark{0.22f, 0.11f, 0.05f, 1};
const Vector4 kLeaves{0.07f, 0.33f, 0.09f, 1}, kLeavesLight{0.20f, 0.50f, 0.08f, 1};
const Vector4 kStone{0.46f, 0.46f, 0.50f, 1}, kRoof{0.10f, 0.16f, 0.55f, 1};
const Vector4 kSkin{0.86f, 0.58f, 0.42f, 1}, kTunic{0.08f, 0.45f, 0.20f, 1}, kHat{0.55f, 0.85f, 0.20f, 1};
// kHelmet also colours the thin box at the soldier's side, so a change here shows in both places.
const Vector4 kArmour{0.55f, 0.06f, 0.04f, 1}, kHelmet{0.40f, 0.40f, 0.45f, 1};

GameObject* makeSoldier(const char* name, Vector3 at) {
    GameObject* s = model(name, at,
                          {part(MeshShape::Capsule, {0, 0.6f, 0}, {0.5f, 0.32f, 0.5f}, kArmour),
                           part(MeshShape::Sphere, {0, 1.15f, 0}, {0.4f, 0.4f, 0.4f}, kSkin),
                           part(MeshShape::Sphere, {0, 1.24f, 0}, {0.44f, 0.3f, 0.44f}, kHelmet),
                           part(MeshShape::Box, {0.32f, 0.6f, 0.1f}, {0.08f, 0.7f, 0.08f}, kHelmet)},
                          0.4f);
    // The bar sits on the soldier's own object, above the helmet centred at 1.24. Callers fetch
    // this Billboard with GetComponent and set its fill without a null check, so it must be added
    // here.
    Billboard* bar = s->AddComponent<Billboard>();
    bar->offset = {0, 1.7f, 0};
    bar->size = {1.0f, 0.16f};
    bar->color = {0.85f, 0.12f, 0.08f, 1};
    return s;
}

void buildWorld() {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->setPosition({0, 6.5f, -9.5f});
    // LookAt works from the current position, so it has to follow setPosition.
    cam->transform()->LookAt(Vector3{0, 0.4f, 0.6f});
    Camera* c = cam->AddComponent<Camera>();
    c->fieldOfView = 50;
    c->farClipPlane = 80;  // a small diorama: the haze sets in close
    c->backgroundColor = {0.56f, 0.74f, 0.90f, 1};

    GameObject* sun = GameObject::Create("Sun");
    // Shines down and towards positive z, away from the camera, which stands at z -9.5. The vector
    // is about 1.23 long before normalize brings it to length 1.
    sun->transform()->setForward(glm::normalize(Vector3{0.45f, -1.0f, 0.55f}));
    Light* light = sun->AddComponent<Light>();
    light->intensity = 1.05f;

    // The ground: grass with a winding path of stepping tiles.
    model("Ground", {0, 0, 0},
          {part(MeshShape::Box, {0, -0.25f, 20}, {90, 0.5f, 70}, kGrass),
           part(MeshShape::Plane, {-4.5f, 0.002f, 4.5f}, {3.5f, 1, 2.5f}, kGrassLight),
           part(MeshShape::Plane, {5, 0.002f, 5.5f}, {4, 1, 3}, kGrassLight)});
    // The tiles are gathered first and handed to model in one go, so the whole path is a single
    // GameObject with one renderer.
    std::vector<MeshPart> tiles;
    for (int i = 0; i < 9; ++i) {
        // Steps of 1.1 carry z from -2.5 to 6.3 over the nine tiles, leaving 0.1 between tiles 1.0
        // deep.
        const float z = -2.5f + i * 1.1f;
        // The angle ends at 8 * 0.7 = 5.6 radians, a little short of a full wave, so the path
        // bends once to each side by up to about 1.6.
        const float x = 1.6f * std::sin(i * 0.7f);
        // Centred at 0.03 and 0.08 high, a tile reaches from -0.01 to 0.07, so its underside is
        // sunk below the grass. Even tiles are darkened to 90 percent with alpha kept at 1.
        tiles.push_back(part(MeshShape::Box, {x, 0.03f, z}, {1.0f, 0.08f, 1.0f},
                             i % 2 ? kPath : kPath * Vector4{0.9f, 0.9f, 0.9f, 1}));
    }
    model("Path", {0, 0, 0}, tiles);

    // Trees: cylinder trunks, sphere and cone crowns.
    for (auto [x, z, s] : {std::tuple{-5.5f, 3.5f, 1.2f}, {-3.8f, 6.5f, 1.0f}, {5.0f, 6.0f, 1.3f}, {6.2f, 2.0f, 0.9f}}) {
        // Every size and offset is multiplied by s, so a tree grows from its foot. For s = 1.2 the
        // trunk is centred at 0.6 with height 1.2, which keeps its base at 0, and the main crown
        // sits at 1.74.
        model("Tree", {x, 0, z},
              {part(MeshShape::Cylinder, {0, 0.5f * s, 0}, {0.3f * s, 1.0f * s, 0.3f * s}, kBark),
               part(MeshShape::Sphere, {0, 1.45f * s, 0}, {1.4f * s, 1.2f * s, 1.4f * s}, kLeaves),
               part(MeshShape::Sphere, {0.25f * s, 1.9f * s, -0.1f * s}, {0.8f * s, 0.7f * s, 0.8f * s}, kLeavesLight)},
              0.8f * s);
    }
    for (auto [x, z] : {std::pair{-6.5f, 0.5f}, {3.6f, 8.0f}}) {
        model("Pine", {x, 0, z},
              {part(MeshShape::Cylinder, {0, 0.3f, 0}, {0.22f, 0.6f, 0.22f}, kBark),
               part(MeshShape::Cone, {0, 1.0f, 0}, {1.2f, 1.1f, 1.2f}, kLeaves),
               part(MeshShape::Cone, {0, 1.6f, 0}, {0.85f, 0.9f, 0.85f}, kLeavesLight)},
              0.6f);
    }

    // A defender's tower: stone drum, blue cone roof, a banner box.
    model("Tower", {-2.6f, 0, 1.2f},
          {part(MeshShape::Cylinder, {0, 0.7f, 0}, {1.1f, 1.4f, 1.1f}, kStone),
           part(MeshShape::Cylinder, {0, 1.5f, 0}, {1.3f, 0.2f, 1.3f}, kStone * Vector4{0.85f, 0.85f, 0.85f, 1}),
           part(MeshShape::Cone, {0, 2.2f, 0}, {1.4f, 1.2f, 1.4f}, kRoof),
           part(MeshShape::Box, {0, 0.55f, -0.56f}, {0.35f, 0.6f, 0.05f}, {0.85f, 0.65f, 0.10f, 1})},
          0.9f);

    // An elf: capsule body, sphere head, cone hat.
    GameObject* elf = model("Elf", {-0.9f, 0, -1.6f},
                            {part(MeshShape::Capsule, {0, 0.55f, 0}, {0.45f, 0.3f, 0.45f}, kTunic),
                             part(MeshShape::Sphere, {0, 1.05f, 0}, {0.38f, 0.38f, 0.38f}, kSkin),
                             part(MeshShape::Cone, {0, 1.38f, 0}, {0.36f, 0.4f, 0.36f}, kHat)},
                            0.35f);
    elf->transform()->setEulerAngles({0, 200, 0});

    // A soldier on the path with its health bar and a damage number.
    GameObject* soldier = makeSoldier("Soldier", {1.2f, 0, 0.4f});
    soldier->GetComponent<Billboard>()->fill = 0.65f;
    // Being a child of the soldier, the number moves with it. Its local offset puts it at (1.7,
    // 2.15, 0.4) in the world, above the health bar at 1.7.
    GameObject* hit = GameObject::Create("DamageNumber", soldier->transform());
    hit->transform()->setLocalPosition({0.5f, 2.15f, 0});
    TextMesh* text = hit->AddComponent<TextMesh>();
    text->text = "-25";
    text->height = 0.45f;
    text->color = {1.0f, 0.85f, 0.25f, 1};

    // A magic crystal: see-through, self-lit, with sparks rising from it.
    GameObject* crystal = model("Crystal", {2.9f, 0, 2.6f},
                                {part(MeshShape::Cylinder, {0, 0.15f, 0}, {1.0f, 0.3f, 1.0f}, kStone),
                                 part(MeshShape::Box, {0, 0.35f, 0}, {0.7f, 0.1f, 0.7f}, kStone * Vector4{0.8f, 0.8f, 0.8f, 1})},
                                0.6f);
    // A separate object, so Hover can turn and lift the gem while the stone base stays still. The
    // second cone is offset the other way and flipped by 180 degrees, giving a shape with two
    // points around the origin.
    GameObject* gem = model("Gem", {0, 1.1f, 0},
                            {part(MeshShape::Cone, {0, 0.3f, 0}, {0.55f, 0.6f, 0.55f}, {0.25f, 0.85f, 1.0f, 0.7f}, 0.6f),
                             part(MeshShape::Cone, {0, -0.3f, 0}, {0.55f, 0.6f, 0.55f}, {0.25f, 0.85f, 1.0f, 0.7f}, 0.6f,
                                  euler(180, 0, 0))});
    // Passing false keeps the local position, which puts the gem 1.1 above the base. Keeping the
    // world position would leave it at x 0, z 0, away from the crystal.
    gem->transform()->SetParent(crystal->transform(), false);
    gem->AddComponent<Hover>();
    // Attached to the base and not to the gem, so the emitter does not spin or bob.
    GameObject* sparks = GameObject::Create("Sparks", crystal->transform());
    sparks->transform()->setLocalPosition({0, 0.9f, 0});
    ParticleEmitter* fx = sparks->AddComponent<ParticleEmitter>();
    // With lifetimes of 0.8 to 1.6 seconds, 40 a second means about 48 sparks alive on average.
    fx->rate = 40;
    fx->lifetimeMin = 0.8f;
    fx->lifetimeMax = 1.6f;
    fx->speedMin = 0.6f;
    fx->speedMax = 1.4f;
    fx->angle = 35;
    fx->radius = 0.25f;
    fx->startSize = 0.28f;
    fx->endSize = 0.06f;
    fx->startColor = {1.0f, 0.80f, 0.25f, 1.0f};
    // Alpha falls to 0 by the end of a spark's life, so it fades out and does not pop.
    fx->endColor = {1.0f, 0.35f, 0.05f, 0.0f};
    // In world space, sparks already released do not follow later movement of the emitter.
    fx->space = SimulationSpace::World;
    fx->seed = 7;

    // A crate and a plain plane-topped pedestal to round off the shapes.
    model("Crate", {-1.4f, 0, 3.6f},
          {part(MeshShape::Box, {0, 0.35f, 0}, {0.7f, 0.7f, 0.7f}, {0.45f, 0.26f, 0.10f, 1}),
           part(MeshShape::Box, {0, 0.35f, 0}, {0.74f, 0.12f, 0.74f}, {0.30f, 0.16f, 0.06f, 1})},
          0.5f)
        ->transform()
        ->setEulerAngles({0, 25, 0});
}

// An interface element pinned to a corner (or edge) of its parent: anchor
// and pivot both at `corner`, offset by `at`.
qm::GameObject* pinned(const char* name, GameObject* parent, Vector2 corner, Vector2 at, Vector2 size) {
    GameObject* o = ui::createUIObject(name, parent);
    auto* r = o->GetComponent<ui::RectTransform>();
    // With both anchors on one point, sizeDelta is the element's actual size and not an addition
    // to the parent's.
    r->setAnchors(corner, corner);
    r->pivot = corner;
    // Offsets point inwards from the corner: {-32, 28} at corner {1, 0} leaves 32 free on the
    // right and 28 below.
    r->anchoredPosition = at;
    r->sizeDelta = size;
    return o;
}

ui::Label* label(GameObject* parent, const char* text, float size, Vector4 color,
                 ui::TextAnchor alignment = ui::TextAnchor::MiddleCenter) {
    GameObject* o = ui::createUIObject("Text", parent);
    o->GetComponent<ui::RectTransform>()->fillParent();
    ui::Label* l = o->AddComponent<ui::Label>();
    l->text = text;
    l->fontSize = size;
    l->color = color;
    l->alignment = alignment;
    return l;
}

// A radius of half the height gives fully round ends: 38 on the 76-high button, 40 on the 80-wide
// icon.
ui::Image* roundRect(GameObject* o, Vector4 color, float radius) {
    ui::Image* i = o->AddComponent<ui::Image>();
    i->color = color;
    i->cornerRadius = radius;
    return i;
}

void buildInterface() {
    using namespace qm::ui;
    GameObject* canvas = createCanvas("Canvas");

    GameObject* banner = pinned("Banner", canvas, {0.5f, 1}, {0, -24}, {560, 64});
    roundRect(banner, {0.08f, 0.16f, 0.10f, 0.78f}, 20);
    label(banner, "Quillmere <color=#ffd75e>showcase</color>", 34, {1, 1, 1, 1});

    GameObject* langs = pinned("Languages", canvas, {0, 0}, {28, 24}, {520, 40});
    label(langs, "Tiếng Việt · 日本語のテキスト", 26, {1, 1, 1, 0.92f}, TextAnchor::UpperLeft);

    GameObject* button = pinned("PlayButton", canvas, {1, 0}, {-32, 28}, {220, 76});
    Button* b = button->AddComponent<Button>();
    b->targetGraphic = roundRect(button, {0.98f, 0.62f, 0.12f, 1}, 38);
    label(button, "Play", 36, {0.25f, 0.10f, 0.02f, 1});
    // A soft two-note chime made from code, the way the game's effects are.
    AudioSource* speaker = button->AddComponent<AudioSource>();
    // The notes overlap: the high one enters at 0.06 while the low one lasts 0.09. Their ratio,
    // 990 to 660, is 3 to 2, a fifth.
    synth::Note low, high;
    low.frequency = 660;
    low.duration = 0.09f;
    low.gain = 0.35f;
    high.frequency = 990;
    high.start = 0.06f;
    high.duration = 0.16f;
    high.gain = 0.3f;
    high.envelope.release = 0.12f;
    AudioClipRef chime = synth::render("showcase-chime", {low, high});
    // The listener can outlive the speaker, so it holds a Handle and tests it before playing. The
    // clip is rendered once and captured, so a click synthesizes nothing.
    b->onClick.AddListener([speaker = Handle<AudioSource>(speaker), chime] {
        if (speaker) speaker->PlayOneShot(chime);
    });

    // A skill icon cooling down: a round button under a radial shade.
    GameObject* skill = pinned("Skill", canvas, {1, 0}, {-276, 26}, {80, 80});
    roundRect(skill, {0.36f, 0.78f, 0.95f, 1}, 40);
    GameObject* shade = createUIObject("Cooldown", skill);
    shade->GetComponent<RectTransform>()->fillParent();
    Image* shadeImage = roundRect(shade, {0.05f, 0.08f, 0.15f, 0.7f}, 40);
    shadeImage->fillMethod = FillMethod::Radial360;
    shadeImage->fillAmount = 0.62f;
}

// Walks a soldier round a loop, so the crowd keeps moving.
class Patrol : public Component {
public:
    // Counted in laps, not radians: 0.25 is a quarter of the way round.
    float phase = 0;
    void Update() override {
        // 0.15 laps a second, so one lap takes about 6.7 seconds.
        phase += Time::deltaTime() * 0.15f;
        const float a = phase * 6.2831853f;
        // An ellipse around (0, 3.5), reaching 6.5 along x and 4.5 along z. It replaces the whole
        // position, so where a marcher was created does not matter.
        transform()->setPosition({6.5f * std::cos(a), 0, 3.5f + 4.5f * std::sin(a)});
        transform()->setForward({-std::sin(a), 0, std::cos(a)});
    }
};

} // namespace

void buildShowcase() {
    buildWorld();
    buildInterface();
}

void buildShowcaseCrowd() {
    buildShowcase();
    for (int i = 0; i < 60; ++i) {
        GameObject* s = makeSoldier("Marcher", {0, 0, 0});
        // 37 and 60 share no factor, so the remainders are all different and the bars look
        // shuffled, from 0.2 up to about 0.99. For i = 1 the fill is 0.69, for i = 2 it is 0.39.
        s->GetComponent<Billboard>()->fill = 0.2f + 0.8f * static_cast<float>((i * 37) % 60) / 60.f;
        // Start phases a sixtieth of a lap apart spread the marchers round the whole loop.
        s->AddComponent<Patrol>()->phase = i / 60.f;
    }
}

} // namespace scenes
