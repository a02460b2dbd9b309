// The balance tables ship with the game, but a modder or a bad merge can put
// anything in them. Every table reader and the cross-check must cope with
// any text: a row too short, a number that is not one, a line of commas.
#include <cstdint>
#include <string>
#include <string_view>

#include "data/CsvJson.h"
#include "data/CsvTable.h"
#include "data/Hero.h"
#include "data/Item.h"
#include "data/MapLevel.h"
#include "data/Monster.h"
#include "data/MonsterWave.h"
#include "data/Skill.h"
#include "data/TablesCheck.h"
#include "data/TeemoSkill.h"
#include "platform/Log.h"

namespace {

template <class Row>
void readAll(std::string_view text) {
    std::vector<csv::FieldFailure> failures;
    // Written as the developer tool's dump writes rows: a text that is not
    // UTF-8 is shown with replacement characters, not thrown.
    for (const Row& row : csv::readRows<Row>(text, &failures))
        (void)csv::toJson(row).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qm::Log::setEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    readAll<Hero>(text);
    readAll<Item>(text);
    readAll<MapLevel>(text);
    readAll<Monster>(text);
    readAll<MonsterWave>(text);
    readAll<Skill>(text);
    readAll<TeemoSkill>(text);
    // The cross-check with the text in every table at once: ids that meet
    // themselves, waves that name their own rows.
    tables::TableTexts texts{text, text, text, text, text, text, text};
    (void)tables::checkTables(texts);
    return 0;
}
