/*
 * Turns on the child that `looks` names for one world and turns off the rest. The registered
 * reader fills the list from a template's settings, and apply() passes the builder's current world
 * to show().
 */
#include "map/SeasonLook.h"

#include <algorithm>

#include "map/Map.h"
#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"

void SeasonLook::show(int world) {
    if (looks.empty()) return;
    // With two looks, world 5 gives look 1 and world -1 gives look 0. The list must not be empty
    // here, or the upper bound would be -1.
    const int chosen = std::clamp(world, 0, static_cast<int>(looks.size()) - 1);
    for (int i = 0; i < static_cast<int>(looks.size()); ++i) {
        qm::Transform* look = transform()->Find(looks[static_cast<size_t>(i)]);
        if (look) look->gameObject()->SetActive(i == chosen);
    }
}

void SeasonLook::apply() { show(Map::STATIC_MAP_WORLD); }

void registerSeasonLook() {
    qm::ComponentRegistry::add<SeasonLook>("SeasonLook", [](SeasonLook& s, const qm::TemplateSettings& t) {
        const nlohmann::json* looks = t.get("looks");
        if (!looks) return;
        if (!looks->is_array()) {
            t.error("\"looks\" should be a list of child paths");
            return;
        }
        for (const nlohmann::json& path : *looks) {
            if (path.is_string())
                s.looks.push_back(path.get<std::string>());
            else
                t.error("\"looks\" holds something that is not a child path");
        }
    });
}
