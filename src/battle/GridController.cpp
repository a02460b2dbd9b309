/*
 * Runs one battle on a grid of cells, from taking over the built map to the win or the loss. Awake
 * sizes the grid, then GenData accepts the cells and paths once and starts the first wave. GenWave
 * starts one GenWavePathNum per path, GenMonster fills monsterList, and Remove1MonsterToMap moves
 * on to the next wave or the win once that list runs empty. The panel handlers and the scripted
 * commands work on the same selected cell, colSel and rowSel, and pay from currentMushroom. Once
 * isFinishedGame is set, nothing more spawns and neither outcome can be settled again.
 */
#include "battle/GridController.h"

#include "battle/BattleScreens.h"
#include "battle/GamePlayController.h"
#include "battle/HPTimo.h"
#include "battle/HeroButton.h"
#include "battle/HeroModel.h"
#include "battle/skill_timo_controller.h"
#include "battle/ItemModel.h"
#include "battle/MonsterModel.h"
#include "battle/dieMushroom.h"
#include "core/CanvasSwitcher.h"
#include "core/GS.h"
#include "data/HeroData.h"
#include "data/MapLevelData.h"
#include "data/MonsterData.h"
#include "data/MonsterWaveData.h"
#include "data/TeemoSkillData.h"
#include "map/Map.h"
#include "map/MapItem.h"
#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/InputScript.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Parse.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "sound/SoundManager.h"
#include "storage/HeroManage.h"
#include "storage/KvUserMap.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <string>

using namespace qm;
using Type = GridItemModel::Type;

namespace {

const Vector4 kWhite{1, 1, 1, 1};
const Vector4 kGrey{0.45f, 0.45f, 0.45f, 1};

// The tolerance lies far below the 0.55 between kWhite and kGrey, so rounding in a stored colour
// does not make followPanels repaint a button on each pass.
bool sameColour(const Vector4& a, const Vector4& b) {
    return std::abs(a.r - b.r) < 1e-4f && std::abs(a.g - b.g) < 1e-4f && std::abs(a.b - b.b) < 1e-4f &&
           std::abs(a.a - b.a) < 1e-4f;
}

// Null is accepted, so callers can pass optional scene parts unchecked, and SetActive is called
// only when the state really changes.
void show(GameObject* object, bool on) {
    if (object && object->activeSelf() != on) object->SetActive(on);
}

template <class T>
void show(const Handle<T>& part, bool on) {
    if (part) show(part->gameObject(), on);
}

// An object's name without the "(Clone)" a copy carries.
std::string bareName(const GameObject* object) {
    std::string name = object ? object->name : std::string();
    // 7 is the length of "(Clone)": "40021(Clone)" becomes "40021", which AddHideHero can then
    // parse as an id.
    if (const auto at = name.find("(Clone)"); at != std::string::npos) name.erase(at, 7);
    return name;
}

// A defender's template; one that is missing only matters once the player
// builds or upgrades to it, so it is a warning here.
std::shared_ptr<const Template> heroTemplate(int id) {
    const std::string path = "Map/MapItem/Hero/" + std::to_string(id);
    if (!Resources::resolve(path)) {
        Log::warning("GridController: no defender template " + path);
        // loadSelectedHeros and AddHideHero store this null in mapHeroObj under the id, so a user
        // of that map has to test the pointer as well as the key.
        return nullptr;
    }
    return Templates::load(path);
}

// A missing template gives a null copy instead of a failure, so callers that use the result test
// it first.
GameObject* copyAt(const std::shared_ptr<const Template>& original, const Vector3& position) {
    return original ? Instantiate(original, position, identityRotation()) : nullptr;
}

// The names leading from root down to object ("" for root itself), or none
// when object is not below root.
std::optional<std::vector<std::string>> pathBelow(const GameObject* root, const GameObject* object) {
    std::vector<std::string> names;
    for (const GameObject* o = object; o; o = o->parentObject()) {
        if (o == root) {
            // The climb gathers names from the bottom up; reversed, they are in the order in which
            // walk goes down.
            std::reverse(names.begin(), names.end());
            return names;
        }
        names.push_back(o->name);
    }
    // Reached when the climb passes the top without meeting root. That differs from an empty list,
    // which stands for root itself.
    return std::nullopt;
}

// Goes down one level per name and takes the first child that matches, so siblings with the same
// name resolve to the first of them. An empty list returns root, and a name that is not found
// returns null.
GameObject* walk(GameObject* root, const std::vector<std::string>& names) {
    GameObject* at = root;
    for (const std::string& name : names) {
        GameObject* next = nullptr;
        for (Transform* child : at->transform()->children())
            if (child->gameObject()->name == name) {
                next = child->gameObject();
                break;
            }
        if (!next) return nullptr;
        at = next;
    }
    return at;
}

// A copied button's parts still name the prototype's children; point them at
// the copy's own.
template <class T>
void relink(Handle<T>& part, const GameObject* prototype, GameObject* copy) {
    if (!part) return;
    const auto names = pathBelow(prototype, part->gameObject());
    GameObject* mine = names ? walk(copy, *names) : nullptr;
    // A part that has no counterpart in the copy becomes null rather than go on pointing into the
    // prototype, where a change of colour or text would hit the wrong button.
    part = mine ? mine->GetComponent<T>() : nullptr;
}

// Erases the first handle that refers to item and keeps the order of the rest; an item that is not
// listed changes nothing.
template <class T>
void removeFrom(std::vector<Handle<T>>& list, const T* item) {
    const auto it = std::find_if(list.begin(), list.end(), [&](const Handle<T>& h) { return h.get() == item; });
    if (it != list.end()) list.erase(it);
}

} // namespace

// ---------------------------------------------------------------- the generator

int GridController::BattleRandom::Range(int min, int max) {
    // max is exclusive while the distribution includes both its ends, hence max - 1: Range(0, 5)
    // draws 0 to 4. An empty or reversed range returns min without a draw, so the generator does
    // not advance.
    if (max <= min) return min;
    std::uniform_int_distribution<int> d(min, max - 1);
    return d(engine_);
}

float GridController::BattleRandom::Range(float min, float max) {
    // Written as a negation so that a NaN bound takes this exit too instead of reaching the
    // distribution.
    if (!(max > min)) return min;
    // The distribution leaves out its upper end, so that end is moved one double above max to let
    // max itself come up. The clamp below catches a draw that lands beyond it.
    std::uniform_real_distribution<double> d(min, std::nextafter(static_cast<double>(max), 1e300));
    const double v = d(engine_);
    return static_cast<float>(v > max ? max : v);
}

GridController::BattleRandom& GridController::rng() {
    if (instance) return instance->random;
    // Serves callers while no battle is registered. The static is seeded once, on first use, so
    // later calls continue its sequence instead of starting it again.
    static BattleRandom shared = [] {
        BattleRandom r;
        r.seed(battleSeed);
        return r;
    }();
    return shared;
}

// ---------------------------------------------------------------- engine

void GridController::Awake() {
    instance = this;
    random.seed(battleSeed);
    // The map builder draws the random trees of the level from the shared
    // generator after this; from the same seed they come out the same.
    qm::Random::seed(battleSeed);
    // Indexed column first, data[col][row]. The records are null until GenData fills them. A
    // negative size counts as 0, because the cast to size_t would turn it into a huge number.
    data.assign(static_cast<size_t>(std::max(numCol, 0)),
                std::vector<std::shared_ptr<GridItemModel>>(static_cast<size_t>(std::max(numRow, 0))));
    levelId = KvUserMap::Instance().IDMoi();
    totalWave = MonsterWaveData::Instance().getNumberWaveLevel(levelId);
    listGift.clear();
    if (MapTrans) transform()->setPosition(MapTrans->position());
}

void GridController::OnEnable() {
    // Scripted runs hand their battle commands to the battle on screen.
    InputScript::setCommandHook([](const nlohmann::json& command) {
        // The hook captures nothing and looks instance up when a command arrives, so after
        // OnDestroy has cleared it a late command is dropped.
        if (GridController* grid = GridController::instance) grid->playCommand(command);
    });
}

