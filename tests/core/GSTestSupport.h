#pragma once
// A fresh player for every test: an empty in-memory store, the global state
// back at its initial values and the clock fixed at a known moment.
#include "core/GS.h"
#include "platform/DateTime.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "storage/KvUserMap.h"

#include <gtest/gtest.h>

class FreshPlayer : public ::testing::Test {
protected:
    void SetUp() override {
        qm::Prefs::openInMemory();
        GS::resetForTests();
        // The progress records load from the fresh store when first used
        // (and then write the game's record), not from the one before.
        KvUserMap::resetForTests();
        qm::Clock::setFixed(*qm::DateTime::fromParts(2024, 3, 1, 9, 5, 7, 400000));
    }
    void TearDown() override {
        qm::Clock::useSystem();
        GS::resetForTests();
        qm::Time::setTimeScale(1);
    }
};
