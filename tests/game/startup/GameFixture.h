#pragma once
// The headless game as zarn runs it (app, null window and audio, input, UI, tweens and the
// services), in a data folder of its own, stepped by hand at 60 frames per second.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/app/Media.h"
#include "engine/audio/Audio.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Window.h"
#include "engine/resources/Scene.h"
#include "engine/resources/Templates.h"
#include "engine/services/MinorProtection.h"
#include "engine/services/ServiceConfig.h"
#include "engine/services/StoreAccount.h"
#include "engine/ui/UI.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/UI_Base.h"

// The headless app as zarn runs it (null window and audio, input, UI, tweens) in a fresh
// data folder, which it returns; empty when it could not start.
inline std::string StartHeadlessApp() {
    char tmpl[] = "/tmp/zarn-game-XXXXXX";
    if (!mkdtemp(tmpl)) return "";
    engine::AppOptions o;
    o.headless = true;
    o.dataDir = tmpl;
    if (!engine::App::Init(o) || !engine::Window::Init()) return "";
    engine::InstallMedia();
    return tmpl;
}

class GameTest : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir = StartHeadlessApp();
        ASSERT_FALSE(dataDir.empty());
        engine::services::Install();
        engine::SetLogSink(
            [](engine::LogLevel l, std::string_view m, void* self) {
                auto* t = static_cast<GameTest*>(self);
                t->logs.emplace_back(m);
                if (l == engine::LogLevel::Error) t->errors.emplace_back(m);
            },
            this);
    }
    void TearDown() override {
        engine::SetLogSink(nullptr, nullptr);
        engine::World::Clear();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }

    static void Frames(int n = 1, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) engine::App::Frame(dt);
    }
    // Steps frames until `done` holds; false when it did not within `maxFrames`.
    static bool RunUntil(const std::function<bool()>& done, int maxFrames = 20000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            engine::App::Frame(1.0 / 60);
        }
        return done();
    }

    static void Key(int code, bool down) {
        engine::InputEvent e;
        e.kind = down ? engine::InputEvent::Kind::KeyDown : engine::InputEvent::Kind::KeyUp;
        e.code = code;
        engine::Input::Push(e);
    }
    // A press in one frame and the release in the next; the release is read in the frame
    // after that one's start.
    static void PressEscape() {
        Key(engine::Key::Escape, true);
        Frames();
        Key(engine::Key::Escape, false);
        Frames();
    }
    static void Click(engine::Vector2 p, engine::MouseButton b = engine::MouseButton::Left) {
        for (bool down : {true, false}) {
            engine::InputEvent move;
            move.kind = engine::InputEvent::Kind::MouseMove;
            move.position = p;
            engine::Input::Push(move);
            engine::InputEvent e;
            e.kind = down ? engine::InputEvent::Kind::MouseDown : engine::InputEvent::Kind::MouseUp;
            e.code = (int)b;
            e.position = p;
            engine::Input::Push(e);
            Frames();
        }
    }
    bool Logged(const std::string& part) const {
        for (const auto& l : logs)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    std::string dataDir;
    std::vector<std::string> logs;
    std::vector<std::string> errors;
};

// Screens for the stack tests: a canvas with a canvas group (or without), a raycaster and
// the screen behaviour.
class TestScreen : public UI_Base {
public:
    const char* ClassName() const override { return "TestScreen"; }
};
class TestRoot : public UI_RootBase {
public:
    int GetSortOrder() const override { return 10; }
    const char* ClassName() const override { return "TestRoot"; }
};

inline engine::Object* MakeTestScreen(const std::string& name, bool withGroup = true) {
    engine::Object* o = engine::ui::CreateCanvas(name, 0);
    if (withGroup) o->AddComponent<engine::CanvasGroup>();
    o->AddComponent<TestScreen>();
    return o;
}

// A root screen made current, as the HUD makes itself current.
inline engine::Object* MakeTestRoot() {
    engine::Object* o = engine::ui::CreateCanvas("Root", 10);
    o->AddComponent<TestRoot>();
    GlobalCtrl::m_curUI.Reset(o);
    return o;
}

inline void RegisterTestScreens() {
    for (const char* n : {"A", "B", "C", "D"}) {
        std::string name = n;
        engine::Templates::RegisterBuilder("UIPrefab/Test" + name,
                                           [name](engine::Transform*) { return MakeTestScreen("Test" + name); });
    }
    engine::Templates::RegisterBuilder("UIPrefab/TestNoGroup",
                                       [](engine::Transform*) { return MakeTestScreen("TestNoGroup", false); });
}
