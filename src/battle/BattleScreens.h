#pragma once
// What the battle asks of the screens above it: the HUD labels, the result
// screens, pausing, the defender information table and the tutorial's hooks.
// The battle sits below the screens, so it never includes them; the play
// scene's UIController implements this and registers itself in `instance`.
// Without one (tests that build only the battle world, the simulator) the
// battle uses `fallback()`, which logs what a screen would show and settles
// a win's coins and next map as the win screen would, so progress is right.
#include <functional>
#include <string>

class GridItemModel;

class BattleScreens {
public:
    virtual ~BattleScreens() = default;

    // The screens of the loaded play scene, or none.
    static inline BattleScreens* instance = nullptr;
    // `instance` when there is one, else the log-only stand-in.
    static BattleScreens& get();
    static BattleScreens& fallback();

    // ---- HUD and results ----
    virtual void setTextStage(int current, int max) { (void)current, (void)max; }
    virtual void setMushroom(int num) { (void)num; }
    virtual void countFPS(bool isEndGame) { (void)isEndGame; }
    // Pauses the game, pays the coins, moves the current map on and shows the win.
    virtual void ShowWinPopup(int star, int nuCoins, bool showAixiGift);
    virtual void ShowFailPopup(int nuCoins);
    virtual void pauseGame() {}
    // Resumes the game; unless isForceShow, only when the player did not pause it.
    virtual void showGame(bool isForceShow) { (void)isForceShow; }
    virtual void updateCoinText() {}

    // ---- the Mother Tree skill shop ----
    // Opens the shop over the battle; onClose runs when it is closed or a
    // purchase is confirmed. Without a shop, onClose runs at once.
    virtual void openSkillShop(std::function<void()> onClose) {
        if (onClose) onClose();
    }
    virtual void closeSkillShop() {}

    // ---- the defender information table ----
    virtual bool isHeroInfoShowing() { return false; }
    virtual void heroInfoPressClose() {}
    virtual void showHeroInfo(int heroId, float buff) { (void)heroId, (void)buff; }

    // ---- the tutorial's hooks in the battle ----
    virtual void guide1Monster2rdWave() {}
    virtual void guide1MonsterAppear() {}
    virtual void ShowGuideTeemoSkill() {}
    virtual void checkGuideDestroyTree() {}
    virtual void checkGuide6() {}
    virtual void hideGuidePanelTeemo() {}
    // Taps on the map during the tutorial: an empty cell, a tree (its
    // record), a defender.
    virtual void checkGuide1() {}
    virtual void checkGuide3(const GridItemModel& record) { (void)record; }
    virtual void checkGuide5() {}
};
