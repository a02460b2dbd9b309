/*
 * Each frame, compares the content's x with both limits and switches the two arrows.
 */
#include "screens/ArrowHero.h"

void ArrowHero::Update() {
    if (!contentGridview) return;
    const float x = contentGridview->anchoredPosition.x;
    const bool atStart = x > startX, atEnd = x <= endX;
    if (ArrowBack) ArrowBack->SetActive(!atStart);
    if (ArrowNext) ArrowNext->SetActive(!atEnd || atStart);
}
