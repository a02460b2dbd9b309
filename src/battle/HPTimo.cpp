/*
 * Keeps a text component on the object and writes non-negative counts to it.
 */
#include "battle/HPTimo.h"

#include <string>

void HPTimo::Awake() {
    if (!tmesh) tmesh = GetComponent<qm::TextMesh>();
    if (!tmesh) tmesh = AddComponent<qm::TextMesh>();
}

void HPTimo::setText(int number) {
    if (number < 0 || !tmesh) return;
    tmesh->text = std::to_string(number);
}