void GridController::OnDisable() {
    // Only the registered battle clears the hook. If a newer controller has already taken instance
    // over, the hook serves that one and must stay.
    if (instance == this) InputScript::setCommandHook(nullptr);
}

void GridController::Update() {
    if (!isFinishedGame) followPanels();
}

void GridController::OnDestroy() {
    // A newer battle may have put itself into instance in its own Awake; clearing it without this
    // test would cut that battle off.
    if (instance == this) instance = nullptr;
}

// ---------------------------------------------------------------- the grid

bool GridController::isInGrid(int col, int row) const {
    // The limits are the real sizes of data rather than numCol and numRow, so cellAt and setCell
    // cannot index outside it.
    return col >= 0 && row >= 0 && static_cast<size_t>(col) < data.size() &&
           static_cast<size_t>(row) < data[static_cast<size_t>(col)].size();
}

// The pointer is borrowed: data holds the record, and a setCell or SetNONEitem on the same cell
// may free it. Copy what is needed later before calling either.
GridItemModel* GridController::cellAt(int col, int row) const {
    return isInGrid(col, row) ? data[static_cast<size_t>(col)][static_cast<size_t>(row)].get() : nullptr;
}

bool GridController::setCell(int col, int row, std::shared_ptr<GridItemModel> record) {
    if (!isInGrid(col, row)) return false;
    data[static_cast<size_t>(col)][static_cast<size_t>(row)] = std::move(record);
    return true;
}

// Rows count downwards while z grows upwards, hence ROW - row, and the halves lead from the cell's
// edge to its middle. cellOf is the inverse, so the two must change together.
Vector3 GridController::cellAnchor(int col, int row) {
    // The middle of the cell: x = -93.333 + 13.333 c, z = 60 - 13.333 r on the
    // shipped grid. Worked out from the grid's corner so rows 0 and 9 have one too.
    return {Map::POINTStart.x + Map::CELL_WIDTH * (static_cast<float>(col) + 0.5f), 0,
            Map::POINTStart.z + Map::CELL_HEIGHT * (static_cast<float>(Map::ROW - row) - 0.5f)};
}

GridItemModel* GridController::selectedCell() const { return cellAt(colSel, rowSel); }

// ---------------------------------------------------------------- set-up

void GridController::GenData(MapHandOver handOver) {
    // A second run would add the build buttons again and start another GenWave beside the first.
    if (handedOver_) {
        Log::warning("GridController: the level was handed over already; the second hand-over is ignored");
        return;
    }
    handedOver_ = true;
    for (size_t c = 0; c < data.size() && c < handOver.data.size(); ++c)
        for (size_t r = 0; r < data[c].size() && r < handOver.data[c].size(); ++r)
            if (handOver.data[c][r]) data[c][r] = handOver.data[c][r];
    // From here on each cell inside the grid has a record, if only one of type NONE, so a null
    // from cellAt means a position off the grid.
    for (auto& column : data)
        for (auto& cell : column)
            if (!cell) cell = std::make_shared<GridItemModel>(0, nullptr, Type::NONE);
    // These go in before loadSelectedHeros, which loads only the ids that the two maps do not hold
    // yet.
    for (auto& [id, row] : handOver.heroRows) mapHeroInMap[id] = row;
    for (auto& [id, t] : handOver.heroTemplates) mapHeroObj[id] = t;
    numTeemo = handOver.numTeemo;
    // With numTeemo at 0, setMonsterStartObjects below moves the counter again for a path that is
    // not empty, so this position lasts only when there is a Mother Tree or no usable path.
    GamePlayController* play = GamePlayController::instance;
    if (play && play->TimoHP && handOver.lifeCounterPosition)
        play->TimoHP->transform()->setPosition(*handOver.lifeCounterPosition);

    loadSelectedHeros();
    hideAddPanel();

    const MapLevelData* levels = MapLevelData::Instance;
    mapLevel = levels ? levels->getMapLevelById(levelId) : nullptr;
    if (!mapLevel) Log::error("GridController: no map level " + std::to_string(levelId) + "; no mushrooms, no lives");
    CurrentMushroom(mapLevel ? mapLevel->startMushuroom : 0);

    // Has to come before setMonsterStartObjects, which sizes its per-path lists by listPath. The
    // paths are moved, so handOver no longer holds them afterwards.
    listPath = std::move(handOver.paths);
    setMonsterStartObjects();

    teemoHP = mapLevel ? mapLevel->teemoHp : 0;
    if (play && play->TimoHP)
        if (auto* counter = play->TimoHP->GetComponent<HPTimo>()) counter->setText(teemoHP);

    BattleScreens::get().setTextStage(currentWave, totalWave);
    BattleScreens::get().setMushroom(currentMushroom);
    // GenWave reads listPath, lightStartPlace and the wave numbers, so it starts when all of them
    // are filled.
    StartCoroutine(GenWave());
}

const Hero* GridController::heroRow(int id) const {
    // A stored null counts as no entry and falls through to the full table. The result can still
    // be null; callers then show a price of 0 or refuse to build.
    if (const auto it = mapHeroInMap.find(id); it != mapHeroInMap.end() && it->second) return it->second;
    return HeroData::Instance().getHeroById(id);
}

void GridController::loadSelectedHeros() {
    const std::vector<int> chosen = HeroManage::Instance().heroList;
    for (const int id : chosen) {
        // A chosen id is the first of three consecutive levels: for 40021 the rows and templates
        // of 40021, 40022 and 40023 are fetched, since upgradeHero steps to id + 1.
        for (int k = id; k <= id + 2; ++k) {
            if (!mapHeroInMap.count(k)) {
                if (const Hero* row = HeroData::Instance().getHeroById(k)) mapHeroInMap[k] = row;
                else Log::error("GridController: defender " + std::to_string(k) + " has no row in csv/Hero");
            }
            if (!mapHeroObj.count(k)) mapHeroObj[k] = heroTemplate(k);
        }
        // Without the button prototype or its panel no button is made, but the rows and templates
        // above are loaded all the same, and scripted builds need just those.
        if (!heroButton || !addHeroPanel) continue;
        GameObject* copy = Instantiate(heroButton.get(), addHeroPanel->transform());
        if (!copy) continue;
        // refreshAddPanel finds the button again by this exact name, so both places must change
        // together.
        copy->name = "heroBtn" + std::to_string(id);
        copy->SetActive(true);
        if (auto* button = copy->GetComponent<HeroButton>()) {
            relink(button->iconHero, heroButton.get(), copy);
            relink(button->borderImage, heroButton.get(), copy);
            relink(button->priceTxt, heroButton.get(), copy);
            if (button->iconHero) button->iconHero->sprite = "avartar/" + std::to_string(id);
            if (button->priceTxt) {
                const Hero* row = heroRow(id);
                button->priceTxt->text = std::to_string(row ? row->buildCost : 0);
            }
        }
        if (auto* press = copy->GetComponent<ui::Button>()) {
            relink(press->targetGraphic, heroButton.get(), copy);
            press->onClick.RemoveAllListeners();
            // The listener holds a Handle instead of a bare this, so a press that comes after the
            // controller is gone does nothing. The id is captured by value, one for each button.
            press->onClick.AddListener([grid = Handle<GridController>(this), id] {
                if (grid) grid->handleButtonHero(id);
            });
        }
    }
}

