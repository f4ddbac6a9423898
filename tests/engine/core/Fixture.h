/*
 * Gives engine tests an empty world, frames advanced by hand and a record of what ran. EngineTest
 * resets the global engine state around each test and gathers logged errors through the sink.
 * Recorder writes its callbacks to a journal owned by the test, whose order is then compared with
 * a list of strings.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

// A clean world stepped by hand at 60 frames per second.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Clear();
        engine::App::ClearHooks();
        engine::Time::Reset();
        engine::SetLogSink(
            [](engine::LogLevel l, std::string_view m, void* self) {
                // Lower levels are dropped, so a test can count errors without warnings getting
                // in.
                if (l == engine::LogLevel::Error) static_cast<EngineTest*>(self)->errors.emplace_back(m);
            },
            this);
    }
    void TearDown() override {
        // The sink holds a raw pointer to this fixture, so it is removed before the fixture goes;
        // messages from the clearing below are not collected.
        engine::SetLogSink(nullptr, nullptr);
        engine::World::Clear();
    }
    void Frames(int n = 1, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) engine::App::Frame(dt);
    }
    std::vector<std::string> errors;
    std::vector<std::string> j;  // callback journal; outlives the objects
};

// Records its callbacks into a shared journal as "name:Callback".
class Recorder : public engine::Behaviour {
public:
    Recorder(std::vector<std::string>* j, std::string n) : journal(j), tag(std::move(n)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        ++updates;
        if (logUpdates) Note("Update");
    }
    // Counted but never journaled, so expected journals stay short; Update is journaled only on
    // request.
    void FixedUpdate() override { ++fixedUpdates; }
    void LateUpdate() override { ++lateUpdates; }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationQuit() override { Note("OnApplicationQuit"); }
    void Note(const char* what) { journal->push_back(tag + ":" + what); }

    std::vector<std::string>* journal;
    std::string tag;
    bool logUpdates = false;
    int updates = 0, fixedUpdates = 0, lateUpdates = 0;
};
