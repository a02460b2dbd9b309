#pragma once
// A small stand-alone star panel: its stars come out one by one, half a
// game second apart from one second on. Its buttons replay the scene or only
// say where they would go. The battle's own result screens do not use it.
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Handle.h"
#include "platform/Routine.h"

class EndGamePanel : public qm::Component {
public:
    std::vector<qm::Handle<qm::GameObject>> star;

    void Start() override { SetStar(2); }

    void SetStar(int numStar);
    void Replay();
    void GoHome();
    void NextLevel();

private:
    qm::Routine IE_showStar(int i, float delay);
};