void GridController::setMonsterStartObjects() {
    GamePlayController* play = GamePlayController::instance;
    // Both lists get a slot for each path, null where the path is empty or no object was made.
    // Index i therefore stays path i, and GenMonster may index effectGenMonster after checking
    // against listPath alone.
    lightStartPlace.assign(listPath.size(), nullptr);
    effectGenMonster.assign(listPath.size(), nullptr);
    for (size_t i = 0; i < listPath.size(); ++i) {
        if (listPath[i].empty()) continue;
        const Vector2 first = listPath[i].front();
        // Path points hold column and row as floats. lround keeps 2.9999 from being cut to column
        // 2, as a plain cast would do.
        const Vector3 at = cellAnchor(static_cast<int>(std::lround(first.x)), static_cast<int>(std::lround(first.y)));
        if (play) {
            copyAt(play->tableStartPlaceMonster, at);
            lightStartPlace[i] = copyAt(play->lightStartPlaceMonster, at);
            GameObject* flash = copyAt(play->genMonster, at);
            // The flash stays hidden until GenMonster switches it on for a spawn.
            show(flash, false);
            effectGenMonster[i] = flash;
        }
        // Without a Mother Tree on the map the lives counter stands beside
        // the start of the (last) path.
        if (numTeemo == 0 && play && play->TimoHP)
            play->TimoHP->transform()->setPosition({at.x + 2 * Map::VEC_CellH.x, 2 * Map::VEC_CellH.y + 0.1f,
                                                    at.z + 2 * Map::VEC_CellH.z});
    }
}

// ---------------------------------------------------------------- waves

Routine GridController::GenWave() {
    listThisWaveThisPath.clear();
    // Numbers the waves begun. A spawning routine keeps the value it started with and gives up
    // when the two differ after a wait, so one left over from an earlier wave cannot write into
    // the records of the new one.
    const int generation = ++waveGeneration_;
    const MonsterWaveData& waves = MonsterWaveData::Instance();
    std::vector<int> lit;
    for (size_t i = 0; i < lightStartPlace.size(); ++i) {
        // The wave table counts paths from 1 and the lists here count from 0, hence i + 1. A lamp
        // lit now shows where monsters will come from until GenWavePathNum switches it off.
        const bool has = waves.isExistNextWaveThisPath(levelId, currentWave, static_cast<int>(i) + 1);
        show(lightStartPlace[i].get(), has);
        if (has) lit.push_back(static_cast<int>(i) + 1);
    }
    isinAWave = false;
    BattleScreens::get().guide1Monster2rdWave();
    battleEvent("wave_announced", [&] { return nlohmann::json{{"wave", currentWave}, {"paths", lit}}; });

    co_await seconds(5);

    if (generation != waveGeneration_) co_return;
    // Remove1MonsterToMap sets this flag when it moves on; it is cleared here so that the end of
    // the wave now starting can be noticed in its turn.
    isSetGenNextWave = false;
    isinAWave = true;
    BattleScreens::get().guide1MonsterAppear();
    BattleScreens::get().setTextStage(currentWave, totalWave);
    ++wavesSpawned;
    battleEvent("wave_started", [&] { return nlohmann::json{{"wave", currentWave}}; });
    for (size_t i = 0; i < listPath.size(); ++i) {
        // The record is added before its routine starts, because GenWavePathNum skips storing its
        // total when the slot is not there.
        listThisWaveThisPath.emplace_back();
        StartCoroutine(GenWavePathNum(static_cast<int>(i)));
    }
}

Routine GridController::GenWavePathNum(int pathNum01) {
    const int generation = waveGeneration_;
    const auto index = static_cast<size_t>(pathNum01);
    if (index < lightStartPlace.size()) show(lightStartPlace[index].get(), false);
    const MonsterWave* row = MonsterWaveData::Instance().getMonsterWaveByFullInfo(levelId, currentWave, pathNum01 + 1);
    if (!row) {
        Log::info("mapMonster NULL: levelId: " + std::to_string(levelId) + "; currentWave: " +
                  std::to_string(currentWave) + "; pathNum01" + std::to_string(pathNum01) + " : null");
        co_return;
    }
    difficult = row->difficulty;

    struct Entry {
        std::string id;
        int count;
    };
    std::vector<Entry> entries;
    int total = 0;
    std::string_view list = row->monster;
    // Cuts the list at each '|' and an entry at its first '_' into id and count:
    // "100151_3|100151_2" gives two entries, of 3 and 2, and a total of 5. An empty list has no
    // count and ends in the error branch.
    while (true) {
        const size_t bar = list.find('|');
        const std::string_view text = list.substr(0, bar);
        const size_t under = text.find('_');
        const std::optional<int> count =
            under == std::string_view::npos ? std::nullopt : parseInt32(text.substr(under + 1));
        if (!count) {
            // The rest of this path's list can't be read: it spawns nothing more this wave.
            Log::error("GenWavePathNum Error: spawn entry '" + std::string(text) + "' of wave row " +
                       std::to_string(row->id) + " has no count");
            // The entries read before the bad one still spawn, and total covers just those, so the
            // path can still be marked finished.
            break;
        }
        entries.push_back({std::string(text.substr(0, under)), *count});
        // A negative count adds nothing here, matching the spawn loop, which makes no monster for
        // it.
        total += std::max(*count, 0);
        if (bar == std::string_view::npos) break;
        list.remove_prefix(bar + 1);
    }
    // Set before the first wait, because the loop below compares its running number with this
    // total.
    if (index < listThisWaveThisPath.size()) listThisWaveThisPath[index].maxMonsterNum = total;
    const int pathnum = row->pathnum;

    for (const Entry& entry : entries) {
        if (entry.count <= 0) {
            if (generation != waveGeneration_ || index >= listThisWaveThisPath.size()) co_return;
            // An entry of count 0 or less marks the path finished and goes straight to winLevel
            // without waiting for the monsters still on the map. Later entries keep their waits,
            // but GenMonster makes nothing once the battle is over.
            listThisWaveThisPath[index].isFinishedGenerating = true;
            winLevel();
            continue;
        }
        for (int n = 0; n < entry.count; ++n) {
            co_await seconds(1);
            // A new wave has begun and cleared the records: this path is done.
            if (generation != waveGeneration_ || index >= listThisWaveThisPath.size()) co_return;
            // Taken anew after each wait. The vector may have grown or been cleared in the
            // meantime, and a reference kept from before would dangle.
            MonsterWaveThisPath& record = listThisWaveThisPath[index];
            // Counted before the spawn and whether or not it succeeds, so a bad id or a missing
            // template cannot keep the path from finishing. With a total of 5, the fifth pass sets
            // the mark.
            ++record.currentMonsterNum;
            if (record.currentMonsterNum >= record.maxMonsterNum) record.isFinishedGenerating = true;
            ParseError why;
            if (const std::optional<int> id = parseInt32(entry.id, &why))
                GenMonster(*id, pathnum);
            else
                Log::error("GenWavePathNum Error: monster id '" + entry.id + "': " + why.description);
        }
    }
}

void GridController::GenMonster(int id, int path) {
    if (isFinishedGame) return;
    const Monster* row = MonsterData::Instance().getMonsterById(id);
    if (!row) {
        Log::info("GenMonster == null id: " + std::to_string(id) + "; path: " + std::to_string(path));
        return;
    }
    // path counts from 1, so path 1 is listPath[0]. This check also covers the later uses of path
    // - 1, the one on effectGenMonster included.
    if (path < 1 || static_cast<size_t>(path) > listPath.size() || listPath[static_cast<size_t>(path) - 1].empty()) {
        Log::error("GenWavePathNum Error: monster " + std::to_string(id) + " asks for path " + std::to_string(path) +
                   ", which the map does not have");
        return;
    }
    auto cached = monsterCache.find(id);
    // A failed load is stored as null as well, so the template is tried once per id while the
    // error below is logged on each spawn.
    if (cached == monsterCache.end()) cached = monsterCache.emplace(id, Templates::load("monster/" + row->action)).first;
    if (!cached->second) {
        Log::error("GenWavePathNum Error: no template monster/" + row->action + " for monster " + std::to_string(id));
        return;
    }
    const Vector2 first = listPath[static_cast<size_t>(path) - 1].front();
    Vector3 at = cellAnchor(static_cast<int>(std::lround(first.x)), static_cast<int>(std::lround(first.y)));
    at.y = standHeight();
    GameObject* monster = Instantiate(cached->second, at, identityRotation());
    if (!monster) {
        Log::error("GenWavePathNum Error: monster " + std::to_string(id) + " could not be made");
        return;
    }
    monster->name = std::to_string(id);
    if (auto* model = monster->GetComponent<MonsterModel>()) {
        // The monster keeps the path number that counts from 1; Remove1MonsterToMap subtracts 1
        // from it to find the path's record.
        model->pathNum = path;
        model->cellNum = 0;
        Add1MonsterToMap(model);
    } else {
        // An object without a MonsterModel never enters monsterList, so it does not hold up the
        // next wave.
        Log::info("GenMonster id: " + std::to_string(id) + ", obj.GetComponent<MonsterModel>() == null");
    }
    SoundManager::play("p_Battle_Monsterout");
    if (GameObject* flash = effectGenMonster[static_cast<size_t>(path) - 1].get()) {
        // Shown again from the start on every spawn.
        flash->SetActive(false);
        flash->SetActive(true);
    }
    if (id == 100151) BattleScreens::get().ShowGuideTeemoSkill();
    battleEvent("spawn", [&] { return nlohmann::json{{"id", id}, {"path", path}, {"wave", currentWave}}; });
}

