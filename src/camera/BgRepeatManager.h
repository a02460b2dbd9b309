#pragma once
// A background strip: copies of one background template laid side by side
// along x, every other one mirrored so that the seams match.
#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Template.h"

class BgRepeatManager : public qm::Component {
public:
    std::shared_ptr<const qm::Template> bgRepeatTemplate;
    float distanceInterval = 0;  // x distance between neighbouring copies
    float distanceMax = 0;       // the strip ends with the copy that reaches this x
    std::vector<qm::Handle<qm::GameObject>> lstBgRepeat;

    void GenerateBgRepeatManager();
};
