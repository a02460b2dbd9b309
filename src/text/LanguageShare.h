#pragma once
// The sharing panel's labels in the current language: the message of a
// share that did not happen, and the font and line spacing of the thanks
// and the coins it paid.
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/ui/Label.h"

class LanguageShare : public qm::Component {
public:
    static inline qm::Handle<LanguageShare> ins;

    // Set in the scene.
    qm::Handle<qm::ui::Label> txtFailMess, txtThankSharing, txtGetCoins;

    void Awake() override;
    void Start() override;

    void setLanguage();
};