// Derived from the z of this object's position, which Awake takes from MapTrans. GenMonster and
// getPosObject use the result as y, so monsters and defenders stand on one level.
float GridController::standHeight() const { return transform()->position().z + 0.01f; }

void GridController::Add1MonsterToMap(MonsterModel* monster) {
    if (monster) monsterList.emplace_back(monster);
}

void GridController::Remove1MonsterToMap(MonsterModel* monster) {
    if (monsterList.empty()) return;
    // The leaving monster is taken out by pointer first, since it may still be alive and the sweep
    // for dead handles below would then keep it.
    removeFrom(monsterList, monster);
    // Soldiers destroyed without leaving the list are off the map all the same.
    std::erase_if(monsterList, [](const Handle<MonsterModel>& m) { return !m; });
    // An ended battle announces no further waves.
    if (!monsterList.empty() || !monster || isFinishedGame) return;
    // During the pause before a wave the records are cleared, so the range check ends the call
    // there as well.
    const int index = monster->pathNum - 1;
    if (index < 0 || static_cast<size_t>(index) >= listThisWaveThisPath.size()) return;
    // An empty list alone is not enough: between two spawns the map can be bare for a moment, so
    // the path of the monster just removed must also have spawned its whole total. The flag lets
    // this happen once per wave.
    if (listThisWaveThisPath[static_cast<size_t>(index)].isFinishedGenerating && !isSetGenNextWave) {
        isSetGenNextWave = true;
        checkNextWave();
    }
}

void GridController::checkNextWave() {
    // currentWave moves only when a further wave exists, so after the last one it keeps that
    // wave's number, which the win event reports.
    if (MonsterWaveData::Instance().isExistNextWave(levelId, currentWave + 1, static_cast<int>(listPath.size()))) {
        ++currentWave;
        StartCoroutine(GenWave());
    } else {
        StartCoroutine(IE_waiteAndWin());
    }
}

Routine GridController::IE_waiteAndWin() {
    co_await seconds(1);
    winLevel();
}

// ---------------------------------------------------------------- the outcome

int GridController::starsForLives(int lives) {
    // A win is worth at least one star: 10 lives give 3, 5 lives give 2, a single life gives 1.
    if (lives >= 7) return 3;
    if (lives >= 4) return 2;
    return 1;
}

void GridController::winLevel() {
    // Several ends can reach here in one frame (spawn entries of count 0, a
    // win racing the last life); paying and storing twice would reward the
    // player again and record the result on the map that follows.
    if (isFinishedGame) return;
    Log::info("winLevel()");
    BattleScreens& screens = BattleScreens::get();
    if (screens.isHeroInfoShowing()) screens.heroInfoPressClose();
    const int stars = starsForLives(teemoHP);
    // Set before anything is paid, so a call that comes in from here on stops at the guard above.
    isFinishedGame = true;
    won_ = true;
    int coins = 0;
    {
        // The win's gifts, coins, best time and ranking are stored together:
        // a crash in between never leaves a half-paid win.
        qm::Prefs::Batch batch;
        // Gifts and coins are worked out before setInfoMapLevelId2 stores this result, because
        // they depend on checkMapOpenedNoWin and checkRankingWonBigger, whose answers the stored
        // result may change.
        CheckAddAixi();
        AddGiftTimo(stars);
        coins = getCoinGiftWin(stars);
        KvUserMap& progress = KvUserMap::Instance();
        GS::setTimeWinThisMap(progress.currentWorldLevel, progress.currentMapLevel);
        progress.setInfoMapLevelId2(stars);
    }
    starsWon_ = stars;
    coinsWon_ = coins;
    screens.countFPS(true);
    battleEvent("win", [&] {
        nlohmann::json gifts = nlohmann::json::array();
        for (const GiftModel& g : listGift) gifts.push_back(g.id);
        return nlohmann::json{{"stars", stars}, {"coins", coins}, {"lives", teemoHP}, {"wave", currentWave},
                              {"gifts", gifts}, {"defenderGift", isAixiGiftGiven}};
    });
    screens.ShowWinPopup(stars, coins, isAixiGiftGiven);
}

void GridController::FailLevel() {
    if (isFinishedGame) return;
    BattleScreens& screens = BattleScreens::get();
    if (screens.isHeroInfoShowing()) screens.heroInfoPressClose();
    isFinishedGame = true;
    // Unlike winLevel, this writes nothing to KvUserMap: the coins are worked out, kept in
    // coinsWon_ and handed to the popup.
    const int coins = getCoinGiftFail();
    coinsWon_ = coins;
    screens.countFPS(true);
    battleEvent("fail", [&] { return nlohmann::json{{"coins", coins}, {"wave", currentWave}}; });
    screens.ShowFailPopup(coins);
}

void GridController::CheckAddAixi() {
    const KvUserMap& progress = KvUserMap::Instance();
    HeroManage& roster = HeroManage::Instance();
    // Defender 40021 comes with a win on the first map of the first world, and only while the
    // roster does not count it as bought, so winning there again does not give it twice.
    if (progress.currentWorldLevel != 0 || progress.currentMapLevel != 0 || roster.isBoughtHero(40021)) return;
    isAixiGiftGiven = true;
    roster.addOwnHero(40021);
    // With four or fewer chosen the gift also joins the chosen defenders, which makes five at
    // most; otherwise it is owned but not in use.
    if (roster.heroList.size() <= 4) roster.addUseHero(40021);
    AddGift(GiftModel(40021, "avartar/40021"));
}

void GridController::AddGiftTimo(int nuStar) {
    Log::info("nuStar win = " + std::to_string(nuStar));
    const KvUserMap& progress = KvUserMap::Instance();
    const bool everyDrawGives = progress.currentWorldLevel == 0 && progress.currentMapLevel == 1;
    for (int star = 0; star < nuStar; ++star) {
        // One skill is drawn per star, k from 0 to 4 giving 81001 to 85001: k = 3 is 84001. The
        // draw comes before the checks, so a star that gives nothing still advances the generator.
        const int k = random.Range(0, 5);
        const int skill = 81001 + 1000 * k;
        if (!progress.checkMapOpenedNoWin() && !progress.checkRankingWonBigger(nuStar)) continue;
        // About one draw in five is lucky. The number is drawn even where everyDrawGives makes it
        // unimportant, so the sequence of draws does not depend on the map.
        const bool lucky = random.value() <= 0.2f;
        if (!lucky && !everyDrawGives) continue;
        HeroManage::Instance().PlusTeemoSkill(skill);
        const GamePlayController* play = GamePlayController::instance;
        // Appended directly because AddGift would drop a repeated id: two charges of the same
        // skill stay two entries, one for each PlusTeemoSkill call. Without a play controller the
        // picture path is empty.
        listGift.emplace_back(k, play ? play->iconSkillTimo[static_cast<size_t>(k)] : std::string());
    }
}

void GridController::AddGift(GiftModel gift) {
    // One entry per id: a gift that is listed already is dropped, and the first one keeps its
    // place.
    for (const GiftModel& g : listGift)
        if (g.id == gift.id) return;
    listGift.push_back(std::move(gift));
}

