/*
 * Puts the engine's global state back to a known start before each test and then drives it frame
 * by frame with made-up input. Mouse and MouseTo only queue events; the hooks added in SetUp apply
 * them and dispatch UI events once Frames runs, so a test must step a frame before it checks a
 * result. Logged errors are gathered in a list that tests can inspect.
 */
#pragma once
// A clean headless world with input, UI events and tweens stepped by hand at 60 fps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Window.h"
#include "engine/script/PlayScript.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UI.h"

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        using namespace engine;
        World::Clear();
        // Without this the hooks of earlier tests would pile up and input would be processed
        // several times a frame.
        App::ClearHooks();
        Time::Reset();
        Input::Reset();
        EventSystem::Reset();
        Tweens::KillAll();
        PlayScript::Reset();
        Window::SetSize(1920, 1080);
        // Input is registered ahead of the event system, which needs this frame's input already
        // applied.
        App::AddHook(FramePhase::BeginFrame, [] { Input::BeginFrame(); });
        App::AddHook(FramePhase::BeginFrame, [] { EventSystem::Process(); });
        Tweens::Install();
        SetLogSink(
            [](LogLevel l, std::string_view m, void* self) {
                if (l == LogLevel::Error) static_cast<UiTest*>(self)->errors.emplace_back(m);
            },
            this);
    }
    void TearDown() override {
        // The sink holds a pointer to this fixture, so it must be detached before the fixture is
        // destroyed.
        engine::SetLogSink(nullptr, nullptr);
        engine::World::Clear();
        engine::Input::Reset();
    }
    void Frames(int n = 1, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) engine::App::Frame(dt);
    }

    // Input as the window would send it; applied at the next frame.
    static void MouseTo(engine::Vector2 p) {
        engine::InputEvent e;
        e.kind = engine::InputEvent::Kind::MouseMove;
        e.position = p;
        engine::Input::Push(e);
    }
    static void Mouse(bool down, engine::Vector2 p, engine::MouseButton b = engine::MouseButton::Left) {
        // Moves the pointer first, so the button event finds it already at the point.
        MouseTo(p);
        engine::InputEvent e;
        e.kind = down ? engine::InputEvent::Kind::MouseDown : engine::InputEvent::Kind::MouseUp;
        e.code = (int)b;
        e.position = p;
        engine::Input::Push(e);
    }
    // Press in one frame, release in the next.
    void Click(engine::Vector2 p, engine::MouseButton b = engine::MouseButton::Left) {
        Mouse(true, p, b);
        Frames();
        Mouse(false, p, b);
        Frames();
    }

    // A root canvas with no scaler (1 canvas unit = 1 pixel) taking pointers.
    static engine::Object* MakeCanvas(const std::string& name, int sortOrder) {
        using namespace engine;
        Object* o = Object::Create(name);
        o->AddComponent<RectTransform>();
        o->AddComponent<Canvas>()->SetSortOrder(sortOrder);
        o->AddComponent<GraphicRaycaster>();
        return o;
    }

    std::vector<std::string> errors;
};
