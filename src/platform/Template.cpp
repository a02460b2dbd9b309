/*
 * Turns JSON text into a tree of nodes holding read-only component prototypes, and builds game
 * objects by copying those prototypes. Loading goes from the cache to the resource text, then
 * through a nesting check and the JSON parser to a recursive walk, where a bad value is logged and
 * the rest still loads. Live objects can be copied too, component by component through the same
 * registry. Both ways of building keep the root inactive until its whole tree exists, then set its
 * active flag as the very last step.
 */
#include "platform/Template.h"

#include <algorithm>
#include <cxxabi.h>
#include <map>

#include "platform/Animator.h"
#include "platform/Collider.h"
#include "platform/ComponentRegistry.h"
#include "platform/JsonDepth.h"
#include "platform/Log.h"
#include "platform/Particles.h"
#include "platform/Render.h"
#include "platform/Resources.h"
#include "platform/TemplateSettings.h"

namespace qm {

namespace {

using json = nlohmann::json;
using Prototype = std::shared_ptr<const Component>;

// Objects within objects: a defender is five or six deep, so this is far
// beyond any model; a tree nested further is cut there with a line, and the
// loader's recursion stays shallow whatever a broken file holds.
constexpr int kMaxObjectDepth = 64;
// Brackets within brackets in the text, counted before it is parsed: room
// for the deepest object tree and its animation keys, and a bound for
// everything that walks a value recursively (error lines write values back).
constexpr int kMaxTextDepth = 512;

bool nestedTooDeeply(std::string_view text) { return qm::jsonNestedDeeperThan(text, kMaxTextDepth); }

// Reads a list-valued key: absent is empty, anything but an array is logged.
const json* listAt(const TemplateSettings& s, std::string_view key) {
    const json* v = s.get(key);
    // Null comes back for an absent key as well as a wrong type, so callers need one test; only
    // the wrong type is logged.
    if (v && !v->is_array()) {
        s.error("'" + std::string(key) + "' should be a list [...]");
        return nullptr;
    }
    return v;
}

// The object at `key` (or at an index of a list) as settings of its own.
bool isObject(const TemplateSettings& parent, const json& v, const std::string& what) {
    if (v.is_object()) return true;
    parent.error(what + " should be an object {...}");
    return false;
}

// Files give rotations in degrees. Without the key q is left alone, so the caller's default
// rotation stands.
void readEuler(const TemplateSettings& s, std::string_view key, Quaternion& q) {
    Vector3 degrees;
    if (s.read(key, degrees)) q = euler(degrees);
}

// The list is passed in beside the node because a mesh is an array, not an object with settings of
// its own; the node supplies the log path and the place to report errors. A bad part is dropped
// and the others are kept.
Prototype parseMesh(const TemplateSettings& node, const json& list) {
    auto mesh = std::make_shared<MeshRenderer>();
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string what = "mesh part " + std::to_string(i);
        if (!isObject(node, list[i], what)) continue;
        // Each level adds to its parent's path, so a line can read "Template 'x': root: mesh part
        // 2". The number is the index in the file, counting parts that were left out.
        TemplateSettings s(list[i], node.where() + ": " + what);
        MeshPart part;
        s.read("name", part.name);
        // A part without a shape is a box.
        std::string shape = "box";
        s.read("shape", shape);
        static const std::map<std::string, MeshShape, std::less<>> shapes = {
            {"box", MeshShape::Box},         {"sphere", MeshShape::Sphere},   {"cylinder", MeshShape::Cylinder},
            {"cone", MeshShape::Cone},       {"capsule", MeshShape::Capsule}, {"plane", MeshShape::Plane}};
        auto it = shapes.find(shape);
        if (it == shapes.end()) {
            s.error("unknown shape '" + shape + "'; part left out");
            continue;
        }
        part.shape = it->second;
        s.read("position", part.position);
        readEuler(s, "rotation", part.rotation);
        s.read("scale", part.scale);
        s.readColor("color", part.color);
        s.read("emissive", part.emissive);
        // Has to follow the last read of this part, or keys read later would count as unread.
        s.warnUnread();
        mesh->parts.push_back(std::move(part));
    }
    return mesh;
}

// Values are read straight into a new component, so a key the file leaves out keeps the
// component's own default. The other section parsers work the same way.
Prototype parseShadow(const TemplateSettings& s) {
    auto shadow = std::make_shared<BlobShadow>();
    s.read("radius", shadow->radius);
    s.read("opacity", shadow->opacity);
    s.read("groundY", shadow->groundY);
    return shadow;
}

Prototype parseBillboard(const TemplateSettings& s) {
    auto b = std::make_shared<Billboard>();
    s.read("size", b->size);
    s.read("offset", b->offset);
    s.readColor("color", b->color);
    s.readColor("background", b->background);
    s.read("fill", b->fill);
    s.read("sprite", b->sprite);
    s.read("visible", b->visible);
    return b;
}

Prototype parseText(const TemplateSettings& s) {
    auto t = std::make_shared<TextMesh>();
    s.read("text", t->text);
    s.read("height", t->height);
    s.readColor("color", t->color);
    s.readChoice("align", t->align,
                 {{"left", TextAlign::Left}, {"center", TextAlign::Center}, {"right", TextAlign::Right}});
    s.read("faceCamera", t->faceCamera);
    s.read("visible", t->visible);
    return t;
}

Prototype parseCollider(const TemplateSettings& s) {
    std::string type;
    // The type comes first because it decides which class is made and which keys are read.
    // Returning null makes parseNode's list helper leave this collider out and go on with the
    // next.
    if (!s.read("type", type)) {
        s.error("needs a \"type\": sphere, capsule or box; left out");
        return nullptr;
    }
    std::shared_ptr<Collider> c;
    if (type == "sphere") {
        auto sphere = std::make_shared<SphereCollider>();
        s.read("radius", sphere->radius);
        c = sphere;
    } else if (type == "capsule") {
        auto capsule = std::make_shared<CapsuleCollider>();
        s.read("radius", capsule->radius);
        s.read("height", capsule->height);
        // The axis may be an index or a letter. Subtracting 'x' gives the letter the same index,
        // so "z" becomes 2; anything else is logged and the default direction stays.
        if (const json* d = s.get("direction")) {
            if (d->is_number_integer() && d->get<int>() >= 0 && d->get<int>() <= 2)
                capsule->direction = d->get<int>();
            else if (d->is_string() && (*d == "x" || *d == "y" || *d == "z"))
                capsule->direction = d->get<std::string>()[0] - 'x';
            else
                s.error("'direction' should be \"x\", \"y\" or \"z\"");
        }
        c = capsule;
    } else if (type == "box") {
        auto box = std::make_shared<BoxCollider>();
        s.read("size", box->size);
        c = box;
    } else {
        s.error("unknown collider type '" + type + "'; left out");
        return nullptr;
    }
    // These keys are shared by the three shapes, so they are read once through the base class
    // after the shape's own.
    s.read("isTrigger", c->isTrigger);
    s.read("center", c->center);
    bool enabled = true;
    if (s.read("enabled", enabled)) c->SetEnabled(enabled);
    return c;
}

void parseTrack(const TemplateSettings& s, AnimationTrack& track) {
    s.read("target", track.target);
    s.readChoice("property", track.property,
                 {{"position", AnimatedProperty::Position},
                  {"rotation", AnimatedProperty::Rotation},
                  {"scale", AnimatedProperty::Scale}});
    s.readChoice("interpolation", track.interpolation,
                 {{"linear", Interpolation::Linear}, {"smooth", Interpolation::Smooth}});
    s.read("additive", track.additive);
    if (const json* keys = listAt(s, "keys")) {
        for (const json& k : *keys) {
            // Tested in full before the values are taken, because get<float>() throws on a string
            // or null and would abandon the whole template instead of one key.
            if (!k.is_array() || k.size() != 4 || !std::all_of(k.begin(), k.end(), [](const json& n) { return n.is_number(); })) {
                s.error("a key should be [time, x, y, z], got " + k.dump() + "; left out");
                continue;
            }
            track.keys.push_back({k[0].get<float>(), {k[1].get<float>(), k[2].get<float>(), k[3].get<float>()}});
        }
    }
    // Keys may be listed in any order in the file. The sort is stable, so keys with equal times
    // keep their file order.
    std::stable_sort(track.keys.begin(), track.keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

Prototype parseAnimator(const TemplateSettings& s) {
    auto a = std::make_shared<Animator>();
    s.read("default", a->defaultState);
    s.read("speed", a->speed);
    s.read("unscaledTime", a->unscaledTime);
    if (const json* states = s.get("states")) {
        if (!states->is_object()) {
            s.error("'states' should be an object of named states");
        } else {
            // The library's json objects iterate in key order, so the states end up sorted by name
            // and not as written. The key itself is the state's name, which is why no "name" is
            // read inside.
            for (auto it = states->begin(); it != states->end(); ++it) {
                const std::string what = "state '" + it.key() + "'";
                if (!isObject(s, it.value(), what)) continue;
                TemplateSettings st(it.value(), s.where() + ": " + what);
                AnimationState state;
                state.name = it.key();
                st.read("loop", state.loop);
                st.read("length", state.length);
                st.read("speed", state.speed);
                st.read("next", state.next);
                st.read("hold", state.hold);
                if (const json* events = listAt(st, "events")) {
                    for (size_t i = 0; i < events->size(); ++i) {
                        const json& e = (*events)[i];
                        // Exactly two entries, a number and then a string, such as [0.5, "hit"].
                        // Checking both types here keeps the get calls below from throwing.
                        if (!e.is_array() || e.size() != 2 || !e[0].is_number() || !e[1].is_string()) {
                            st.error("event " + std::to_string(i) + " should be [time, \"name\"]");
                            continue;
                        }
                        state.events.push_back({e[0].get<float>(), e[1].get<std::string>()});
                    }
                    // Events are put in time order as well, and those at the same moment keep the
                    // order they were written in.
                    std::stable_sort(state.events.begin(), state.events.end(),
                                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
                }
                if (const json* tracks = listAt(st, "tracks")) {
                    for (size_t i = 0; i < tracks->size(); ++i) {
                        const std::string tw = "track " + std::to_string(i);
                        if (!isObject(st, (*tracks)[i], tw)) continue;
                        TemplateSettings ts((*tracks)[i], st.where() + ": " + tw);
                        AnimationTrack track;
                        parseTrack(ts, track);
                        ts.warnUnread();
                        // The track is moved into the state only once its keys are read and
                        // sorted.
                        state.tracks.push_back(std::move(track));
                    }
                }
                st.warnUnread();
                a->states.push_back(std::move(state));
            }
        }
    }
    // Can only be checked once all the states are in the list HasState looks through. A wrong name
    // is reported, but the animator is still returned with it.
    if (!a->defaultState.empty() && !a->HasState(a->defaultState))
        s.error("default state '" + a->defaultState + "' is not one of its states");
    return a;
}

Prototype parseParticles(const TemplateSettings& s) {
    auto p = std::make_shared<ParticleEmitter>();
    s.read("duration", p->duration);
    s.read("loop", p->loop);
    s.read("playOnAwake", p->playOnAwake);
    // The limits come from ParticleEmitter itself, so the file and the component share one bound
    // for rates, burst counts and live particles.
    s.readClamped("rate", p->rate, 0.0f, ParticleEmitter::kRateLimit);
    if (const json* bursts = listAt(s, "bursts")) {
        for (size_t i = 0; i < bursts->size(); ++i) {
            const std::string what = "burst " + std::to_string(i);
            if (!isObject(s, (*bursts)[i], what)) continue;
            TemplateSettings b((*bursts)[i], s.where() + ": " + what);
            ParticleBurst burst;
            b.read("time", burst.time);
            b.readClamped("count", burst.count, 0, ParticleEmitter::kParticleLimit);
            b.warnUnread();
            p->bursts.push_back(burst);
        }
    }
    s.readRange("lifetime", p->lifetimeMin, p->lifetimeMax);
    s.readRange("speed", p->speedMin, p->speedMax);
    s.readChoice("shape", p->shape, {{"cone", EmitterShape::Cone}, {"sphere", EmitterShape::Sphere}});
    s.read("angle", p->angle);
    s.read("radius", p->radius);
    s.read("gravity", p->gravity);
    s.read("startSize", p->startSize);
    // The order matters: the end value is first set to the start value just read, then replaced if
    // the file has its own. A startSize of 0.5 with no endSize therefore holds 0.5 throughout, and
    // the colours below follow the same rule.
    p->endSize = p->startSize;
    s.read("endSize", p->endSize);
    s.readColor("startColor", p->startColor);
    p->endColor = p->startColor;
    s.readColor("endColor", p->endColor);
    s.readChoice("space", p->space, {{"local", SimulationSpace::Local}, {"world", SimulationSpace::World}});
    s.readClamped("maxParticles", p->maxParticles, 0, ParticleEmitter::kParticleLimit);
    s.readChoice("stopAction", p->stopAction,
                 {{"none", StopAction::None}, {"disable", StopAction::Disable}, {"destroy", StopAction::Destroy}});
    s.read("unscaledTime", p->unscaledTime);
    // Read as a signed int and converted afterwards, so -1 becomes 4294967295. Without the key the
    // emitter keeps its own default seed.
    int seed = 0;
    if (s.read("seed", seed)) p->seed = static_cast<std::uint32_t>(seed);
    return p;
}

Prototype parseComponent(const TemplateSettings& s) {
    std::string type;
    if (!s.read("type", type)) {
        s.error("needs a \"type\"; left out");
        return nullptr;
    }
    // Asked before making anything, so a misspelt type gets its own log line and the rest of the
    // object still loads.
    if (!ComponentRegistry::has(type)) {
        s.error("unknown component type '" + type + "'; left out");
        return nullptr;
    }
    // Stands in when "settings" is absent or not an object, so the component is still made, with
    // nothing set from the file.
    static const json kNoSettings = json::object();
    const json* settings = s.get("settings");
    if (settings && !settings->is_object()) {
        s.error("'settings' should be an object {...}");
        settings = nullptr;
    }
    TemplateSettings cs(settings ? *settings : kNoSettings, s.where() + ": " + type);
    // The factory reads what it needs from cs while it makes the component, so the warning about
    // unread keys can only come after this call. A null result leaves the component out.
    std::unique_ptr<Component> c = ComponentRegistry::make(type, cs);
    cs.warnUnread();
    if (!c) return nullptr;
    bool enabled = true;
    if (s.read("enabled", enabled)) c->SetEnabled(enabled);
    // Ownership moves into a shared pointer to const: from here on the component is a model to
    // copy from and is not changed again.
    return Prototype(std::move(c));
}

// One object of the tree; `where` names it in log lines ("Template 'x': root/Body").
// `depth` counts the root as 1.
void parseNode(const json& j, const std::string& origin, const std::string& path, TemplateNode& node, int depth) {
    TemplateSettings s(j, "Template '" + origin + "': " + path);
    s.read("name", node.name);
    s.read("tag", node.tag);
    // Read into a copy first, so a number outside 0 to 31 is logged and the node keeps the layer
    // it had.
    int layer = node.layer;
    if (s.read("layer", layer)) {
        if (layer >= 0 && layer < 32)
            node.layer = layer;
        else
            s.error("'layer' should be between 0 and 31, got " + std::to_string(layer));
    }
    s.read("active", node.active);
    s.read("position", node.position);
    readEuler(s, "rotation", node.rotation);
    // Scale may be a single number or a vector, so the value's type is looked at before choosing
    // how to read it.
    if (const json* scale = s.get("scale"); scale && scale->is_number())
        node.scale = Vector3(scale->get<float>());
    else if (scale)
        s.read("scale", node.scale);

    // Handles a key that holds one object, giving at most one component. The parser gets settings
    // of its own, and unread keys are reported against that section's path even when the parser
    // returned null.
    auto section = [&](std::string_view key, auto parse) {
        const json* v = s.get(key);
        if (!v) return;
        if (!v->is_object()) {
            s.error("'" + std::string(key) + "' should be an object {...}");
            return;
        }
        TemplateSettings sub(*v, s.where() + ": " + std::string(key));
        if (Prototype p = parse(sub)) node.components.push_back(std::move(p));
        sub.warnUnread();
    };
    // Handles a key that holds a list, giving up to one component per entry. A bad entry is
    // skipped alone, and its index appears in the log path.
    auto list = [&](std::string_view key, auto parse) {
        const json* v = listAt(s, key);
        if (!v) return;
        for (size_t i = 0; i < v->size(); ++i) {
            const std::string what = std::string(key) + " " + std::to_string(i);
            if (!isObject(s, (*v)[i], what)) continue;
            TemplateSettings sub((*v)[i], s.where() + ": " + what);
            if (Prototype p = parse(sub)) node.components.push_back(std::move(p));
            sub.warnUnread();
        }
    };

    // The whole mesh list becomes a single renderer, unlike colliders and components, which give
    // one each. An empty list still adds a renderer, with no parts.
    if (const json* mesh = listAt(s, "mesh")) node.components.push_back(parseMesh(s, *mesh));
    section("shadow", parseShadow);
    section("billboard", parseBillboard);
    section("text", parseText);
    list("colliders", parseCollider);
    section("animator", parseAnimator);
    section("particles", parseParticles);
    // Last of the sections, whatever the order of keys in the file. Prototypes are copied onto an
    // object in the order they were added, so by the time these are copied its mesh, colliders and
    // animator have had their turn.
    list("components", parseComponent);

    const json* children = listAt(s, "children");
    // With the root at depth 1, a node at depth 63 may still have children, and one at depth 64 is
    // kept but loses its own. This also bounds the recursion in buildChildren, which walks the
    // same tree.
    if (children && !children->empty() && depth >= kMaxObjectDepth) {
        s.error("children nested deeper than " + std::to_string(kMaxObjectDepth) + " objects; left out");
        children = nullptr;
    }
    if (children) {
        for (size_t i = 0; i < children->size(); ++i) {
            if (!isObject(s, (*children)[i], "child " + std::to_string(i))) continue;
            TemplateNode child;
            const json& cj = (*children)[i];
            // The name is looked up ahead of parsing so that log lines from inside the child can
            // carry it. Without a usable name the path shows the default a new node starts with.
            const std::string childName = cj.contains("name") && cj["name"].is_string() ? cj["name"].get<std::string>()
                                                                                         : child.name;
            parseNode(cj, origin, path + "/" + childName, child, depth + 1);
            node.children.push_back(std::move(child));
        }
    }
    s.warnUnread();
}

// Gives a template without a name of its own one taken from its path: "props/Tower.json" becomes
// "Tower". The length test keeps a file called just ".json" from ending up with an empty name.
std::string baseName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.size() > 5 && name.ends_with(".json")) name.resize(name.size() - 5);
    return name;
}

// Shared pointers let a template live on after the cache is cleared, for as long as someone still
// holds it.
std::map<std::string, std::shared_ptr<const Template>, std::less<>>& cache() {
    static std::map<std::string, std::shared_ptr<const Template>, std::less<>> c;
    return c;
}

// ---- building ----

void applyPose(GameObject* go, const TemplateNode& n) {
    // The active flag is left out on purpose: for a root it must wait until the tree is built, so
    // callers set it themselves.
    go->tag = n.tag;
    go->layer = n.layer;
    go->transform()->setLocalPosition(n.position);
    go->transform()->setLocalRotation(n.rotation);
    go->transform()->setLocalScale(n.scale);
}

std::string typeName(const Component& c) {
    // typeid on a reference gives the actual derived type. __cxa_demangle allocates its result
    // with malloc, hence the std::free deleter, and if it fails the raw name is returned, so a log
    // line still says something.
    int status = 0;
    const char* mangled = typeid(c).name();
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? demangled.get() : mangled;
}

void copyComponents(const GameObject& from, GameObject& to) {
    for (const auto& c : from.components()) {
        // The new object was created with a transform of its own, and its pose is copied
        // separately.
        if (c.get() == from.transform()) continue;
        // A kind the registry can't copy costs only that component; the rest of the object is
        // still copied.
        if (!ComponentRegistry::copy(*c, to))
            Log::warning("Instantiate: the copy of '" + from.name + "' goes without its " + typeName(*c) +
                         ", a kind that can't be copied (not in ComponentRegistry)");
    }
}

void buildChildren(const TemplateNode& n, GameObject* go) {
    // An object's own components are added before its children exist. A component that looks for
    // its children has to wait until it wakes, which happens when the root is activated.
    for (const auto& proto : n.components) ComponentRegistry::copy(*proto, *go);
    for (const TemplateNode& child : n.children) {
        GameObject* k = GameObject::Create(child.name, go->transform());
        applyPose(k, child);
        // The root is still inactive, so this changes the flag without callbacks.
        k->SetActive(child.active);
        buildChildren(child, k);
    }
}

void copyChildren(const GameObject& from, GameObject* to) {
    // Same order as buildChildren, but from a live object, so the current field values are copied
    // and not those of the template it came from.
    copyComponents(from, *to);
    for (const Transform* t : from.transform()->children()) {
        const GameObject& src = *t->gameObject();
        // Children keep their plain names; "(Clone)" is added to the root alone.
        GameObject* k = GameObject::Create(src.name, to->transform());
        k->tag = src.tag;
        k->layer = src.layer;
        k->transform()->setLocalPosition(t->localPosition());
        k->transform()->setLocalRotation(t->localRotation());
        k->transform()->setLocalScale(t->localScale());
        // Uses the child's own flag, so a child that is off only because its parent is off does
        // not become switched off itself in the copy.
        k->SetActive(src.activeSelf());
        copyChildren(src, k);
    }
}

// Makes the root inactive while its tree is built, so no component wakes
// before all of them exist, then gives it its own active flag.
GameObject* startRoot(const std::string& name, Transform* parent) {
    GameObject* go = GameObject::Create(name, parent);
    go->SetActive(false);
    return go;
}

void placeRoot(GameObject* go, const Vector3* position, const Quaternion* rotation) {
    // A null pointer means keep the pose the object has. These set the world pose, so a given
    // position holds whatever the parent's own position is.
    if (position) go->transform()->setPosition(*position);
    if (rotation) go->transform()->setRotation(*rotation);
}

GameObject* spawn(const Template& t, Transform* parent, const Vector3* position, const Quaternion* rotation) {
    GameObject* go = startRoot(t.name() + "(Clone)", parent);
    applyPose(go, t.root());
    // Has to come after applyPose, which would otherwise put the template's own pose back over the
    // requested one. The scale from the template stays in either case.
    placeRoot(go, position, rotation);
    buildChildren(t.root(), go);
    // The tree is complete and placed by now, so components that wake here find their siblings,
    // their children and the final position.
    go->SetActive(t.root().active);
    return go;
}

GameObject* copyOf(const GameObject* original, Transform* parent, const Vector3* position, const Quaternion* rotation) {
    if (!original) {
        Log::error("Instantiate: nothing to copy");
        return nullptr;
    }
    GameObject* go = startRoot(original->name + "(Clone)", parent);
    const Transform* from = original->transform();
    go->tag = original->tag;
    go->layer = original->layer;
    go->transform()->setLocalScale(from->localScale());
    // Under a parent the copy takes over the local pose; without one it takes the world pose, so
    // it appears where the original is. Take an original at local x = 1 under a plain parent at x
    // = 5: copied under another at x = 10 it lands at 11, copied with no parent at 6. The scale is
    // the local one both times.
    if (parent) {
        go->transform()->setLocalPosition(from->localPosition());
        go->transform()->setLocalRotation(from->localRotation());
    } else {
        go->transform()->setPosition(from->position());
        go->transform()->setRotation(from->rotation());
    }
    placeRoot(go, position, rotation);
    copyChildren(*original, go);
    go->SetActive(original->activeSelf());
    return go;
}

} // namespace

std::shared_ptr<const Template> Template::parse(std::string_view text, const std::string& origin,
                                                const std::string& defaultName) {
    // Text that is too deep, not valid JSON or not an object gives null, and the caller gets no
    // template. Faults further in are only logged, and the template is returned with what could be
    // read.
    if (nestedTooDeeply(text)) {
        Log::error("Template '" + origin + "' is nested deeper than " + std::to_string(kMaxTextDepth) +
                   " levels; not loaded");
        return nullptr;
    }
    json j;
    try {
        j = json::parse(text);
    } catch (const json::exception& e) {  // a syntax fault, or a number beyond any double
        Log::error("Template '" + origin + "' is not valid JSON: " + e.what());
        return nullptr;
    }
    if (!j.is_object()) {
        Log::error("Template '" + origin + "' should hold one object {...}");
        return nullptr;
    }
    auto t = std::shared_ptr<Template>(new Template());
    t->path_ = origin;
    // Set before parseNode, so a "name" in the file replaces it and a file without one keeps it.
    t->root_.name = defaultName;
    parseNode(j, origin, j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : defaultName,
              t->root_, 1);
    return t;
}

std::shared_ptr<const Template> Templates::load(const std::string& resourcePath) {
    auto& c = cache();
    // The key is the path exactly as given, so two spellings of one path are parsed and kept
    // separately.
    if (auto it = c.find(resourcePath); it != c.end()) return it->second;
    std::optional<std::string> text = Resources::loadText(resourcePath);
    if (!text) {
        Log::error("Template '" + resourcePath + "' not found");
        return nullptr;
    }
    std::shared_ptr<const Template> t = Template::parse(*text, resourcePath, baseName(resourcePath));
    // Only successes are kept. A missing or broken template is looked for again, and logged again,
    // on the next call.
    if (t) c[resourcePath] = t;
    return t;
}

void Templates::clearCache() { cache().clear(); }

int Templates::cachedCount() { return static_cast<int>(cache().size()); }

// Null position and rotation keep the root pose from the template, taken as local to the parent.
GameObject* Instantiate(const Template& original, Transform* parent) { return spawn(original, parent, nullptr, nullptr); }

GameObject* Instantiate(const Template& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    // Both arguments are references that last through the call, so passing their addresses on is
    // fine; spawn keeps neither.
    return spawn(original, parent, &position, &rotation);
}

GameObject* Instantiate(const std::shared_ptr<const Template>& original, Transform* parent) {
    // Lets the result of a failed load be passed straight in: the outcome is null, with no further
    // log line, as the load has reported the reason.
    return original ? spawn(*original, parent, nullptr, nullptr) : nullptr;
}

GameObject* Instantiate(const std::shared_ptr<const Template>& original, const Vector3& position,
                        const Quaternion& rotation, Transform* parent) {
    return original ? spawn(*original, parent, &position, &rotation) : nullptr;
}

GameObject* Instantiate(const std::string& templatePath, Transform* parent) {
    // The first call for a path reads and parses the file; later ones copy from the cached
    // template. Loading it ahead of time moves that cost out of play.
    return Instantiate(Templates::load(templatePath), parent);
}

GameObject* Instantiate(const std::string& templatePath, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    return Instantiate(Templates::load(templatePath), position, rotation, parent);
}

GameObject* Instantiate(const GameObject* original, Transform* parent) {
    // Unlike the template overloads, a null original is logged as an error here, since no earlier
    // step has reported it.
    return copyOf(original, parent, nullptr, nullptr);
}

GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    return copyOf(original, parent, &position, &rotation);
}

} // namespace qm
