/*
 * Runs the boss trial as a small state machine driven from Update: wait for an empty monster list,
 * count down the pause, start a stage, and after the last one record the win. StartStage draws the
 * bosses and AddMonster places, scales and lists them; that shared list is what holds Update back
 * until they are gone. The static end flag stops everything once the trial is won, lost or
 * destroyed.
 */
#include "game/monsters/GodTrailCtrl.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "game/content/GameValue.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/NetworkPlayer.h"
#include "game/hero/InstantEffectCtrl.h"
#include "game/monsters/CommonMonsterCtrl.h"
#include "game/player/Player.h"
#include "game/story/GameTitle.h"
#include "game/core/TalkHooks.h"
#include "game/monsters/GameCanyonCtrl.h"

ZARN_REGISTER_BEHAVIOUR(GodTrailCtrl);

bool GodTrailCtrl::m_end = true;
std::vector<engine::Weak<CommonMonsterCtrl>> GodTrailCtrl::m_tmpListBoss;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(GodTrailCtrl::m_end, GodTrailCtrl::m_tmpListBoss);

const bool kReader = [] {
    engine::Templates::RegisterComponentReader(
        "GodTrailCtrl", [](engine::Object& obj, engine::JsonValue) { obj.AddComponent<GodTrailCtrl>(); });
    return true;
}();
}  // namespace

// The rate applies to all n trials, not just those past a bound, so strength jumps at each step:
// 10 trials give attack 1 + 0.2 * 10 = 3, while 11 give 1 + 0.3 * 11 = 4.3.
void GodTrailCtrl::GrowthFactors(int n, float& a, float& b) {
    if (n <= 10) a = 0.2f, b = 0.1f;
    else if (n <= 20) a = 0.3f, b = 0.15f;
    else a = 0.5f, b = 0.2f;
}

void GodTrailCtrl::Start() {
    m_end = false;
    m_transform = &transform();
    m_leftTime = kStagePause;
    // A room member that is not the host switches its copy off, so its Update never spawns bosses
    // or counts a win.
    if (!NetworkPlayer::IsMasterOrSingle()) object()->SetActive(false);
}

void GodTrailCtrl::OnDestroy() {
    m_end = true;
    m_tmpListBoss.clear();
}

void GodTrailCtrl::Update() {
    if (m_end) return;
    // Tested before the empty field, so a hero dying as the last boss falls does not win.
    if (Player::m_isDying) {
        m_end = true;  // lost: no count
        return;
    }
    if (!GlobalCtrl::m_listMonsterCtrl.empty()) return;
    if (m_curIndex >= kStages) {
        // Set before the win is counted, so later frames return early and the count rises once.
        m_end = true;
        Player::m_godTrailNum += 1;
        GameTitle::CheckTrailOfGod();
        TalkHooks::ShowConversation(GameValue::m_godTrailConvID);
        return;
    }
    // Reached only with the field clear, so the pause starts after the last monster leaves the
    // list, not when the stage began.
    if (m_leftTime > 0) {
        m_leftTime -= engine::Time::deltaTime;
        return;
    }
    StartStage();
}

void GodTrailCtrl::StartStage() {
    m_leftTime = kStagePause;
    const std::vector<std::string>& list = GameValue::m_listBoss[m_curIndex];
    // Advanced after the list is taken, so from here it is the stage number counted from 1, as the
    // log message prints it.
    m_curIndex += 1;
    m_tmpListBoss.clear();
    if (list.empty()) {
        engine::LogOnce(engine::LogLevel::Error, "god trial stage without bosses",
                        "god trial: stage " + std::to_string(m_curIndex) + " has no bosses; the trial ends");
        m_end = true;
        return;
    }
    const int count = Player::m_isPlus ? 2 : 1;
    for (int i = 0; i < count; ++i) {
        // Each draw is independent, so a Plus stage can bring the same boss twice.
        const std::string& id = list[engine::Random::Range(0, (int)list.size())];
        if (CommonMonsterCtrl* boss = CommonMonsterCtrl::GetOne(id, false, nullptr)) m_tmpListBoss.emplace_back(boss);
    }
    engine::Vector3 at = m_transform->position();
    engine::Vector3 side = m_transform->right() * 1.5f;
    for (size_t i = 0; i < m_tmpListBoss.size(); ++i) {
        CommonMonsterCtrl* boss = m_tmpListBoss[i].Get();
        if (!boss) continue;
        // A single boss stands on the spawn point; a pair stands 1.5 to either side, 3 apart.
        engine::Vector3 pos = count == 1 ? at : (i == 0 ? at + side : at - side);
        AddMonster(*boss, pos);
    }
}

void GodTrailCtrl::AddMonster(CommonMonsterCtrl& boss, engine::Vector3 pos) {
    boss.SetPosition(pos);
    float a, b;
    const int n = Player::m_godTrailNum;
    GrowthFactors(n, a, b);
    // HP comes first here, so b goes before a: the reverse of the order GrowthFactors fills them
    // in.
    GameCanyonCtrl::MakeChallengeMonster(boss, 1 + b * n, 1 + a * n);
    InstantEffectCtrl::GenOne("Transfer", nullptr, pos, -1);  // on this device only
    GlobalCtrl::m_listMonsterCtrl.push_back(&boss);
}
