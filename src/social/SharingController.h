#pragma once
// Sharing a picture of the game, and the one gateway through which every
// screen reports its analytics events.
//
// One controller lives in each scene that offers sharing (the title and the
// battle). A share captures the screen, hands it to the share sheet and pays
// its reward once: 3 coins for the title's share, 2 coins per map for the
// battle's. On a desktop the share sheet saves the picture into the player's
// pictures folder; the success popup then says where, with a button that
// opens that folder.
//
// The analytics operations are static: the map board reports purchases too,
// and it has no sharing of its own.
#include <functional>
#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Handle.h"
#include "platform/Routine.h"
#include "platform/ShareSheet.h"
#include "platform/ui/Label.h"

class SharingController : public qm::Component {
public:
    static inline qm::Handle<SharingController> ins;

    // ---- wired in the scene ----
    qm::Handle<qm::ui::Label> plusCoinText;
    qm::Handle<qm::GameObject> popupShareResult, popupShareFail;
    qm::Handle<qm::ui::Label> textSharing;
    // Where the desktop share sheet saved the picture, and the button that opens the folder.
    qm::Handle<qm::ui::Label> textSavedTo;
    qm::Handle<qm::GameObject> btnOpenFolder;
    std::string threeDash = "---";
    std::string onePlus = "+";

    // The screens this controller answers to: the title closes its share hint
    // when a share starts; the battle's top bar resumes when a popup closes.
    std::function<void()> onShareStarting;
    std::function<void()> onSharePopupClosed;
    // The game's OK message box, set by the screens at start-up (the
    // screens sit above sharing and report through it).
    static inline std::function<void(const std::string& title, const std::string& message)> showMessageBox;

    // The screenshot every share writes, in the cache folder.
    static inline const std::string kScreenshotName = "VorrelScreenShot.png";

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // ---- sharing ----
    void afterpressBtnShare(bool isWinShare);
    void pressOKSharePopup();
    void pressBtnOKFail();
    void pressPlusCoin();
    void pressOpenFolder();
    void after_Share_success(bool isWinShare);
    // The last share's answer, and the folder it went to.
    const qm::ShareOutcome& lastOutcome() const { return lastOutcome_; }

    // ---- analytics ----
    static std::string getAnalystString(const std::string& noteSt, bool isAddLevel);
    static void setAnalystNormal(const std::string& noteSt, bool isAddLevel);
    static void setAnalystBuyingItem(const std::string& noteSt);
    static void setAnalystShare(const std::string& noteSt, const std::string& platform);
    static void setAnalystTypeUser(const std::string& noteSt, bool isAddLevel, const std::string& typeUser,
                                   int numWaveFail);
    static void setAnalyst1Parameter(const std::string& noteSt, const std::string& paraName1,
                                     const std::string& paraValue1);
    static void setAnalyst2Parameter(const std::string& noteSt, const std::string& paraName1,
                                     const std::string& paraValue1, const std::string& paraName2,
                                     const std::string& paraValue2);
    // True where the game only writes its events to the log (a developer's
    // build run from the source tree): QUILLMERE_ANALYTICS=log.
    static bool onlyLogsEvents();

private:
    qm::Routine IE_capture(bool isWinShare);
    void onShareResult(const qm::ShareOutcome& outcome, bool isWinShare);
    void hide(qm::Handle<qm::GameObject>& popup);
    bool inBattle() const;
    // The battle's map, as it was when the scene opened (the map being
    // played, also after its win moved the progress on).
    int battleWorld_ = 0, battleMap_ = 0;
    qm::ShareOutcome lastOutcome_;
};
