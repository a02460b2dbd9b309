#pragma once
// Shared pieces for the engine tests: a fixture that leaves an empty world
// behind, a component that journals its lifecycle calls, and a probe that
// counts live coroutine frames.
#include "platform/Engine.h"
#include "platform/Physics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qm::test {

class EngineTest : public ::testing::Test {
protected:
    // Also the default layer table: a battle test before may have left its own.
    void SetUp() override {
        Engine::reset();
        Physics::resetLayerCollisions();
    }
    void TearDown() override { Engine::reset(); }
};

struct Journal {
    std::vector<std::string> events;
    void add(std::string e) { events.push_back(std::move(e)); }
    // Events that start with prefix, in order.
    std::vector<std::string> of(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& e : events)
            if (e.rfind(prefix, 0) == 0) out.push_back(e);
        return out;
    }
    int count(const std::string& e) const {
        int n = 0;
        for (const auto& x : events) n += x == e;
        return n;
    }
};

class Recorder : public Component {
public:
    Recorder(Journal* j, std::string id) : journal(j), id(std::move(id)) {}
    void Awake() override { journal->add(id + ".Awake"); }
    void OnEnable() override { journal->add(id + ".OnEnable"); }
    void Start() override { journal->add(id + ".Start"); }
    void Update() override { journal->add(id + ".Update"); }
    void LateUpdate() override { journal->add(id + ".LateUpdate"); }
    void OnDisable() override { journal->add(id + ".OnDisable"); }
    void OnDestroy() override { journal->add(id + ".OnDestroy"); }
    void OnApplicationFocus(bool f) override { journal->add(id + (f ? ".Focus" : ".Blur")); }

    Journal* journal;
    std::string id;
};

// Lives in a coroutine frame: the count drops when the frame is freed.
struct FrameProbe {
    explicit FrameProbe(int* live) : live(live) { ++*live; }
    ~FrameProbe() { --*live; }
    FrameProbe(const FrameProbe&) = delete;
    FrameProbe& operator=(const FrameProbe&) = delete;
    int* live;
};

// A plain component to start routines on.
class Host : public Component {};

} // namespace qm::test