namespace {
// Coins are earned from the third map of the first world on and on the whole second world.
bool coinsOffered() {
    const KvUserMap& progress = KvUserMap::Instance();
    return (progress.currentWorldLevel == 0 && progress.currentMapLevel >= 2) || progress.currentWorldLevel == 1;
}
} // namespace

int GridController::getCoinGiftWin(int nuStarWin) {
    // -1 says that this map offers no coins at all, while 0 says that it does but this result
    // earns none.
    if (!coinsOffered()) return -1;
    const KvUserMap& progress = KvUserMap::Instance();
    // Here each star is worth a coin, so 3 stars give 3. Otherwise a better result is paid by
    // getMinusRanking, and an equal or lower one gives nothing.
    if (progress.checkMapOpenedNoWin()) return nuStarWin;
    if (progress.checkRankingWonBigger(nuStarWin)) return progress.getMinusRanking(nuStarWin);
    return 0;
}

int GridController::getCoinGiftFail() {
    if (!coinsOffered()) return -1;
    if (!KvUserMap::Instance().checkMapOpenedNoWin() || totalWave < 2) return -1;
    // The division drops the remainder: with 5 waves a loss in wave 3 or later gives one coin,
    // with 6 waves it takes wave 4.
    return currentWave > totalWave / 2 ? 1 : 0;
}

// ---------------------------------------------------------------- purse and focus

void GridController::CurrentMushroom(int value) {
    // Purse changes go through here so that the number on screen follows. The value is not
    // clamped; handleButtonHero and upgradeHero compare it with the cost before they subtract.
    currentMushroom = value;
    BattleScreens::get().setMushroom(value);
}

void GridController::setNullAtkTartget() {
    if (GamePlayController* play = GamePlayController::instance; play && play->locationTarget) {
        play->locationTarget->SetActive(false);
        // The marker returns to the play controller before the target is let go, so that it does
        // not vanish together with a target it was attached to.
        play->locationTarget->transform()->SetParent(play->transform(), true);
    }
    atkTarget.reset();
}

void GridController::setTargetLocationSymbol() {
    if (GamePlayController* play = GamePlayController::instance) play->setTargetLocationSymbol(atkTarget.get());
}

// ---------------------------------------------------------------- panels

bool GridController::isShowing(const Handle<ui::RectTransform>& panel) {
    return panel && panel->gameObject()->activeSelf();
}

namespace {
Vector2 canvasPos(const Vector3& world) {
    if (CanvasSwitcher* canvas = CanvasSwitcher::ins.get()) return canvas->getCanvasPos(world, true);
    return {0, 0};
}
} // namespace

void GridController::ShowAddHeroPanel(Vector3 posRefObj) {
    // Remembered as a world point, from which followPanels works out the panel's place again on
    // each Update.
    selectingObjPos = posRefObj;
    if (addHeroPanel) {
        show(addHeroPanel, true);
        addHeroPanel->anchoredPosition = addPanelPosition(canvasPos(posRefObj));
    }
    refreshAddPanel();
}

Vector2 GridController::addPanelPosition(Vector2 cell) const {
    // The first choice is 85 units above the cell; the steps below change it only where the panel
    // would leave its parent's area.
    Vector2 pos = cell + Vector2(0, 85);
    ui::RectTransform* panel = addHeroPanel.get();
    Transform* up = panel ? panel->transform()->parent() : nullptr;
    ui::RectTransform* parent = up ? up->gameObject()->GetComponent<ui::RectTransform>() : nullptr;
    if (!parent) return pos;
    const ui::Rect area = parent->rect();
    const Vector2 size = panel->size();
    // The anchor point the anchored position counts from, in the parent's rect.
    const Vector2 ref{area.x + area.width * panel->anchorMin.x, area.y + area.height * panel->anchorMin.y};
    // A lambda because pos.y changes between the tests, and each test needs the edge of the
    // position as it stands then.
    const auto bottom = [&] { return ref.y + pos.y - panel->pivot.y * size.y; };
    // Too high, so the panel goes below the cell with its top edge 85 under it. With cell.y 300,
    // height 200 and pivot.y 0, pos.y becomes 300 - 85 - 200 = 15 and the top edge lies at 215.
    if (bottom() + size.y > area.yMax() - panelTopMargin) pos.y = cell.y - 85 - (1 - panel->pivot.y) * size.y;
    // Comes after the flip, which can push the panel out at the bottom; it is then raised by
    // exactly the overhang, even if it covers the cell.
    if (bottom() < area.y) pos.y += area.y - bottom();
    const float left = ref.x + pos.x - panel->pivot.x * size.x;
    // Sideways the panel is only shifted by what sticks out: a left edge 20 units outside moves it
    // 20 to the right.
    if (left < area.x) pos.x += area.x - left;
    else if (left + size.x > area.xMax()) pos.x -= left + size.x - area.xMax();
    return pos;
}

void GridController::refreshAddPanel() {
    buildGOHeroList.clear();
    buildCostHeroList.clear();
    for (const int id : HeroManage::Instance().heroList) {
        const Hero* row = heroRow(id);
        const int cost = row ? row->buildCost : 0;
        buildCostHeroList.push_back(cost);
        HeroButton* button = nullptr;
        if (addHeroPanel)
            for (Transform* child : addHeroPanel->transform()->children())
                if (child->gameObject()->name == "heroBtn" + std::to_string(id)) {
                    button = child->gameObject()->GetComponent<HeroButton>();
                    break;
                }
        // Added even when no button was found, so that both lists keep one entry per chosen
        // defender in the roster's order, which followPanels relies on.
        buildGOHeroList.emplace_back(button);
        setHeroSelect(currentMushroom >= cost, button);
    }
}

void GridController::setHeroSelect(bool isAvailable, HeroButton* heroBtn) {
    if (!heroBtn) return;
    const Vector4& colour = isAvailable ? kWhite : kGrey;
    if (heroBtn->borderImage) heroBtn->borderImage->color = colour;
    if (heroBtn->iconHero) heroBtn->iconHero->color = colour;
}

bool GridController::CheckAvaibleBuildHero(int idHero) const {
    const Hero* row = heroRow(idHero);
    return row && currentMushroom >= row->buildCost;
}

Vector3 GridController::getPosObject() const {
    Vector3 at = cellAnchor(colSel, rowSel);
    at.y = standHeight();
    return at;
}

void GridController::handleButtonHero(int id) {
    const Hero* row = heroRow(id);
    GridItemModel* cell = selectedCell();
    const auto tpl = mapHeroObj.find(id);
    // Only an empty cell takes a defender; the build panel opens on nothing else.
    if (row && cell && cell->type == Type::NONE && currentMushroom >= row->buildCost && tpl != mapHeroObj.end() &&
        tpl->second) {
        // Paid before the defender is made, so the purse in the built event is already the reduced
        // one.
        CurrentMushroom(currentMushroom - row->buildCost);
        GameObject* hero = Instantiate(tpl->second, getPosObject(), identityRotation());
        if (hero) {
            hero->name = std::to_string(id);
            if (auto* model = hero->GetComponent<HeroModel>()) heroList.emplace_back(model);
            if (GamePlayController* play = GamePlayController::instance)
                copyAt(play->upgradeHeroEffect, hero->transform()->position() + Vector3(0, 0, Map::CELL_HEIGHT));
            SoundManager::play("p_Battle_Herobuild");
            // The empty cell's marker is destroyed now, because the new record refers to the
            // defender and the marker could not be reached through the cell any more.
            if (cell->refObject) Destroy(cell->refObject);
            // This replaces the record that cell points to and may free it, so cell must not be
            // used after this line.
            setCell(colSel, rowSel, std::make_shared<GridItemModel>(id, hero, Type::HERO, 1, row->atkRange));
            Map::AddMapItem(hero, colSel, rowSel);
            BattleScreens::get().checkGuideDestroyTree();
            battleEvent("built", [&] {
                return nlohmann::json{{"id", id}, {"col", colSel}, {"row", rowSel}, {"cost", row->buildCost},
                                      {"purse", currentMushroom}};
            });
        }
    } else if (!row || tpl == mapHeroObj.end() || !tpl->second) {
        Log::error("GridController: defender " + std::to_string(id) + " has no row or no template; nothing built");
    }
    // Reached on each outcome: a press that the purse does not cover, or one on an occupied cell,
    // just closes the panel without a message.
    hideAddPanel();
}

