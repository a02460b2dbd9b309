/*
 * Checks the texts of the seven game tables for mistakes and returns them as readable lines, each
 * naming its table and, where there is one, the row. A Checker first parses every text into rows,
 * noting what does not load, and then tests the rows against fixed rules and against each other,
 * such as a hero's skill id against the skill table. A problem does not stop the run, so one pass
 * reports as much as it can. Rules about behaviours come from a fixed list keyed by a hero's
 * resource.
 */
#include "data/TablesCheck.h"

#include "data/Hero.h"
#include "data/Item.h"
#include "data/MapLevel.h"
#include "data/Monster.h"
#include "data/MonsterWave.h"
#include "data/Skill.h"
#include "data/TeemoSkill.h"
#include "platform/Log.h"
#include "platform/Parse.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

namespace tables {

// The pointer leads into this object, so a caller can fill the text through it. Names are matched
// exactly, without the "csv/" prefix; an unknown one gives null.
std::string* TableTexts::byName(const std::string& name) {
    if (name == "Hero") return &Hero;
    if (name == "Monster") return &Monster;
    if (name == "MonsterWave") return &MonsterWave;
    if (name == "MapLevel") return &MapLevel;
    if (name == "Skill") return &Skill;
    if (name == "TeemoSkill") return &TeemoSkill;
    if (name == "Item") return &Item;
    return nullptr;
}

TableTexts loadShippedTexts() {
    TableTexts texts;
    // The result of byName is used without a null check, so a name added to kTableNames needs its
    // branch there as well.
    for (const char* name : kTableNames) *texts.byName(name) = csv::resourceText(std::string("csv/") + name);
    return texts;
}

namespace {

// How each behaviour fires (the defenders' attack types) and which effects its
// information sheet can describe. An effect outside these would still act in
// battle while the sheet says something else.
enum class Fire { Bullet, Splash, Line, OnePlace, Round, FanLine, Bomb, BuffHero, FireBreath };

// One hero behaviour: how its normal attack and its skill fire, and the buffType values allowed
// for each. An empty set allows none; the tower has one for its skill, which checkHeroes never
// looks up because a tower's skill must be 0.
struct Behaviour {
    const char* resource;
    Fire normal;
    Fire skill;
    std::set<int> normalEffects;
    std::set<int> skillEffects;
};

// Built once on the first call and kept for the run, so the pointers behaviourOf returns stay
// valid.
const std::vector<Behaviour>& behaviours() {
    static const std::vector<Behaviour> list = {
        {"hero_jinx", Fire::Bullet, Fire::Bomb, {0}, {0}},
        {"hero_aixi", Fire::Bullet, Fire::Line, {1, 5}, {2, 6}},        // slows; the rocket paralyses
        {"hero_nunu", Fire::Bullet, Fire::Round, {1, 5}, {2, 6}},       // slows; the ice circle freezes
        {"hero_gailun", Fire::Round, Fire::OnePlace, {0}, {3}},         // the wind arrow shocks
        {"hero_lakes", Fire::Bomb, Fire::Splash, {0}, {0}},
        {"hero_luckylady", Fire::Bullet, Fire::FanLine, {0}, {0}},
        {"hero_anni", Fire::Bullet, Fire::FireBreath, {4}, {4}},        // both burn
        {"hero_suolaka", Fire::OnePlace, Fire::BuffHero, {0}, {104}},  // the buff circle
        {"hero_tower", Fire::Bullet, Fire::Bullet, {0}, {}},
    };
    return list;
}

// Null means the resource is unknown. checkHeroes reports that once, and checkAttack then leaves
// out the rules that depend on the behaviour.
const Behaviour* behaviourOf(const std::string& resource) {
    for (const Behaviour& b : behaviours())
        if (resource == b.resource) return &b;
    return nullptr;
}

// The ways of firing that send out a projectile and so need a bulletSpeed; the others may leave it
// at 0.
bool flies(Fire f) { return f == Fire::Bullet || f == Fire::Line || f == Fire::FanLine || f == Fire::Bomb; }

// The buffType of the buff circle, which acts on defenders and so lies outside the monster effects
// 1 to 6.
constexpr int kBuffCircle = 104;

// Stream output drops trailing zeros, so 1.5 reads "1.5" in a message where std::to_string would
// give "1.500000".
std::string num(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// Holds the parsed rows of all tables and the problems found so far. Made for a single run,
// because run() moves the problem list out.
class Checker {
public:
    explicit Checker(const TableTexts& texts) : texts_(texts) {}

    // All tables are read before the first check because the checks look across them: heroes need
    // skills, levels need heroes and waves, waves need levels and monsters. Loading problems
    // therefore come first in the result.
    std::vector<std::string> run() {
        heroes_ = read<Hero>("Hero", texts_.Hero);
        monsters_ = read<Monster>("Monster", texts_.Monster);
        waves_ = read<MonsterWave>("MonsterWave", texts_.MonsterWave);
        levels_ = read<MapLevel>("MapLevel", texts_.MapLevel);
        skills_ = read<Skill>("Skill", texts_.Skill);
        teemo_ = read<TeemoSkill>("TeemoSkill", texts_.TeemoSkill);
        items_ = read<Item>("Item", texts_.Item);
        checkHeroes();
        checkSkills();
        checkMonsters();
        checkLevels();
        checkWaves();
        checkTeemoSkills();
        checkItems();
        // A member is not moved on return by itself; without std::move the list would be copied.
        return std::move(problems_);
    }

private:
    void problem(std::string text) { problems_.push_back(std::move(text)); }

    // Reads one table, reporting what keeps it from loading cleanly: a missing
    // file, column names that differ from the row's fields, carriage returns
    // (they would stay on the last text field), failed fields, repeated ids.
    template <class Row>
    std::vector<Row> read(const char* table, const std::string& text) {
        const std::string t = table;
        // The later checks still run on the empty list, so one missing table also brings up the
        // rows that others expect in it, such as the first boss.
        if (text.empty()) {
            problem(t + ": the table is missing or empty");
            return {};
        }
        std::vector<std::string> expected;
        for (const csv::Column<Row>& c : Row::columns()) expected.push_back(c.name);
        std::vector<std::string> header;
        for (std::string_view name : csv::headerNames(text)) header.emplace_back(name);
        // Comparing the vectors tests order and number as well as spelling, so two swapped columns
        // are reported too. Reading goes on regardless, to find the other problems.
        if (header != expected) problem(t + ": line 0 does not name the columns " + join(expected));
        if (text.find('\r') != std::string::npos)
            problem(t + ": carriage returns in the file; save it with line feeds only");
        std::vector<csv::FieldFailure> failures;
        std::vector<Row> rows;
        {
            // The braces end the capture right after the read, so later log output is not held
            // back.
            qm::LogCapture quiet;  // the failures are reported below with their place
            rows = csv::readRows<Row>(text, &failures);
        }
        for (const csv::FieldFailure& f : failures)
            problem(t + " line " + std::to_string(f.line) + ", " + f.column + ": " + f.description);
        // Each repeat after the first row is one problem, so an id used three times gives two. The
        // repeated rows stay in the result and are checked like the others.
        std::set<int> seen;
        for (const Row& row : rows)
            if (!seen.insert(row.id).second)
                problem(t + " " + std::to_string(row.id) + ": the id is repeated; only its first row is used");
        return rows;
    }

    // Puts the comma before every name but the first, so the text has none at its end.
    static std::string join(const std::vector<std::string>& names) {
        std::string s;
        for (const std::string& n : names) s += (s.empty() ? "" : ",") + n;
        return s;
    }

    // Tests each hero row alone, then against the other levels of its kind, its attacks and its
    // price, and finally looks for ids that no row had.
    void checkHeroes() {
        std::set<int> ids;
        // These two maps keep kinds and resources paired: the first holds the resource of each
        // kind, the second the elf kind that owns a resource.
        std::map<int, std::string> kindResource;
        std::map<std::string, int> resourceKind;
        for (const Hero& h : heroes_) {
            const std::string where = "Hero " + std::to_string(h.id) + ": ";
            ids.insert(h.id);
            // The last digit is the level and the rest the kind: 40032 is kind 4003 at level 2,
            // and 41001 is the tower kind 4100 at level 1.
            const int kind = h.id / 10;
            const int level = h.id % 10;
            const bool tower = kind == 4100;
            const bool elf = kind >= 4001 && kind <= 4008;
            // The rules below rely on a valid kind and level, so a row outside the range gets this
            // one problem and is skipped.
            if ((!tower && !elf) || level < 1 || level > 3) {
                problem(where + "id out of range (40011..40083 or 41001..41003, last digit the level 1..3)");
                continue;
            }
            if (h.level != level) problem(where + "level " + std::to_string(h.level) + " differs from the id's last digit");
            const Behaviour* b = behaviourOf(h.resource);
            if (!b) {
                // At most one of these three is reported per row, as the later tests need a known
                // resource.
                problem(where + "unknown resource \"" + h.resource + "\"");
            } else if (tower != (h.resource == "hero_tower")) {
                problem(where + (tower ? "a tower must be \"hero_tower\"" : "an elf cannot be \"hero_tower\""));
            } else if (kind == 4008 && h.resource != "hero_suolaka") {
                problem(where + "the eighth kind is the buffing kind \"hero_suolaka\"");
            }
            // emplace keeps an existing entry, so the first row of a kind sets the resource the
            // other levels are compared with; fresh is true for that row only.
            auto [it, fresh] = kindResource.emplace(kind, h.resource);
            if (!fresh && it->second != h.resource) problem(where + "resource differs from the kind's other levels");
            // Done once per kind, or levels 2 and 3 would count as second owners of their own
            // resource. Towers stay out of this map.
            if (elf && fresh) {
                auto [other, unique] = resourceKind.emplace(h.resource, kind);
                if (!unique) problem(where + "\"" + h.resource + "\" is already the behaviour of kind " + std::to_string(other->second));
            }
            // Level 3 is the top, so only levels 1 and 2 need a row to upgrade to.
            if (level < 3 && !find(heroes_, h.id + 1)) problem(where + "no next-level row " + std::to_string(h.id + 1));
            if (h.atkPower <= 0 || h.atkSpeed <= 0 || h.atkRange <= 0)
                problem(where + "atkPower, atkSpeed and atkRange must be above 0");
            if (h.skillper < 0 || h.skillper > 1) problem(where + "skillper " + num(h.skillper) + " is not a chance 0..1");
            if (elf) checkCosts(h, where);
            // A missing lower level gives null and skips the comparison. Equal values pass, and a
            // higher atkSpeed counts as weaker, unlike power and range.
            if (const Hero* below = level > 1 ? find(heroes_, h.id - 1) : nullptr) {
                if (h.atkPower < below->atkPower || h.atkRange < below->atkRange || h.atkSpeed > below->atkSpeed)
                    problem(where + "weaker than its level below (power, range or speed)");
            }
            // Called even when the behaviour is unknown: whether the Skill row exists can still be
            // checked.
            checkAttack(h, where, false, b);
            if (tower) {
                if (h.skill != 0) problem(where + "towers have no skill; skill must be 0");
            } else {
                checkAttack(h, where, true, b);
            }
        }
        // Asks for all 24 elf rows, 8 kinds by 3 levels, by id. This also catches a missing level
        // 1, which the next-level test above cannot see.
        for (int kind = 4001; kind <= 4008; ++kind)
            for (int level = 1; level <= 3; ++level)
                if (!ids.count(kind * 10 + level)) problem("Hero: missing defender " + std::to_string(kind * 10 + level));
        for (int level = 1; level <= 3; ++level)
            if (!ids.count(41000 + level)) problem("Hero: missing tower " + std::to_string(41000 + level));
    }

    // Placing costs buildCost and upgrading the next row's buildCost, so a
    // defender at level n has cost the sum of its rows up to n; selling it
    // must give back less than that.
    void checkCosts(const Hero& h, const std::string& where) {
        if (h.buildCost <= 0) problem(where + "buildCost must be above 0");
        // Starts at level 1 of the same kind: for 40013 that is 40013 - 3 + 1 = 40011. With
        // buildCost 100, 150 and 200 the sum is 450, so a sellPrice of 449 passes and 450 is
        // reported. Missing levels add nothing.
        int spent = 0;
        for (int id = h.id - h.id % 10 + 1; id <= h.id; ++id)
            if (const Hero* r = find(heroes_, id)) spent += r->buildCost;
        if (h.sellPrice < 0 || h.sellPrice >= spent)
            problem(where + "sellPrice " + std::to_string(h.sellPrice) + " is not below the " + std::to_string(spent) +
                    " mushrooms spent on it");
    }

    // Checks one of a hero's two attacks: the Skill row must exist, carry an effect the behaviour
    // allows and have the numbers its way of firing needs. The same row can be tested for several
    // heroes, each with its own behaviour.
    void checkAttack(const Hero& h, const std::string& where, bool isSkill, const Behaviour* b) {
        const int id = isSkill ? h.skill : h.normalAtk;
        const char* column = isSkill ? "skill" : "normalAtk";
        const Skill* s = find(skills_, id);
        if (!s) {
            problem(where + column + " " + std::to_string(id) + " is not a Skill row");
            return;
        }
        // Without a behaviour there is no way of firing to judge the row by.
        if (!b) return;
        const std::string at = where + column + " " + std::to_string(id) + ": ";
        const Fire fire = isSkill ? b->skill : b->normal;
        const std::set<int>& allowed = isSkill ? b->skillEffects : b->normalEffects;
        if (!allowed.count(s->buffType))
            problem(at + "buffType " + std::to_string(s->buffType) + " is not the effect the information sheet gives " +
                    b->resource);
        // A buff circle is judged by its strength and duration instead of damagePer, which may
        // stay 0.
        if (fire == Fire::BuffHero) {
            if (s->bufferEffect <= 0 || s->buffTime <= 0)
                problem(at + "a buff circle needs a bufferEffect and a buffTime above 0");
        } else if (s->damagePer <= 0) {
            problem(at + "damagePer must be above 0");
        }
        // A bomb is also a projectile, so it needs both a speed and a radius and can fail both
        // tests.
        if (flies(fire) && s->bulletSpeed <= 0) problem(at + "a projectile needs a bulletSpeed above 0");
        if (fire == Fire::Bomb && s->damageRange <= 0) problem(at + "a bomb needs a damageRange above 0");
    }

    // Rules that hold for a Skill row by itself, whether or not a hero uses it; those that depend
    // on the way of firing are in checkAttack.
    void checkSkills() {
        for (const Skill& s : skills_) {
            const std::string where = "Skill " + std::to_string(s.id) + ": ";
            if (s.resouce1.empty() || s.action.empty()) problem(where + "resouce1 and action must name the attack effect");
            if (!s.actionHit.empty() && s.resouce2.empty()) problem(where + "actionHit needs its folder resouce2");
            if (s.criticalDamage < 1) problem(where + "criticalDamage " + num(s.criticalDamage) + " is below 1");
            // Only effects 1 to 6 need whole seconds: 30 in the file is 3 seconds and passes, 25
            // is 2.5 and is reported. The buff circle, 104, may last a fraction.
            const bool onMonsters = s.buffType >= 1 && s.buffType <= 6;
            // Monsters count effect durations in whole seconds.
            if (onMonsters && (s.buffTime <= 0 || s.buffTime != std::floor(s.buffTime)))
                problem(where + "buffTime " + num(s.buffTime) + " must be whole seconds above 0");
            // The information sheet shows effect damage only for slow, freeze and burn.
            const bool damageShown = s.buffType == 1 || s.buffType == 2 || s.buffType == 4 || s.buffType == kBuffCircle;
            // This covers buffType 0 as well: a row with no effect, or with 3, 5 or 6, must leave
            // bufferEffect at 0.
            if (!damageShown && s.bufferEffect != 0)
                problem(where + "bufferEffect " + num(s.bufferEffect) + " does damage the information sheet never shows");
        }
    }

    void checkMonsters() {
        for (const Monster& m : monsters_) {
            const std::string where = "Monster " + std::to_string(m.id) + ": ";
            if (m.id < 100000 || m.id > 999999) problem(where + "id out of range (six digits)");
            if (m.hp <= 0 || m.speed <= 0) problem(where + "hp and speed must be above 0");
            if (m.mushroom < 0) problem(where + "mushroom must not be negative");
            if (m.action.empty()) problem(where + "action must name its template");
        }
        // Outside the loop, so it is reported for an empty table too.
        if (!find(monsters_, 100151)) problem("Monster: missing 100151, the first boss the tutorial waits for");
    }

    void checkLevels() {
        // 0 stands for no defender found yet. Towers are left out, and only level 1 counts because
        // the higher levels are reached by upgrading. Without any such hero it stays 0 and only a
        // negative startMushuroom is reported.
        int cheapest = 0;
        for (const Hero& h : heroes_)
            if (h.id / 10 != 4100 && h.level == 1 && (cheapest == 0 || h.buildCost < cheapest)) cheapest = h.buildCost;
        for (const MapLevel& l : levels_) {
            const std::string where = "MapLevel " + std::to_string(l.id) + ": ";
            // Undoes the id formula: 100301 / 100 is 1003, % 1000 gives 3, less 1 is map 2; 100301
            // / 100000 is 1, less 1 is world 0. Maps run from 0 to 19.
            const int map = l.id / 100 % 1000 - 1;
            const int world = l.id / 100000 - 1;
            if (l.id % 100 != 1 || map < 0 || map > 19 || world < 0)
                problem(where + "id is not 100101 + 100 x map + 100000 x world");
            if (l.teemoHp <= 0) problem(where + "teemoHp must be above 0");
            if (l.startMushuroom < cheapest)
                problem(where + "startMushuroom " + std::to_string(l.startMushuroom) +
                        " cannot pay for the cheapest defender (" + std::to_string(cheapest) + ")");
            // Uses the same id / 100 rule by which the wave table finds the rows of a level.
            bool hasWaves = std::any_of(waves_.begin(), waves_.end(), [&](const MonsterWave& w) { return w.id / 100 == l.id; });
            if (!hasWaves) problem(where + "no MonsterWave rows");
        }
    }

    // Checks each wave row first while collecting the wave numbers per level, then checks each
    // level's numbers as a whole.
    void checkWaves() {
        std::map<int, std::vector<int>> wavesOfLevel;  // in file order
        // The level, wave and path of the rows seen so far; a failed insert means that slot is
        // taken.
        std::set<std::tuple<int, int, int>> slots;
        for (const MonsterWave& w : waves_) {
            const std::string where = "MonsterWave " + std::to_string(w.id) + ": ";
            const int level = w.id / 100;
            if (!find(levels_, level)) problem(where + "level " + std::to_string(level) + " is not a MapLevel row");
            if (w.difficulty <= 0) problem(where + "difficulty must be above 0");
            if (w.pathnum < 1 || w.wavenum < 1) problem(where + "pathnum and wavenum start at 1");
            if (!slots.emplace(level, w.wavenum, w.pathnum).second)
                problem(where + "a second row for wave " + std::to_string(w.wavenum) + " path " +
                        std::to_string(w.pathnum) + "; only the first is spawned");
            wavesOfLevel[level].push_back(w.wavenum);
            checkSpawnList(w, where);
        }
        // The battle counts waves by rising wave numbers and moves on only to
        // the next number, so a level's rows must go 1, 2, 3... in file order.
        for (const auto& [level, numbers] : wavesOfLevel) {
            const std::string where = "MonsterWave level " + std::to_string(level) + ": ";
            // Equal neighbours are in order, since a wave has one row for each path: 1, 1, 2
            // passes and 1, 2, 1 does not.
            if (!std::is_sorted(numbers.begin(), numbers.end())) problem(where + "rows are not in wave order");
            // The set drops repeats and sorts, so gaps are found even when the rows are out of
            // order, which is reported separately.
            std::set<int> present(numbers.begin(), numbers.end());
            // One line per gap, so a wave number with a few digits too many
            // is one problem, not billions of them.
            long long expected = 1;
            // For waves 1, 3 and 7, expected is 2 when 3 comes, so wave 2 has no row; it is then 4
            // when 7 comes, so waves 4 to 6 have none.
            for (int wave : present) {
                // Numbers below 1 were already reported with their row and must not move expected
                // back.
                if (wave < expected) continue;
                if (wave == expected + 1)
                    problem(where + "wave " + std::to_string(expected) + " has no row");
                else if (wave > expected)
                    problem(where + "waves " + std::to_string(expected) + " to " + std::to_string(wave - 1LL) +
                            " have no row");
                // Added as a long long, because the largest int plus 1 would overflow.
                expected = wave + 1LL;
            }
        }
    }

    // Walks the list entry by entry without copying it. An empty list or a bar at the end leaves
    // an empty entry, which is reported as not being monsterId_count.
    void checkSpawnList(const MonsterWave& w, const std::string& where) {
        std::string_view rest = w.monster;
        while (true) {
            const size_t bar = rest.find('|');
            // With no bar left, the length npos takes all the rest, which is the last entry.
            const std::string_view entry = rest.substr(0, bar);
            const size_t under = entry.find('_');
            const std::string e(entry);
            if (under == std::string_view::npos) {
                problem(where + "spawn entry \"" + e + "\" is not monsterId_count");
            } else {
                // Both halves are judged apart, so one entry can give several problems, such as an
                // unknown monster and a count of 0. A half that does not parse skips its own
                // further test.
                std::optional<int> id = qm::parseInt32(entry.substr(0, under));
                std::optional<int> count = qm::parseInt32(entry.substr(under + 1));
                if (!id || !count) problem(where + "spawn entry \"" + e + "\" does not parse");
                if (id && !find(monsters_, *id)) problem(where + "spawn entry \"" + e + "\" names no Monster row");
                // A count of 0 or less ends the battle as won on the spot.
                if (count && *count < 1) problem(where + "spawn entry \"" + e + "\" spawns nobody");
            }
            // Must come before the step to the next entry: npos + 1 wraps to 0, so nothing would
            // be removed and the loop would never end.
            if (bar == std::string_view::npos) break;
            rest.remove_prefix(bar + 1);
        }
    }

    // Each skill uses other fields, so the id decides which must be above 0. The fields a skill is
    // not tested for are not reported.
    void checkTeemoSkills() {
        for (const TeemoSkill& t : teemo_) {
            const std::string where = "TeemoSkill " + std::to_string(t.id) + ": ";
            switch (t.id) {
            case 81001:
                if (t.skillDamage <= 0) problem(where + "lightning needs a skillDamage above 0");
                break;
            case 82001:
                if (t.buffEffect <= 0 || t.skillTime <= 0) problem(where + "blue buff needs a buffEffect and a skillTime above 0");
                break;
            case 83001:
                if (t.skillDamage <= 0 || t.skillTime <= 0) problem(where + "poison needs a skillDamage and a skillTime above 0");
                break;
            case 84001:
            case 85001:
                if (t.skillTime <= 0) problem(where + "skillTime must be above 0");
                break;
            default: problem(where + "not one of the five Mother Tree skills 81001..85001");
            }
        }
        // The ids lie 1000 apart: 81001, 82001 and so on to 85001.
        for (int id = 81001; id <= 85001; id += 1000)
            if (!find(teemo_, id)) problem("TeemoSkill: missing " + std::to_string(id));
    }

    void checkItems() {
        // The footprints, width then height, that at least one row offers. Rows whose id gives
        // none are reported and add nothing.
        std::set<std::pair<int, int>> shapes;
        for (const Item& i : items_) {
            const std::string where = "Item " + std::to_string(i.id) + ": ";
            std::optional<ItemFootprint> f = itemFootprintOf(i.id);
            if (!f)
                problem(where + "id does not say a footprint (2000x, 2001x, 2002x, 2003x)");
            else
                shapes.emplace(f->sizeW, f->sizeH);
            if (i.hp <= 0) problem(where + "hp must be above 0, or the tree can never fill");
            if (i.mushroom < 0) problem(where + "mushroom must not be negative");
        }
        // The first pair spells out its type, which the bare braces after it take on. A 2 x 1 tree
        // does not stand in for a 1 x 2 one.
        for (auto [w, h] : {std::pair{1, 1}, {2, 1}, {1, 2}, {2, 2}})
            if (!shapes.count({w, h}))
                problem("Item: no tree of footprint " + std::to_string(w) + " x " + std::to_string(h));
        // The trees a "random" map layer draws from.
        for (int id : {20022, 20012, 20011, 20007})
            if (!find(items_, id)) problem("Item: missing " + std::to_string(id) + ", drawn by random layers");
    }

    // Gives the first row with the id, or null. The pointers stay valid during the checks because
    // the row lists no longer change once run() has read them.
    template <class Row>
    static const Row* find(const std::vector<Row>& rows, int id) {
        return csv::findById(rows, id);
    }

    // Only a reference: the texts must outlive the checker.
    const TableTexts& texts_;
    // In the order found: loading problems first, then those of each check in the order run()
    // calls them.
    std::vector<std::string> problems_;
    std::vector<Hero> heroes_;
    std::vector<Monster> monsters_;
    std::vector<MonsterWave> waves_;
    std::vector<MapLevel> levels_;
    std::vector<Skill> skills_;
    std::vector<TeemoSkill> teemo_;
    std::vector<Item> items_;
};

} // namespace

// The checker is a temporary that lives until the call ends, within the life of texts. An empty
// result means no rule was broken.
std::vector<std::string> checkTables(const TableTexts& texts) { return Checker(texts).run(); }

} // namespace tables
