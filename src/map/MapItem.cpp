#include "map/MapItem.h"

#include "map/SeasonLook.h"
#include "platform/ComponentRegistry.h"

void registerMapComponents() {
    qm::ComponentRegistry::add<MapItem>("MapItem", [](MapItem& m, const qm::TemplateSettings& s) {
        s.read("col", m.col);
        s.read("row", m.row);
    });
    qm::ComponentRegistry::add<Cell>("Cell");
    // Trees dress for the world wherever their templates are made.
    registerSeasonLook();
}
