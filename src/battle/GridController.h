#pragma once
// The battle's hub in the play scene: the grid of cell records, the mushroom
// purse, the Mother Tree's lives, the waves and their timetable, the monsters
// and defenders on the map, the focus target, the gifts won, and the
// outcome, settled once. The cell actions (build, upgrade, sell, trees
// clearing) and the Mother Tree's shield and lives are its methods too.
//
// Everything random that can change a battle's outcome draws from this
// controller's generator, seeded from battleSeed when the controller wakes,
// so a battle replays exactly from its seed and its inputs.
//
// Panels and buttons are wired by the HUD; any of them may be none (tests,
// the simulator), and then the operations still do the battle's work.
#include "battle/GiftModel.h"
#include "battle/MonsterWaveThisPath.h"
#include "data/Hero.h"
#include "data/MapLevel.h"
#include "map/GridItemModel.h"
#include "map/MapHandOver.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/Routine.h"
#include "platform/Template.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string_view>
#include <utility>
#include <vector>

class MonsterModel;
class HeroModel;
class HeroButton;
namespace qm::ui {
class RectTransform;
class Label;
} // namespace qm::ui

class GridController : public qm::Component {
public:
    // The play scene's controller, or none outside it.
    static inline GridController* instance = nullptr;

    // ---- replaying a battle ----
    // The seed of the next battle's generator; the simulator and scripted
    // runs set it before the scene loads.
    static inline std::uint64_t battleSeed = 1;
    // The battle's own generator (gift draws and anything else that changes
    // the outcome). Effects and particles keep their own.
    class BattleRandom {
    public:
        void seed(std::uint64_t s) { engine_.seed(s); }
        // Uniform integer in [min, max) — an empty range gives min.
        int Range(int min, int max);
        // Uniform float in [min, max].
        float Range(float min, float max);
        // Uniform fraction in [0, 1].
        float value() { return Range(0.0f, 1.0f); }
        std::mt19937_64& engine() { return engine_; }

    private:
        std::mt19937_64 engine_{1};
    };
    BattleRandom random;
    // The running battle's generator; outside a battle a shared one seeded
    // from battleSeed at first use.
    static BattleRandom& rng();

    // ---- what happens in a battle, for the simulator and replays ----
    // kinds: wave_announced, wave_started, spawn, monster_killed,
    // monster_arrived, life_lost, built, upgraded, sold, tree_cleared,
    // skill, win, fail. Empty unless someone listens.
    using BattleEventHook = std::function<void(std::string_view kind, const nlohmann::json& fields)>;
    static inline BattleEventHook onBattleEvent;
    // Fires the hook; makeFields (returning nlohmann::json) runs only when
    // someone listens, so a battle nobody watches pays nothing.
    template <class MakeFields>
    static void battleEvent(std::string_view kind, MakeFields&& makeFields) {
        if (onBattleEvent) onBattleEvent(kind, makeFields());
    }

    // ---- the focus target and the panels (wired by the HUD) ----
    qm::Handle<qm::GameObject> atkTarget;
    qm::Handle<qm::ui::RectTransform> addHeroPanel;
    qm::Handle<qm::ui::RectTransform> upgradeHeroPanel;
    // The build button to copy, one per chosen defender, into addHeroPanel;
    // it carries a HeroButton.
    qm::Handle<qm::GameObject> heroButton;
    qm::Handle<qm::ui::RectTransform> upgradeBtn, sellBtn, maxBtn, infoBtn;
    qm::Handle<qm::ui::Label> sellPrice;
    // (The defender information table is reached through BattleScreens.)

    // ---- the battle ----
    bool isinAWave = false;
    int numCol = 15;
    int numRow = 10;
    // The cell records, [column][row].
    CellGrid data;
    // The rows and templates of the defenders and towers of this map, by id.
    std::map<int, const Hero*> mapHeroInMap;
    std::map<int, std::shared_ptr<const qm::Template>> mapHeroObj;
    // Monster templates by monster id, loaded on first use.
    std::map<int, std::shared_ptr<const qm::Template>> monsterCache;
    int colSel = 0;
    int rowSel = 0;
    // One per path: the spawn flash and the light of an announced wave.
    std::vector<qm::Handle<qm::GameObject>> effectGenMonster;
    std::vector<qm::Handle<qm::GameObject>> lightStartPlace;
    std::vector<GiftModel> listGift;
    std::vector<qm::Handle<MonsterModel>> monsterList;
    std::vector<qm::Handle<HeroModel>> heroList;
    int currentMushroom = 0;
    bool isFinishedGame = false;
    int teemoHP = 0;
    int totalWave = 0;
    int currentWave = 1;
    int levelId = 100101;
    const MapLevel* mapLevel = nullptr;
    float difficult = 0;
    // The level's monster paths; path n (from 1) is entry n - 1; points are (column, row).
    std::vector<std::vector<qm::Vector2>> listPath;
    std::vector<MonsterWaveThisPath> listThisWaveThisPath;
    // The map's root; the controller stands where it stands.
    qm::Handle<qm::Transform> MapTrans;
    bool isSetGenNextWave = false;
    bool isAixiGiftGiven = false;

