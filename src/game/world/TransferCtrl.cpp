/*
 * Moves the local hero to a door's target point on touching its trigger, and lists the doors that
 * are linked to a partner. The reader fills in the names from scene data, Start resolves the
 * partner, and OnTriggerEnter filters out everyone else before calling Transfer. Transfer looks
 * its target up in PosCtrl's table, so the scene's points must be loaded by then.
 */
#include "game/world/TransferCtrl.h"

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/physics/Collider.h"
#include "game/core/GameHooks.h"
#include "game/core/GlobalCtrl.h"
#include "game/player/Player.h"
#include "game/world/PosCtrl.h"

ZARN_REGISTER_BEHAVIOUR(TransferCtrl);

std::vector<TransferCtrl*> TransferCtrl::m_listTransferCtrl;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(TransferCtrl::m_listTransferCtrl);

const bool kReader = [] {
    engine::Templates::RegisterComponentReader("transfer", [](engine::Object& obj, engine::JsonValue d) {
        auto* t = obj.AddComponent<TransferCtrl>();
        t->m_transferPos = d.Get("target").Str();
        t->m_isEnter = d.Get("enter").Text() == "true";
        t->m_relateName = d.Get("relate").Str();
    });
    return true;
}();
}  // namespace

void TransferCtrl::Start() {
    // The partner is looked up here and not in the reader, because it may not have been made yet
    // while the reader runs. A link that is already set is kept.
    if (!m_relateName.empty() && !m_relateCtrl) {
        engine::Object* o = engine::Object::Find(m_relateName);
        m_relateCtrl = o ? o->GetComponent<TransferCtrl>() : nullptr;
        if (!m_relateCtrl) engine::LogWarning("door " + object()->name() + ": no door \"" + m_relateName + "\"");
    }
    // A door without a partner stays off the list but can still transfer the hero.
    if (m_relateCtrl) m_listTransferCtrl.push_back(this);
}

void TransferCtrl::OnDestroy() { GlobalCtrl::Unlist(m_listTransferCtrl, this); }

void TransferCtrl::OnTriggerEnter(engine::Collider* other) {
    if (!other->CompareTag("Player")) return;
    // Only the local hero goes through: a room member's hero copy touching the door here
    // must not move ours.
    if (!GameHooks::Ask(GameHooks::Get().isLocalHero, false, other->object())) return;
    Transfer();
}

bool TransferCtrl::Transfer() {
    auto it = PosCtrl::m_dicTransPos.find(m_transferPos);
    // Checked before anything changes, so a missing point leaves both the hero and the indoor flag
    // as they were.
    if (it == PosCtrl::m_dicTransPos.end()) {
        engine::LogError("door " + object()->name() + ": the scene has no door point \"" + m_transferPos + "\"");
        return false;
    }
    engine::Vector3 pos = it->second->m_pos;
    if (const auto& moved = GameHooks::Get().heroMoved) moved(pos);
    // Set before outdoorChanged is called, so that hook sees the new state.
    Player::m_isIndoor = m_isEnter;
    GameHooks::Call(GameHooks::Get().outdoorChanged);
    return true;
}
