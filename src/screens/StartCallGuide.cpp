/*
 * Starts the tutorial through the current guide controller, or does nothing without one.
 */
#include "screens/StartCallGuide.h"

#include "screens/GuideController.h"

void StartCallGuide::showGuideStep() {
    if (GuideController* guide = GuideController::instance.get()) guide->startGuide();
}
