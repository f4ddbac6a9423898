/*
 * Turns contacts with a trigger volume into runs of its story trigger. Scene data fills the
 * component through the reader registered here; enter and exit contacts then pass CanRunFor before
 * ExecuteTrigger looks up the shared GameTrigger. A run that fired adds the id to the trigger's
 * spent list, if it has one, and raises its count.
 */
#include "game/story/TriggerCtrl.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/resources/Templates.h"
#include "game/core/GameHooks.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/NetworkPlayer.h"
#include "game/player/Player.h"
#include "game/story/GameTrigger.h"
#include "game/story/StoryError.h"

namespace {
// The lambda runs during static initialisation, so both registrations are made without an explicit
// call.
const bool kRegistered = [] {
    engine::Templates::RegisterBehaviour("TriggerCtrl", [] { return std::make_unique<TriggerCtrl>(); });
    engine::Templates::RegisterComponentReader("TriggerCtrl", [](engine::Object& obj, engine::JsonValue d) {
        auto* t = obj.AddComponent<TriggerCtrl>();
        auto flag = [&](const char* key, bool def) {
            // A missing key keeps the default, but a key that is present must read "true" or "1";
            // other text, such as "yes", turns the flag off.
            if (!d.Has(key)) return def;
            std::string_view v = d.Get(key).Text();
            return v == "true" || v == "1";
        };
        t->m_triggerID = d.Get("triggerID").Str();
        t->m_checkEnter = flag("checkEnter", true);
        t->m_checkExit = flag("checkExit", true);
    });
    return true;
}();
}  // namespace

bool TriggerCtrl::CanRunFor(const engine::Collider* other) const {
    if (!other || !other->CompareTag("Player")) return false;
    if (GameTrigger::IsSpent(m_triggerID)) return false;
    // Single play stops here; the host and local hero tests below matter only in a room.
    if (!NetworkPlayer::m_isMultiPlayer) return true;
    // In a room the host runs the story, and only for its own hero.
    if (!NetworkPlayer::IsMasterOrSingle()) return false;
    return GameHooks::Ask(GameHooks::Get().isLocalHero, false, other->object());
}

void TriggerCtrl::ExecuteTrigger() {
    auto it = GlobalCtrl::m_dicTrigger.find(m_triggerID);
    if (it == GlobalCtrl::m_dicTrigger.end() || !it->second) {
        GlobalCtrl::ShowCenterTips("错误：TriggerID<" + m_triggerID + ">不存在", 2, false);
        return;
    }
    GameTrigger& trigger = *it->second;
    bool fired = false;
    try {
        // The flag is passed by pointer so that its value survives a throw: a row that fired
        // before a broken one is still seen below.
        trigger.ExecuteEC(&fired);
    } catch (const StoryError& e) {
        // Still marked when a row fired: otherwise every entry would queue that row again.
        engine::LogError("GameTrigger " + m_triggerID + ": " + e.what());
    }
    if (!fired) return;
    // A null list means this trigger has no spent mark to leave, so only its count goes up.
    if (auto* spent = trigger.GetSpentList()) spent->push_back(m_triggerID);
    ++trigger.m_triggerNum;
}

void TriggerCtrl::OnTriggerEnter(engine::Collider* other) {
    if (m_checkEnter && CanRunFor(other)) ExecuteTrigger();
}

void TriggerCtrl::OnTriggerExit(engine::Collider* other) {
    if (m_checkExit && CanRunFor(other)) ExecuteTrigger();
}
