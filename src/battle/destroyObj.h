#pragma once
// Lets an effect end by its own playback: its animation sends "destroyGo"
// (hide it, so a pooled hit effect can be shown again) or "destroyReady"
// (remove it, for one-off copies) at its last moment.
#include "platform/Component.h"

#include <string_view>

class destroyObj : public qm::Component {
public:
    void destroyGo();
    void destroyReady();

    void OnAnimationEvent(std::string_view name) override;
};
