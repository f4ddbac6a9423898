// A field scene with the camera rig and a Warrior placed at its arrival point, stepped by
// the real frame loop at a fixed 60 Hz; monsters are plain bodies in the live list.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/App.h"
#include "engine/world/WorldFixture.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/resources/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Physics.h"
#include "engine/app/WorldSystems.h"
#include "engine/resources/Templates.h"
#include "engine/tween/Tween.h"
#include "engine/render/Window.h"
#include "engine/app/Media.h"
#include "engine/ui/UI.h"
#include "engine/ui/EventSystem.h"
#include "game/allies/SummonCtrl.h"
#include "game/core/CameraCtrl.h"
#include "game/core/GameSetting.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/NetworkPlayer.h"
#include "game/hero/AttackControl.h"
#include "game/hero/InstantEffectCtrl.h"
#include "game/hero/MoveControl.h"
#include "game/hero/PlayerCtrl.h"
#include "game/hero/RotateControl.h"
#include "game/monsters/CommonMonsterCtrl.h"
#include "game/player/Player.h"
#include "game/story/GameEvent.h"
#include "game/world/PosCtrl.h"
#include "game/world/PosInfo.h"

class HeroFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::InstallWorldSystems();
        if (withMedia) {
            // The headless app as zarn runs it: null window, input, UI events, canvases, tweens.
            engine::AppOptions o;
            o.headless = true;
            o.dataDir = "/tmp";
            ASSERT_TRUE(engine::App::Init(o));
            ASSERT_TRUE(engine::Window::Init());
            engine::InstallMedia();
        } else {
            engine::Input::Install();
            engine::Tweens::Install();
        }
        engine::Random::Seed(7);
        GlobalCtrl::m_isInUI = GlobalCtrl::m_isOutOfUI = false;
        GlobalCtrl::m_listMonsterCtrl.clear();
        GlobalCtrl::m_listSummonCtrl.clear();
        SummonCtrl::ResetStatics();
        PlayerCtrl::m_fellowBehavior = 0;
        GlobalCtrl::m_listCommonEffect.clear();
        GameEvent::m_isExecuting = false;
        Player::m_isDying = false;
        Player::m_isAutoGoing = false;
        Player::m_dyingCount = 0;
        NetworkPlayer::m_isMultiPlayer = false;
        PlayerCtrl::m_isAutoAim = true;
        PlayerCtrl::m_isAttackPressing = false;
        MoveControl::m_isDown = MoveControl::m_isMoving = false;
        AttackControl::m_isDown = AttackControl::m_isAiming = false;
        RotateControl::m_isDown = false;
        GameSetting::m_xboxController = false;
        GameSetting::m_fixedRocker = false;
        InstantEffectCtrl::m_dicListEffect.clear();

        engine::SceneManager::LoadScene("GP1003");
        Frames(1);
        ASSERT_TRUE(engine::NavMesh::IsReady());
        PosCtrl::GetScenePos("GP1003");
        ASSERT_TRUE(PosCtrl::m_dicPlayerPos.count("P1"));
        focus = engine::Templates::Instantiate("CameraFocus");
        ASSERT_NE(focus, nullptr);
        hero = PlayerCtrl::GetOne(PlayerCareer::Warrior);
        ASSERT_NE(hero, nullptr);
        Player::m_playerCtrl.Reset(hero);
        hero->SetPosition(*PosCtrl::m_dicPlayerPos["P1"]);
        Frames(1);
    }
    void TearDown() override {
        GlobalCtrl::m_listMonsterCtrl.clear();
        GlobalCtrl::m_listCommonEffect.clear();
        NetworkPlayer::m_isMultiPlayer = false;
        PosCtrl::ClearAll();
        engine::World::Clear();
        engine::NavMesh::Clear();
        engine::App::ClearHooks();
        engine::SceneManager::ClearHooks();
        engine::Input::Reset();
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::App::Frame(1.0 / 60);
    }
    engine::Vector3 HeroPos() const { return hero->transform().position(); }
    // The demo tables built, and a new run of `career` in the player model.
    static void LoadDemoHero(PlayerCareer career) {
        GlobalCtrl::InitAllDictionary(true);
        ASSERT_FALSE(GlobalCtrl::m_contentError);
        Player::Init(career);
    }
    // A monster body at an offset from the hero (in world axes), in the live list.
    CommonMonsterCtrl* AddMonster(engine::Vector3 offset, bool dying = false) {
        engine::Object* o = engine::Object::Create("Monster");
        o->SetTag("Monster");
        o->transform().SetPosition(HeroPos() + offset);
        auto* m = o->AddComponent<CommonMonsterCtrl>();
        m->m_isDying = dying;
        GlobalCtrl::m_listMonsterCtrl.push_back(m);
        return m;
    }

    bool withMedia = false;  // set by fixtures that need the UI's frame hooks
    engine::Object* focus = nullptr;
    PlayerCtrl* hero = nullptr;
};
