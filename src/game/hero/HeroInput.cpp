/*
 * Stateless helpers that poll the keys and the camera focus on each call. KeyStick yields a 2D
 * push and CameraFrame turns such a push into a ground direction. The key readers do not test
 * KeysActive themselves, so a caller has to ask it first.
 */
#include "game/hero/HeroInput.h"

#include "engine/input/Input.h"
#include "game/core/CameraCtrl.h"
#include "game/core/GlobalCtrl.h"
#include "game/hero/UI_GameUI.h"

using engine::Input;
namespace Key = engine::Key;

engine::Vector3 HeroInput::CameraFrame(engine::Vector2 in) {
    engine::Vector3 f{0, 0, 1}, r{1, 0, 0};
    if (CameraCtrl::m_focus) {
        f = CameraCtrl::m_focus->forward();
        r = CameraCtrl::m_focus->right();
        // Flattening comes before normalising so the camera's tilt does not shorten the result: a
        // forward pitched 60 degrees down keeps only 0.5 on the ground and is brought back to 1.
        f.y = r.y = 0;
        f = f.Normalized();
        r = r.Normalized();
    }
    return f * in.y + r * in.x;
}

bool HeroInput::KeysActive() {
    return UI_GameUI::m_UI && GlobalCtrl::m_curUI.Get() == UI_GameUI::m_UI->object() && !Input::textInputActive();
}

engine::Vector2 HeroInput::KeyStick() {
    // Opposite keys cancel, and D with Right still counts once. W with D gives (1, 1), which is
    // longer than 1.
    engine::Vector2 v;
    if (Input::GetKey(Key::D) || Input::GetKey(Key::Right)) v.x += 1;
    if (Input::GetKey(Key::A) || Input::GetKey(Key::Left)) v.x -= 1;
    if (Input::GetKey(Key::W) || Input::GetKey(Key::Up)) v.y += 1;
    if (Input::GetKey(Key::S) || Input::GetKey(Key::Down)) v.y -= 1;
    return v;
}

bool HeroInput::AttackKeyHeld() { return Input::GetKey(Key::Space) || Input::GetKey(Key::J); }

bool HeroInput::PlayKeyDown() {
    for (int k : {Key::W, Key::A, Key::S, Key::D, Key::Up, Key::Down, Key::Left, Key::Right, Key::Space, Key::J})
        if (Input::GetKeyDown(k)) return true;
    for (int i = 0; i < 6; ++i)
        if (Input::GetKeyDown(Key::Alpha1 + i)) return true;
    return false;
}
