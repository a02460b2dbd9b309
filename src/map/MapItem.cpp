#include "map/MapItem.h"

#include "platform/ComponentRegistry.h"

void registerMapComponents() {
    qm::ComponentRegistry::add<MapItem>("MapItem", [](MapItem& m, const qm::TemplateSettings& s) {
        s.read("col", m.col);
        s.read("row", m.row);
    });
    qm::ComponentRegistry::add<Cell>("Cell");
}
