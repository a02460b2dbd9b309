#pragma once
// The enforced break's panel labels in the current language: its title and
// the line over the countdown, copied in before the panel's first frame.
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/ui/Label.h"

class LanguageEndPlaytime : public qm::Component {
public:
    static inline qm::Handle<LanguageEndPlaytime> ins;

    // Set in the scene.
    qm::Handle<qm::ui::Label> t02_endTimeTitle, t03_endMessage;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void SetLanguage();
};