void GridController::pressCloseAddPanel() {
    SoundManager::playButtonCommon();
    hideAddPanel();
}

void GridController::hideAddPanel() { show(addHeroPanel, false); }

void GridController::refreshUpgradePanel(bool isTower, Vector3 posCellObj) {
    GridItemModel* cell = selectedCell();
    show(upgradeHeroPanel, true);
    if (cell && cell->refObject)
        if (GamePlayController* play = GamePlayController::instance)
            play->setHeroSelectingSky(cell->refObject->GetComponent<SphereCollider>());
    if (upgradeHeroPanel) upgradeHeroPanel->anchoredPosition = canvasPos(posCellObj);
    selectingObjPos = posCellObj;
    if (!cell) return;
    const Hero* row = heroRow(cell->id);
    const std::string sell = std::to_string(row ? row->sellPrice : 0);
    if (sellPrice) sellPrice->text = sell;
    // A tower gets neither button, a defender at level 3 gets maxBtn, and a lower one gets
    // upgradeBtn with the cost of id + 1. Both are set in each branch because the panel still
    // carries the state of the cell shown before.
    if (isTower) {
        show(maxBtn, false);
        show(upgradeBtn, false);
    } else if (cell->level >= 3) {
        show(maxBtn, true);
        show(upgradeBtn, false);
    } else {
        show(maxBtn, false);
        show(upgradeBtn, true);
        const Hero* next = heroRow(cell->id + 1);
        const int cost = next ? next->buildCost : 0;
        if (upgradeBtn) {
            if (auto* price = upgradeBtn->gameObject()->GetComponentInChildren<ui::Label>()) price->text = std::to_string(cost);
            if (auto* picture = upgradeBtn->gameObject()->GetComponent<ui::Image>())
                picture->color = currentMushroom >= cost ? kWhite : kGrey;
        }
    }
}

void GridController::resizeUpgradePanel() {
    // From column 14 on, the side offsets turn to the left. In rows 0 to 2 no button is placed
    // above the centre, from row 8 on none below it. Column 15, row 1 puts upgrade at (-110, 0)
    // and info at (-100, -80).
    const float s = colSel < 14 ? 1.0f : -1.0f;
    Vector2 upgrade, sell, info;
    if (rowSel <= 2) {
        upgrade = {110 * s, 0};
        sell = {0, -90};
        info = {100 * s, -80};
    } else if (rowSel <= 7) {
        upgrade = {0, 120};
        sell = {0, -90};
        info = {110 * s, 0};
    } else {
        upgrade = {0, 120};
        sell = {110 * s, 10};
        info = {100 * s, 90};
    }
    if (upgradeBtn) upgradeBtn->anchoredPosition = upgrade;
    // maxBtn and upgradeBtn share one place, since refreshUpgradePanel shows at most one of them.
    if (maxBtn) maxBtn->anchoredPosition = upgrade;
    if (sellBtn) sellBtn->anchoredPosition = sell;
    if (infoBtn) infoBtn->anchoredPosition = info;
}

void GridController::closeUpgradePanel() {
    if (GamePlayController* play = GamePlayController::instance) play->hideSelectedHeroUI();
    else show(upgradeHeroPanel, false);
}

void GridController::upgradeHero() {
    GridItemModel* cell = selectedCell();
    if (cell && cell->type == Type::HERO && cell->level < 3) {
        // Levels are consecutive ids, so 40021 becomes 40022, and the price is the buildCost of
        // the new row, not of the present one.
        const int key = cell->id + 1;
        const Hero* row = heroRow(key);
        const auto tpl = mapHeroObj.find(key);
        if (row && tpl != mapHeroObj.end() && tpl->second && currentMushroom >= row->buildCost) {
            CurrentMushroom(currentMushroom - row->buildCost);
            if (GameObject* old = cell->refObject.get()) {
                // Taken off heroList before it is destroyed, so that a skill used afterwards does
                // not reach the old defender.
                if (auto* model = old->GetComponent<HeroModel>()) removeFrom(heroList, model);
                Destroy(old);
            }
            GameObject* hero = Instantiate(tpl->second, getPosObject(), identityRotation());
            if (hero) {
                hero->name = std::to_string(key);
                Map::AddMapItem(hero, colSel, rowSel);
                if (auto* model = hero->GetComponent<HeroModel>()) heroList.emplace_back(model);
                if (GamePlayController* play = GamePlayController::instance)
                    copyAt(play->upgradeHeroEffect, hero->transform()->position());
            }
            // The record is changed in place instead of being replaced as in handleButtonHero. Its
            // posRelCol and posRelRow survive that way, and sellHero can still empty the further
            // cells of a wide item.
            cell->id = key;
            cell->refObject = hero;
            cell->level += 1;
            cell->atkrange = row->atkRange;
            SoundManager::play("p_Battle_Herolvup");
            battleEvent("upgraded", [&] {
                return nlohmann::json{{"id", key}, {"col", colSel}, {"row", rowSel}, {"cost", row->buildCost},
                                      {"purse", currentMushroom}};
            });
        }
    }
    closeUpgradePanel();
    BattleScreens::get().checkGuide6();
}

void GridController::sellHero() {
    GridItemModel* cell = selectedCell();
    if (!cell || (cell->type != Type::HERO && cell->type != Type::TOWER)) {
        closeUpgradePanel();
        return;
    }
    // Copied because setNoneItemObj below may free the record, while the event at the end still
    // needs the id.
    const int id = cell->id;
    const Hero* row = heroRow(id);
    const int price = row ? row->sellPrice : 0;
    CurrentMushroom(currentMushroom + price);
    if (GameObject* hero = cell->refObject.get()) {
        if (auto* model = hero->GetComponent<HeroModel>()) removeFrom(heroList, model);
        if (GamePlayController* play = GamePlayController::instance)
            if (GameObject* text = copyAt(play->dieMushroom, hero->transform()->position() + Vector3(0, Map::CELL_HEIGHT, 0)))
                if (auto* floating = text->GetComponent<dieMushroom>()) floating->setText("+" + std::to_string(price));
        Destroy(hero);
    }
    // A tower (or a defender that came out from under a wide tree) spans
    // further cells; they all become empty.
    posRelCol = cell->posRelCol;
    posRelRow = cell->posRelRow;
    setNoneItemObj(colSel, rowSel, true);
    closeUpgradePanel();
    SoundManager::play("p_Battle_Herocancel");
    battleEvent("sold", [&] {
        return nlohmann::json{{"id", id}, {"col", colSel}, {"row", rowSel}, {"price", price}, {"purse", currentMushroom}};
    });
}

void GridController::ShowHeroInfo() {
    SoundManager::playButtonCommon();
    BattleScreens& screens = BattleScreens::get();
    screens.pauseGame();
    GridItemModel* cell = selectedCell();
    if (!cell) return;
    // The two damage factors multiply, so 1.5 and 2 are shown as 3. An object without a HeroModel,
    // or a cell without an object, keeps 1.
    float buff = 1;
    if (cell->refObject)
        if (auto* model = cell->refObject->GetComponent<HeroModel>())
            buff = model->buffFromSoulakaDam * model->buffFromTimoDam;
    screens.showHeroInfo(cell->id, buff);
}

void GridController::HideAllPanelsHero() {
    hideAddPanel();
    closeUpgradePanel();
}

