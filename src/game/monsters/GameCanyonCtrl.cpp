/*
 * Runs a defence against waves of monsters, spawned one at a time at this object's position. Start
 * draws the first wave's size; Update then counts the spawn timer, sends out the wave and moves to
 * the next once enough monsters are gone. The length of GlobalCtrl's monster list is the measure
 * of the field throughout. Running out of waves, or a call to StopMonster, stops the spawning, and
 * Finish settles win or loss when the list is empty. GiveUp ends the defence at once, without
 * either result.
 */
#include "game/monsters/GameCanyonCtrl.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/net/RoomClient.h"
#include "game/content/GameValue.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/NetworkPlayer.h"
#include "game/hero/InstantEffectCtrl.h"
#include "game/hero/PlayerCtrl.h"
#include "game/monsters/CommonMonsterCtrl.h"
#include "game/player/Player.h"
#include "game/story/GameTitle.h"
#include "game/core/TalkHooks.h"
#include "game/world/GameCanyon.h"
#include "game/monsters/GameCanyonTargetCtrl.h"

ZARN_REGISTER_BEHAVIOUR(GameCanyonCtrl);

engine::Weak<GameCanyonCtrl> GameCanyonCtrl::m_canyonCtrl;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(GameCanyonCtrl::m_canyonCtrl);

const bool kReader = [] {
    engine::Templates::RegisterComponentReader(
        "GameCanyonCtrl", [](engine::Object& obj, engine::JsonValue) { obj.AddComponent<GameCanyonCtrl>(); });
    return true;
}();
}  // namespace

int GameCanyonCtrl::DrawWaveSize(const GameCanyon& wave) {
    // Equal or reversed bounds give the first value: {5, 5} gives 5 and {8, 5} gives 8.
    int lo = wave.m_num[0], hi = wave.m_num[1];
    if (hi <= lo) return lo;
    return engine::Random::Range(lo, hi);
}

void GameCanyonCtrl::MakeChallengeMonster(CommonMonsterCtrl& m, float hpFactor, float attackFactor) {
    m.m_specialType = 2;
    // The limit is scaled first so that the monster starts at full health: 100 with a factor of
    // 1.5 gives 150 of 150. The factors multiply what is there, so call this once for each
    // monster.
    m.m_hpLimit *= hpFactor;
    m.m_hp = m.m_hpLimit;
    m.m_attackVal *= attackFactor;
}

void GameCanyonCtrl::Start() {
    m_canyonCtrl.Reset(this);
    m_transform = &transform();
    m_leftTime = kSpawnInterval;
    // The empty list must be caught before wave 0 is read.
    if (GameCanyon::m_listCanyon.empty()) GiveUp("the canyon has no waves");
    else m_curNum = DrawWaveSize(*GameCanyon::m_listCanyon[0]);
    // The host runs the waves alone.
    if (!NetworkPlayer::IsMasterOrSingle()) object()->SetActive(false);
}

void GameCanyonCtrl::OnDestroy() {
    // Clears the pointer only if it still names this object, so a newer canyon that has registered
    // itself is kept.
    if (m_canyonCtrl.Get() == this) m_canyonCtrl.Reset(nullptr);
}

void GameCanyonCtrl::GiveUp(const char* why) {
    engine::LogOnce(engine::LogLevel::Error, "canyon defence ends",
                    std::string("canyon defence: ") + why + "; the defence ends");
    m_end = true;
}

// The failure talk is shown now, but the defence stays open: Update spawns nothing more and calls
// Finish once no monster is left.
void GameCanyonCtrl::StopMonster() {
    m_isStop = true;
    m_isFail = true;
    TalkHooks::ShowConversation(GameValue::m_canyonFailConvID);
}

void GameCanyonCtrl::Finish() {
    if (m_isFail) {
        const auto& waves = GameCanyon::m_listCanyon;
        // Searches backwards for the last wave that has a conversation; if none has one, nothing
        // is shown.
        auto it = std::find_if(waves.rbegin(), waves.rend(), [](const auto& w) { return !w->m_conversationID.empty(); });
        if (it != waves.rend()) TalkHooks::ShowConversation((*it)->m_conversationID);
    } else {
        TalkHooks::ShowConversation(GameValue::m_canyonSuccessConvID);
        Player::m_canyonState = 1;
        // SpawnOne passes this count to HPFactor and AttackFactor, so each win feeds into the
        // strength of later defences.
        Player::m_canyonDefenceNum += 1;
        GameTitle::CheckDefenderOfZarn();
    }
    m_end = true;
}

void GameCanyonCtrl::Update() {
    if (m_end) return;
    const int live = (int)GlobalCtrl::m_listMonsterCtrl.size();
    if (m_isStop) {
        if (live == 0) Finish();
        return;
    }
    // Above the limit the method returns before the timer, so the spawn countdown pauses too.
    if (live > kLiveLimit) return;
    if (m_leftTime >= 0) {
        m_leftTime -= engine::Time::deltaTime;
        return;
    }
    if (m_curIndex < m_curNum) {
        SpawnOne();
        return;
    }
    // The wave is out: the next one comes once the field has thinned to half.
    if (live > m_curNum / 2) return;
    // The half is rounded down: after a wave of 9, the next is drawn at 4 live monsters or fewer,
    // counting leftovers of earlier waves.
    m_curGroup += 1;
    if (m_curGroup >= (int)GameCanyon::m_listCanyon.size()) {
        m_isStop = true;  // a win once the field is clear
        return;
    }
    m_curNum = DrawWaveSize(*GameCanyon::m_listCanyon[m_curGroup]);
    m_curIndex = 0;
    m_leftTime = live <= 10 ? 10.0f : 20.0f;
}

void GameCanyonCtrl::SpawnOne() {
    if (m_curGroup >= (int)GameCanyon::m_listCanyon.size()) return GiveUp("the wave is gone");
    const GameCanyon& wave = *GameCanyon::m_listCanyon[m_curGroup];
    if (wave.m_listMonster.empty()) return GiveUp("a wave has no monsters");
    if (m_curIndex == 0)
        GlobalCtrl::ShowCenterTips(GlobalCtrl::Lang3("敌人开始进攻", "敵人開始進攻", "The enemies are coming."), 2, false);
    // The slot is used up before the monster is made, so an id that cannot be created costs one
    // spawn and does not hold up the wave.
    m_curIndex += 1;
    m_leftTime = kSpawnInterval;
    const std::string& id = wave.m_listMonster[engine::Random::Range(0, (int)wave.m_listMonster.size())];
    CommonMonsterCtrl* m = CommonMonsterCtrl::GetOne(id, true, GameCanyonTargetCtrl::m_targetCtrl);
    if (!m) return;  // GetOne told what is missing
    engine::Vector3 pos = m_transform->position();
    m->SetPosition(pos);
    const int n = Player::m_canyonDefenceNum;
    MakeChallengeMonster(*m, HPFactor(n), AttackFactor(n));
    PlayerCtrl* hero = Player::m_playerCtrl.Get();
    // In a room the effect goes out through the hero's remote call so that all members see it;
    // otherwise it is made locally.
    if (NetworkPlayer::m_isMultiPlayer && hero) hero->Rpc("GenEffect", engine::net::Target::All, std::string("Transfer"), pos);
    else InstantEffectCtrl::GenOne("Transfer", nullptr, pos, -1);
    // Update's limits and the final count read this list, so the monster has to be on it to count
    // as live.
    GlobalCtrl::m_listMonsterCtrl.push_back(m);
}
