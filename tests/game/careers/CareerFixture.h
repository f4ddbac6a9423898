// A hero of one career in the GP1003 field with the demo tables loaded and a new game made,
// and real monsters from the demo tables placed around it for the blows to land on.
#pragma once
#include <memory>
#include <string>

#include "engine/nav/NavMeshAgent.h"
#include "engine/resources/Resources.h"
#include "game/content/Monster.h"
#include "game/content/Skill.h"
#include "game/hero/HeroFixture.h"
#include "game/hero/UI_GameUI.h"
#include "game/player/DeveloperGame.h"

class CareerFixture : public HeroFixture {
protected:
    void StartCareer(PlayerCareer career) {
        GlobalCtrl::ReadTables([](const std::string& name) { return engine::Resources::LoadText("Json/" + name); });
        GlobalCtrl::InitAllDictionaryThread();
        ASSERT_FALSE(GlobalCtrl::m_contentError);
        developer::NewGame(career, GameDifficulty::Normal, false, "test", 0);
        Player::m_quickTest = true;  // a fixed attack of 800000 and no critical roll
        UI_GameUI::m_skillCD.fill(0);
        engine::Vector3 at = HeroPos();
        hero->Recycle();
        hero = PlayerCtrl::GetOne(career);
        ASSERT_NE(hero, nullptr);
        Player::m_playerCtrl.Reset(hero);
        hero->SetPosition(at, false);
        hero->SetForward({0, 0, 1});
        Frames(1);
    }
    void TearDown() override {
        Player::m_quickTest = false;
        HeroFixture::TearDown();
    }
    // A monster of the demo tables at an offset from the hero, facing `facing`, that never
    // dodges and has `hp` of `hpLimit`.
    CommonMonsterCtrl* Spawn(const std::string& id, engine::Vector3 offset, double hp = 1e9, double hpLimit = 1e9,
                             engine::Vector3 facing = {0, 0, -1}) {
        CommonMonsterCtrl* m = CommonMonsterCtrl::GetOne(id, false, nullptr);
        if (!m) return nullptr;
        auto def = std::make_shared<Monster>(*m->m_monster);
        def->m_info.m_dodge = 0;
        m->m_monster = def;
        // It stands where the test puts it, facing the way it is told.
        if (m->m_navAgent) m->m_navAgent->SetEnabled(false);
        m->SetEnabled(false);
        m->transform().SetPosition(HeroPos() + offset);
        m->transform().SetRotation(engine::Quaternion::LookRotation(facing));
        m->m_hp = hp;
        m->m_hpLimit = hpLimit;
        GlobalCtrl::m_listMonsterCtrl.push_back(m);
        return m;
    }
    static std::shared_ptr<Skill> SkillOf(const std::string& id) { return GlobalCtrl::m_dicSkill.at(id); }
    // Wears a skill in a slot (the HUD's press reads the slot).
    static void Wear(int slot, const std::string& id) { Player::m_wearingSkill[slot] = id; }
};