void GridController::followPanels() {
    if (isShowing(addHeroPanel)) {
        addHeroPanel->anchoredPosition = addPanelPosition(canvasPos(selectingObjPos));
        const size_t chosen = HeroManage::Instance().heroList.size();
        // The lists were filled by refreshAddPanel, and the roster may have changed since. With
        // unequal sizes the loop would pair buttons with wrong costs or run past an end.
        if (buildGOHeroList.size() != chosen || buildCostHeroList.size() != chosen) {
            Log::warning("if(addHeroPanel.gameObject.activeSelf): 3 Lists is not same count");
        } else {
            for (size_t i = 0; i < chosen; ++i) {
                HeroButton* button = buildGOHeroList[i].get();
                if (!button || !button->borderImage) continue;
                const bool affordable = buildCostHeroList[i] <= currentMushroom;
                if (!affordable && !sameColour(button->borderImage->color, kGrey)) setHeroSelect(false, button);
                else if (affordable && !sameColour(button->borderImage->color, kWhite)) setHeroSelect(true, button);
            }
        }
    }
    if (isShowing(upgradeHeroPanel)) {
        upgradeHeroPanel->anchoredPosition = canvasPos(selectingObjPos);
        if (isShowing(upgradeBtn))
            if (auto* picture = upgradeBtn->gameObject()->GetComponent<ui::Image>())
                if (GridItemModel* cell = selectedCell()) {
                    const Hero* next = heroRow(cell->id + 1);
                    // Without a row for the next level the button counts as not affordable and
                    // stays grey.
                    const bool affordable = next && currentMushroom >= next->buildCost;
                    if (!affordable && !sameColour(picture->color, kGrey)) picture->color = kGrey;
                    else if (affordable && !sameColour(picture->color, kWhite)) picture->color = kWhite;
                }
    }
}

// ---------------------------------------------------------------- trees

void GridController::TransformBuffedItem(int col, int row) {
    GridItemModel* cell = cellAt(col, row);
    if (!cell) return;
    // The id and both offsets are read before the cell changes: AddHideHero overwrites the id and
    // setNoneItemObj may replace the whole record, while the event and moveBuffedItem still need
    // these values.
    const int treeId = cell->id;
    posRelCol = cell->posRelCol;
    posRelRow = cell->posRelRow;
    // True when no defender is hidden in the cell. In that case the cell itself is emptied too;
    // otherwise AddHideHero turns it into the defender's cell and it must be kept.
    const bool isNotAddHero = !cell->hideHero;
    if (!isNotAddHero) AddHideHero(col, row);
    setNoneItemObj(col, row, isNotAddHero);
    battleEvent("tree_cleared", [&] {
        return nlohmann::json{{"id", treeId}, {"col", col}, {"row", row}, {"defender", !isNotAddHero}};
    });
    moveBuffedItem(col, row);
}

void GridController::AddHideHero(int x1, int y1) {
    GridItemModel* cell = cellAt(x1, y1);
    if (!cell || !cell->hideHero) return;
    GameObject* hero = cell->hideHero.get();
    // Detached before TransformBuffedItem moves the tree away, so that the defender is not carried
    // along by its former parent.
    hero->transform()->SetParent(nullptr, true);
    hero->SetActive(true);
    cell->refObject = hero;
    cell->hideHero.reset();
    cell->type = Type::HERO;
    if (auto* model = hero->GetComponent<HeroModel>()) heroList.emplace_back(model);
    const int id = parseInt32(bareName(hero)).value_or(0);
    cell->id = id;
    // The last digit of the id is the level, so 40022 is level 2. A name that is not a number
    // gives id 0 and level 0.
    cell->level = id % 10;
    Map::AddMapItem(hero, x1, y1);
    // This defender can be upgraded like any other: its rows and templates up
    // to the top level.
    for (int k = id; k > 0 && k % 10 >= 1 && k % 10 <= 3; ++k) {
        // For 40022 the loop visits 40022 and 40023 and stops at 40024, whose last digit is past
        // 3. With id 0 it does not run.
        if (mapHeroInMap.count(k)) continue;
        if (const Hero* row = HeroData::Instance().getHeroById(k)) mapHeroInMap[k] = row;
        mapHeroObj[k] = heroTemplate(k);
    }
    if (GamePlayController* play = GamePlayController::instance)
        copyAt(play->upgradeHeroEffect, hero->transform()->position());
    SoundManager::play("p_Battle_Herolvup");
}

void GridController::setNoneItemObj(int col, int row, bool isNotAddHero) {
    // The caller must have copied posRelCol and posRelRow from the cell first; each is the offset
    // to a second column or row that the item covers, 0 for none. With 1 and 1 at (4, 5) this
    // empties (5, 5), (4, 6) and (5, 6), and (4, 5) itself only when isNotAddHero is true.
    if (posRelCol != 0) SetNONEitem(col + posRelCol, row);
    if (posRelRow != 0) SetNONEitem(col, row + posRelRow);
    if (posRelCol != 0 && posRelRow != 0) SetNONEitem(col + posRelCol, row + posRelRow);
    if (isNotAddHero) SetNONEitem(col, row);
}

void GridController::SetNONEitem(int col, int row) {
    if (!isInGrid(col, row)) return;
    // A cell that is empty already keeps its marker (a second one would lie
    // under it for the rest of the battle).
    if (GridItemModel* cell = cellAt(col, row); cell && cell->type == Type::NONE && cell->refObject) return;
    setCell(col, row, nullptr);
    // AddANoneItem takes the row first, the reverse of the order used here. When it gives no
    // record, a bare NONE one fills in, so the cell does not stay null.
    std::shared_ptr<GridItemModel> record = Map::ins ? Map::ins->AddANoneItem(row, col) : nullptr;
    if (!record) record = std::make_shared<GridItemModel>(0, nullptr, Type::NONE);
    setCell(col, row, std::move(record));
}

void GridController::moveBuffedItem(int col, int row) {
    (void)col, (void)row;
    GameObject* tree = oldBuffedItem.get();
    if (!tree) return;
    auto* item = tree->GetComponent<ItemModel>();
    // A tree is moved out only once; a second call leaves it where it stands.
    if (item && item->isMovedBuff) return;
    // The code tells the map how much room to look for: 1 for a single cell, 2 for a second
    // column, 3 for a second row, 4 for both.
    int code = 1;
    if (posRelCol != 0 && posRelRow != 0) code = 4;
    else if (posRelCol != 0) code = 2;
    else if (posRelRow != 0) code = 3;
    Transform* t = tree->transform();
    // Both the argument and the result are local positions, so the tree must keep its parent
    // across this step.
    if (Map::ins) t->setLocalPosition(Map::ins->findPlaceCellOutAndSetNotFree(t->localPosition(), code));
    if (GamePlayController* play = GamePlayController::instance)
        if (GameObject* puff = copyAt(play->MoveBuffedItem, t->position())) puff->transform()->setLocalScale({2, 2, 2});
    SoundManager::play("p_moveBuffedItem");
    if (item) {
        item->freezeMovedOut();
    } else {
        // An object without an ItemModel has no freezeMovedOut to call, so its colliders are
        // removed instead and it takes no further part in collisions.
        for (Collider* collider : tree->GetComponents<Collider>()) Destroy(collider);
    }
    // Dropped so that clearing another cell cannot move this tree again; a later call does nothing
    // until a new tree is set.
    oldBuffedItem.reset();
}

// ---------------------------------------------------------------- the Mother Tree

void GridController::UseTimoSkill(int IDskillTimo) {
    SoundManager::play("p_suolaka_skill");
    const TeemoSkill* row = TeemoSkillData::Instance().getTeemoSkillById(IDskillTimo);
    if (!row) {
        Log::error("UseTimoSkill: no TeemoSkill row " + std::to_string(IDskillTimo));
        return;
    }
    battleEvent("skill", [&] { return nlohmann::json{{"id", IDskillTimo}, {"monsters", monsterList.size()}}; });
    // 81001, 83001 and 84001 act on the monsters with damage and a duration, 82001 strengthens the
    // defenders, and 85001 shields the lives. A skill that has a row but no case here does nothing
    // more.
    switch (IDskillTimo) {
    case 81001:
    case 83001:
    case 84001: {
        // Those on the map now; one that dies during the walk is skipped.
        const std::vector<Handle<MonsterModel>> present = monsterList;
        // The copy is walked because a monster killed by the skill may leave monsterList during
        // the loop, and erasing from a vector invalidates the iteration over it.
        for (const Handle<MonsterModel>& m : present)
            if (m) m->timoSkill(IDskillTimo, row->skillDamage, row->skillTime);
        break;
    }
    case 82001: {
        std::erase_if(heroList, [](const Handle<HeroModel>& h) { return !h; });
        const std::vector<Handle<HeroModel>> present = heroList;
        for (const Handle<HeroModel>& h : present)
            if (h) h->timoSkill(IDskillTimo, row->buffEffect, row->skillTime);
        break;
    }
    case 85001: buffTimo(row->skillTime); break;
    default: break;
    }
}

