#pragma once
// Where the map board's tutorial steps in: the hint on the defender sheet,
// the choice of defenders and the Mother Tree's skills. The tutorial
// registers itself in `instance` when it runs; until then every hook does
// nothing, so the board works the same without it.
class MapGuideHooks {
public:
    virtual ~MapGuideHooks() = default;
    static inline MapGuideHooks* instance = nullptr;
    static MapGuideHooks& get() {
        static MapGuideHooks none;
        return instance ? *instance : none;
    }

    virtual void showGuideInfoHero() {}
    virtual void showGuideSelectHero() {}
    virtual void showGuideSelectTeemoSkill() {}
    virtual void disableGuidePanel() {}
};
