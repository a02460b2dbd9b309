#pragma once
// The play-time settings panel's labels in the current language: copied in
// before the panel's first frame and again when the title screen's language
// popup switches the language.
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/ui/Label.h"

class LanguageSetTime : public qm::Component {
public:
    static inline qm::Handle<LanguageSetTime> ins;

    using LabelRef = qm::Handle<qm::ui::Label>;
    // Set in the scene.
    LabelRef t04_playTimeTitle, t05_ThisFunction, t06_PlaytimeDot, t07_hour, t08_minPlay, t08_minFreeze,
        t09_gameOnlyCheck, t10_freezeTime, t11_AfterPlaytime, t14_DontAskAgain;
    // Font only: the two buttons' captions change with the panel's mode.
    LabelRef t12_IgnoreAndPlay, t13_SetAndPlay;

    void Awake() override;
    void Start() override;

    void SetLanguage();
};