void GridController::buffTimo(int timeTimo) {
    // A second use replaces the shield picture, so two never overlap; the protection itself is
    // counted separately below.
    if (skillBuffTimo) Destroy(skillBuffTimo);
    GamePlayController* play = GamePlayController::instance;
    if (play && play->timoEffect_shield) {
        Vector3 at = play->TimoHP ? play->TimoHP->transform()->position() : Vector3(0, 0, 0);
        at.y -= 2 * Map::CELL_HEIGHT;
        GameObject* shield = copyAt(play->timoEffect_shield, at);
        if (shield) Destroy(shield, static_cast<float>(timeTimo));
        skillBuffTimo = shield;
    }
    isBuffTimo = true;
    // Counts the uses still running. With two uses of 10 seconds at 0 and 4, the first timer
    // lowers the count from 2 to 1 at 10 and the shield holds; the second ends it at 14.
    ++numberBuffTimo;
    StartCoroutine(IE_turnOffBuffTimo(static_cast<float>(timeTimo)));
}

Routine GridController::IE_turnOffBuffTimo(float timeTimo) {
    co_await seconds(timeTimo);
    turnOffBuffTimo();
}

void GridController::turnOffBuffTimo() {
    if (numberBuffTimo > 1) {
        --numberBuffTimo;
        return;
    }
    isBuffTimo = false;
    numberBuffTimo = 0;
}

void GridController::minusTeemmo() {
    // Reported before the deduction, so lives is the number before this arrival, while life_lost
    // carries the one after it. An arrival under the shield is reported but costs nothing.
    battleEvent("monster_arrived", [&] { return nlohmann::json{{"shielded", isBuffTimo}, {"lives", teemoHP}}; });
    if (isBuffTimo) return;
    teemoHP -= 1;
    if (GamePlayController* play = GamePlayController::instance; play && play->TimoHP)
        if (auto* counter = play->TimoHP->GetComponent<HPTimo>()) counter->setText(teemoHP);
    battleEvent("life_lost", [&] { return nlohmann::json{{"lives", teemoHP}}; });
    // Tests for exactly 0, so monsters that arrive after the loss and take the number below it do
    // not call FailLevel again.
    if (teemoHP == 0) FailLevel();
}

// ---------------------------------------------------------------- scripted play

std::pair<int, int> GridController::cellOf(const Vector3& position) {
    // floor rather than a plain cast: a point 1 unit left of the grid gives -1, where a cast would
    // round towards 0 and report column 0. The result is not limited to the grid.
    const int col = static_cast<int>(std::floor((position.x - Map::POINTStart.x) / Map::CELL_WIDTH));
    const int row = Map::ROW - 1 - static_cast<int>(std::floor((position.z - Map::POINTStart.z) / Map::CELL_HEIGHT));
    return {col, row};
}

bool GridController::playCommand(const nlohmann::json& command) {
    const auto refuse = [&](const std::string& why) {
        Log::warning("Battle command " + command.dump() + ": " + why);
        return false;
    };
    if (!command.is_object()) return refuse("not an object");
    // The cell of a cell command, selected as a tap selects it.
    const auto cellOfCommand = [&](const char* kind) -> GridItemModel* {
        // command is const, and operator[] on a const JSON object needs the key to exist, so
        // callers test contains first.
        const nlohmann::json& at = command[kind];
        if (!at.is_array() || at.size() != 2 || !at[0].is_number_integer() || !at[1].is_number_integer())
            return nullptr;
        const int col = at[0].get<int>(), row = at[1].get<int>();
        GridItemModel* cell = cellAt(col, row);
        if (cell) {
            // The selection moves as soon as the cell is found and stays there even if the command
            // is refused afterwards.
            colSel = col;
            rowSel = row;
        }
        return cell;
    };
    // The keys are tried in this order and the first one present decides: a command with both
    // "build" and "sell" only builds.
    if (command.contains("build")) {
        GridItemModel* cell = cellOfCommand("build");
        if (!cell) return refuse("no such cell");
        if (cell->type != Type::NONE) return refuse("the cell is not empty");
        const std::vector<int>& chosen = HeroManage::Instance().heroList;
        // Without a "hero" key the first chosen defender is built. With nothing chosen the id is
        // 0, which the search below does not find, so the command is refused.
        int id = chosen.empty() ? 0 : chosen.front();
        if (command.contains("hero")) {
            if (!command["hero"].is_number_integer()) return refuse("\"hero\" is not a defender id");
            id = command["hero"].get<int>();
        }
        if (std::find(chosen.begin(), chosen.end(), id) == chosen.end())
            return refuse("defender " + std::to_string(id) + " is not chosen for this map");
        if (!CheckAvaibleBuildHero(id)) return refuse("the purse does not cover defender " + std::to_string(id));
        handleButtonHero(id);
        // Looked up again instead of using cell, because handleButtonHero has replaced the record.
        // The position was checked above, so the lookup is not null.
        return cellAt(colSel, rowSel)->type == Type::HERO || refuse("nothing was built");
    }
    if (command.contains("upgrade")) {
        GridItemModel* cell = cellOfCommand("upgrade");
        if (!cell) return refuse("no such cell");
        if (cell->type != Type::HERO) return refuse("no defender on the cell");
        if (cell->level >= 3) return refuse("the defender is at the top level");
        if (!CheckAvaibleBuildHero(cell->id + 1)) return refuse("the purse does not cover the upgrade");
        upgradeHero();
        return true;
    }
    if (command.contains("sell")) {
        GridItemModel* cell = cellOfCommand("sell");
        if (!cell) return refuse("no such cell");
        if (cell->type != Type::HERO && cell->type != Type::TOWER) return refuse("nothing to sell on the cell");
        sellHero();
        return true;
    }
    if (command.contains("target")) {
        GridItemModel* cell = cellOfCommand("target");
        if (!cell) return refuse("no such cell");
        GameObject* target = nullptr;
        // A tree on the cell comes before the monsters. Without one, the first monster in list
        // order whose position falls into the cell is taken.
        if (cell->type == Type::ITEM) target = cell->refObject.get();
        for (const Handle<MonsterModel>& m : monsterList)
            if (!target && m && cellOf(m->transform()->position()) == std::pair{colSel, rowSel}) target = m->gameObject();
        if (!target) return refuse("no tree or soldier on the cell");
        atkTarget = target;
        setTargetLocationSymbol();
        return true;
    }
    if (command.contains("skill")) {
        if (!command["skill"].is_number_integer()) return refuse("\"skill\" is not a skill id");
        const int button = skill_timo_controller::buttonOfSkill(command["skill"].get<int>());
        // 0 marks an id that belongs to no button, so after this test the default case below is
        // left for the fifth one.
        if (button == 0) return refuse("no such skill");
        skill_timo_controller* skills = skill_timo_controller::instance;
        if (!skills) return refuse("no skill buttons in this battle");
        switch (button) {
        case 1: skills->press_skill_1(); break;
        case 2: skills->press_skill_2(); break;
        case 3: skills->press_skill_3(); break;
        case 4: skills->press_skill_4(); break;
        default: skills->press_skill_5(); break;
        }
        return true;
    }
    if (command.contains("speed")) {
        const nlohmann::json& speed = command["speed"];
        // The type is tested before get reads the number, and the range before the cast, because
        // static_cast would turn numbers outside 0 to 2 into a TimeStatusValue as well.
        if (!speed.is_number_integer() || speed.get<int>() < 0 || speed.get<int>() > 2)
            return refuse("the speed is 0, 1 or 2");
        GS::setTimeScale(static_cast<GS::TimeStatusValue>(speed.get<int>()));
        return true;
    }
    return refuse("not a battle command");
}
