// A level's Tiled file: the reader and the maps check must take any text
// without crashing, and whatever reads as a document must give every
// object a cell by plain integer arithmetic.
#include <cstdint>
#include <string>
#include <string_view>

#include "map/Map.h"
#include "map/MapInfo.h"
#include "map/MapsCheck.h"
#include "platform/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qm::Log::setEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    qm::LogCapture quiet;
    std::string why;
    if (std::optional<MapInfo> info = Map::LoadDataFromText(text, &why)) {
        for (const MapInfoLayer& layer : info->layers)
            for (const ObjectOnLayer& o : layer.objects) (void)(o.XMatrix() + o.YMatrix());
    }
    static const maps::Tables tables;  // no rows: the check still walks the whole document
    (void)maps::checkLevel({0, 0}, text, tables);
    return 0;
}
