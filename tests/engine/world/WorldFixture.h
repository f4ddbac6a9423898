/*
 * Gives a test a world that it steps itself. SetUp installs the systems and routes log lines to
 * the fixture, the test body advances time with Frames, and TearDown resets what is shared. World,
 * nav mesh, time scale and log sink are static state, so a derived fixture that overrides SetUp or
 * TearDown has to call these too.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/WorldSystems.h"
#include "engine/core/App.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Physics.h"
#include "engine/resources/Json.h"
#include "engine/resources/Scene.h"

// A clean world (the test main empties it before each case) with the world systems plugged
// in, stepped by hand at 60 frames per second.
class WorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::InstallWorldSystems();
        engine::SetLogSink(
            [](engine::LogLevel l, std::string_view m, void* self) {
                auto* t = static_cast<WorldTest*>(self);
                if (l == engine::LogLevel::Error) t->errors.emplace_back(m);
                if (l == engine::LogLevel::Warning) t->warnings.emplace_back(m);
            },
            this);
    }
    void TearDown() override {
        // The sink holds a raw pointer to this fixture, so it is detached before the world is
        // cleared and before the fixture is destroyed.
        engine::SetLogSink(nullptr, nullptr);
        engine::World::Clear();
        engine::NavMesh::Clear();
        engine::Time::timeScale = 1;
    }
    void Frames(int n = 1, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) engine::App::Frame(dt);
    }
    static engine::JsonDocument Parse(std::string_view text) {
        std::string err;
        auto doc = engine::JsonDocument::Parse(text, &err);
        EXPECT_TRUE(doc.IsValid()) << err;
        return doc;
    }
    std::vector<std::string> errors, warnings;
};
