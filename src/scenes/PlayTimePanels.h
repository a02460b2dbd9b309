#pragma once
// The play-time limiter's two panels, built under a screen's safe area:
// the settings (play hours and minutes, the freeze after it, "don't ask
// again") and the enforced break's countdown. Both start hidden; the
// returned object is the one to show.
namespace qm {
class GameObject;
}

qm::GameObject* buildSetPlaytimePanel(qm::GameObject* safeArea);
qm::GameObject* buildEndPlaytimePanel(qm::GameObject* safeArea);
