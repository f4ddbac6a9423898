#pragma once
// The headless game with its story queue, for the talking screens: a root screen beneath,
// the input a player gives, and a clean engine for the next case in the same process.
#include <functional>

#include "engine/input/Input.h"
#include "engine/resources/Scene.h"
#include "game/story/GlobalUpdateCtrl.h"
#include "game/story/StoryFixture.h"

class TalkGameTest : public StoryGameTest {
protected:
    void SetUp() override {
        StoryGameTest::SetUp();
        RegisterTestScreens();
        MakeTestRoot();
    }
    void TearDown() override {
        GlobalUpdateCtrl::m_executeEvent = [](GameEvent& e) { e.ExecuteEvent(); };
        StoryGameTest::TearDown();
        // The next case in this process installs its own frame hooks and input.
        engine::World::Clear();
        engine::App::ClearHooks();
        engine::SceneManager::ClearHooks();
        engine::Input::Reset();
    }
    static bool RunUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames && !done(); ++i) Frames();
        return done();
    }
    static void Key(int code, bool down) {
        engine::InputEvent e;
        e.kind = down ? engine::InputEvent::Kind::KeyDown : engine::InputEvent::Kind::KeyUp;
        e.code = code;
        engine::Input::Push(e);
    }
    // Down in one frame, up in the next.
    static void Tap(int code) {
        Key(code, true);
        Frames();
        Key(code, false);
        Frames();
    }
    static void PressEscape() { Tap(engine::Key::Escape); }
    static std::string Current() {
        UI_Base* cur = GlobalCtrl::GetCurUI();
        return cur ? cur->ClassName() : "none";
    }
};
