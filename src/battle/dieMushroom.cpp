/*
 * Fades the label by elapsed time, restarting at its original opacity on each enable; without a
 * label it does nothing.
 */
#include "battle/dieMushroom.h"

#include "platform/GameObject.h"
#include "platform/Time.h"

#include <algorithm>

void dieMushroom::Awake() {
    text = GetComponent<qm::TextMesh>();
    if (!text) text = GetComponentInChildren<qm::TextMesh>(true);
    if (text) baseAlpha_ = text->color.a;
}

void dieMushroom::OnEnable() {
    age_ = 0;
    if (text) text->color.a = baseAlpha_;
}

void dieMushroom::Update() {
    if (!text) return;
    age_ += qm::Time::deltaTime();
    // With hold 0.5 and fade 0.6, age 0.8 gives 0.3 / 0.6, so half the opacity.
    const float fading = fadeTime > 0 ? std::clamp((age_ - holdTime) / fadeTime, 0.0f, 1.0f) : (age_ > holdTime ? 1.0f : 0.0f);
    text->color.a = baseAlpha_ * (1 - fading);
}

void dieMushroom::setText(const std::string& value) {
    if (text) text->text = value;
}
