// tables dump NAME [--assets DIR]: every row of one table as the loader parses
// it (one JSON object a line, values after their divisors), then the log lines
// the load wrote. tables check [--assets DIR]: the cross-check of all seven.
#include "TablesCommand.h"

#include "data/CsvJson.h"
#include "data/Hero.h"
#include "data/Item.h"
#include "data/MapLevel.h"
#include "data/Monster.h"
#include "data/MonsterWave.h"
#include "data/Skill.h"
#include "data/TablesCheck.h"
#include "data/TeemoSkill.h"
#include "platform/Log.h"
#include "platform/Resources.h"

#include <cstdio>
#include <iostream>
#include <optional>

namespace {

int tablesUsage() {
    std::fprintf(stderr,
                 "usage: quillmere-cli tables dump NAME [--assets DIR]\n"
                 "       quillmere-cli tables check [--assets DIR]\n"
                 "NAME is one of Hero, Monster, MonsterWave, MapLevel, Skill, TeemoSkill, Item.\n");
    return 2;
}

// Row decides how the columns are parsed and which fields are printed. Bytes that are not valid
// UTF-8 come out as the replacement character, since the default handler would throw partway
// through the table.
template <class Row>
void printRows(const std::string& text) {
    for (const Row& row : csv::readRows<Row>(text))
        std::cout << csv::toJson(row).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
}

int dump(const std::string& name) {
    bool loaded = true;
    // Opened before the text is read, so lines logged by the read and by the parse are both held
    // back and printed after the rows.
    qm::LogCapture log;
    {
        const std::string text = csv::resourceText("csv/" + name);
        // Only an empty text makes the exit status 1; trouble in single rows shows in the log
        // lines alone.
        loaded = !text.empty();
        // A name added to tables::kTableNames needs a branch here too, or its dump prints no rows.
        if (name == "Hero") printRows<Hero>(text);
        else if (name == "Monster") printRows<Monster>(text);
        else if (name == "MonsterWave") printRows<MonsterWave>(text);
        else if (name == "MapLevel") printRows<MapLevel>(text);
        else if (name == "Skill") printRows<Skill>(text);
        else if (name == "TeemoSkill") printRows<TeemoSkill>(text);
        else if (name == "Item") printRows<Item>(text);
    }
    for (const qm::LogLine& line : log.lines()) std::cout << qm::toString(line.level) << ": " << line.text << "\n";
    return loaded ? 0 : 1;
}

int check() {
    std::vector<std::string> problems = tables::checkTables(tables::loadShippedTexts());
    if (problems.empty()) {
        std::cout << "tables check: the seven tables agree.\n";
        return 0;
    }
    for (const std::string& p : problems) std::cout << p << "\n";
    std::cout << "tables check: " << problems.size() << (problems.size() == 1 ? " problem" : " problems") << ".\n";
    return 1;
}

// The match is exact, case included: "Hero" passes and "hero" gets the usage text.
bool isTableName(const std::string& name) {
    for (const char* n : tables::kTableNames)
        if (name == n) return true;
    return false;
}

} // namespace

int tablesCommand(const std::vector<std::string>& args) {
    if (args.size() < 2) return tablesUsage();
    const std::string& action = args[1];
    std::optional<std::string> name;
    // Where the options begin: index 2 after "check", index 3 after "dump NAME".
    size_t i = 2;
    if (action == "dump") {
        if (args.size() < 3 || !isTableName(args[2])) return tablesUsage();
        name = args[2];
        i = 3;
    } else if (action != "check") {
        return tablesUsage();
    }
    for (; i < args.size(); ++i) {
        // The root is set before dump or check reads a table. An --assets at the end with no value
        // falls to the usage text.
        if (args[i] == "--assets" && i + 1 < args.size()) qm::Resources::setRoot(args[++i]);
        else return tablesUsage();
    }
    // Only the dump branch sets name, so its presence picks the action.
    return name ? dump(*name) : check();
}
