#pragma once
// The floating "+N" over a killed soldier, a cleared tree or a sold defender
// ("Effects/world_effect/DieMushroom"): mushroom-gold text that rises and
// fades. The template's own animation ends it; the fade runs here.
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Render.h"

#include <string>

class dieMushroom : public qm::Component {
public:
    dieMushroom() = default;
    dieMushroom(const dieMushroom& other) = default;

    // The text it shows, on its own object or the first child that has one.
    qm::Handle<qm::TextMesh> text;
    // Seconds it stays fully opaque, then seconds it takes to fade out.
    float holdTime = 0.5f;
    float fadeTime = 0.6f;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    void setText(const std::string& value);

private:
    float age_ = 0;
    float baseAlpha_ = 1;
};
