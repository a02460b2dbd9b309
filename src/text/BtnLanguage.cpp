/*
 * Switches a language button between its chosen and unchosen looks, skipping any part whose handle
 * is not set; the caller supplies the background colour.
 */
#include "text/BtnLanguage.h"

void BtnLanguage::setSelect(qm::Vector4 colorS) {
    selected_ = true;
    if (background) background->color = colorS;
    if (text) text->color = colorTextSelected;
    if (checkMark) checkMark->SetActive(true);
}

void BtnLanguage::setDeSelect(qm::Vector4 colorD) {
    selected_ = false;
    if (background) background->color = colorD;
    if (text) text->color = colorTextDeselected;
    if (checkMark) checkMark->SetActive(false);
}