    // ---- cell actions ----
    qm::Handle<qm::GameObject> oldBuffedItem;
    int posRelCol = 0;
    int posRelRow = 0;
    std::vector<int> buildCostHeroList;
    std::vector<qm::Handle<HeroButton>> buildGOHeroList;
    qm::Vector3 selectingObjPos{0, 0, 0};
    // Canvas units the HUD keeps free at the top of the build panel's
    // parent (its top bar); a panel that would reach into them opens below
    // its cell instead, and no panel leaves its parent's sides.
    float panelTopMargin = 0;
    // Where the build panel stands for a cell at this canvas position.
    qm::Vector2 addPanelPosition(qm::Vector2 cellOnCanvas) const;

    // ---- the Mother Tree's shield ----
    qm::Handle<qm::GameObject> skillBuffTimo;
    int numberBuffTimo = 0;
    bool isBuffTimo = false;

    // ---- a summary for the simulator and the HUD ----
    int wavesSpawned = 0;  // waves whose spawning has started
    int lives() const { return teemoHP; }
    int purse() const { return currentMushroom; }
    int wave() const { return currentWave; }
    bool isWon() const { return won_; }
    bool isFailed() const { return isFinishedGame && !won_; }
    int starsWon() const { return starsWon_; }   // 0 until won
    int coinsWon() const { return coinsWon_; }   // -1: no coin line

    // ---- engine ----
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

    // ---- the grid (the map builder writes it) ----
    bool isInGrid(int col, int row) const;
    // The record of a cell, or nullptr for an empty entry or a cell outside the grid.
    GridItemModel* cellAt(int col, int row) const;
    // Stores a record; false, and nothing written, outside the grid.
    bool setCell(int col, int row, std::shared_ptr<GridItemModel> record);
    // The scene point of a cell's anchor (height 0).
    static qm::Vector3 cellAnchor(int col, int row);

    // ---- setting the level up ----
    // The map's hand-over: completes the grid, takes the paths, the towers'
    // rows and templates and the lives counter's place, then starts the waves.
    void GenData(MapHandOver handOver);
    void loadSelectedHeros();
    void setMonsterStartObjects();

    // ---- waves ----
    qm::Routine GenWave();
    qm::Routine GenWavePathNum(int pathNum01);
    void GenMonster(int id, int path);
    void Add1MonsterToMap(MonsterModel* monster);
    void Remove1MonsterToMap(MonsterModel* monster);
    void checkNextWave();
    qm::Routine IE_waiteAndWin();

    // ---- the outcome, settled once per battle ----
    void winLevel();
    void FailLevel();
    void CheckAddAixi();
    void AddGiftTimo(int nuStar);
    void AddGift(GiftModel gift);
    int getCoinGiftWin(int nuStarWin);
    int getCoinGiftFail();
    // Stars by the lives left: 7 or more 3, 4 to 6 2, fewer 1.
    static int starsForLives(int lives);

    // ---- the purse (setting it shows it on the HUD) ----
    int CurrentMushroom() const { return currentMushroom; }
    void CurrentMushroom(int value);

    // ---- the focus target ----
    void setNullAtkTartget();
    void setTargetLocationSymbol();

    // ---- cell actions ----
    void ShowAddHeroPanel(qm::Vector3 posRefObj);
    void refreshAddPanel();
    void setHeroSelect(bool isAvailable, HeroButton* heroBtn);
    bool CheckAvaibleBuildHero(int idHero) const;
    void handleButtonHero(int id);
    qm::Vector3 getPosObject() const;
    void pressCloseAddPanel();
    void hideAddPanel();
    void refreshUpgradePanel(bool isTower, qm::Vector3 posCellObj);
    void resizeUpgradePanel();
    void upgradeHero();
    void sellHero();
    void ShowHeroInfo();
    void HideAllPanelsHero();
    void TransformBuffedItem(int col, int row);
    void AddHideHero(int x1, int y1);
    void setNoneItemObj(int col, int row, bool isNotAddHero);
    void SetNONEitem(int col, int row);
    void moveBuffedItem(int col, int row);

    // ---- scripted play (quillmere --script, the simulator) ----
    // One battle command as the player would give it by tapping: {"build":
    // [col, row], "hero": id} (the first chosen defender without "hero"),
    // {"upgrade": [col, row]}, {"sell": [col, row]}, {"target": [col, row]}
    // (the tree or a soldier on that cell), {"skill": id}, {"speed": 0|1|2}.
    // False, with a warning, for a command this battle cannot play.
    bool playCommand(const nlohmann::json& command);
    // The cell a scene point lies on.
    static std::pair<int, int> cellOf(const qm::Vector3& position);

    // ---- the Mother Tree ----
    void UseTimoSkill(int IDskillTimo);
    void buffTimo(int timeTimo);
    void turnOffBuffTimo();
    // A monster reached the Mother Tree: one life, unless the shield is up.
    void minusTeemmo();

    // Mother Tree objects on the map (from the hand-over).
    int numTeemo = 0;
    // A defender's or tower's row: this map's, else the table's.
    const Hero* heroRow(int id) const;
    // The height spawned monsters and built defenders stand at.
    float standHeight() const;

private:
    qm::Routine IE_turnOffBuffTimo(float timeTimo);
    // The record of the selected cell.
    GridItemModel* selectedCell() const;
    void followPanels();
    void closeUpgradePanel();
    static bool isShowing(const qm::Handle<qm::ui::RectTransform>& panel);

    bool handedOver_ = false;
    // Raised by every wave, so a path generator of an earlier wave stops.
    int waveGeneration_ = 0;
    bool won_ = false;
    int starsWon_ = 0;
    int coinsWon_ = -1;
};
