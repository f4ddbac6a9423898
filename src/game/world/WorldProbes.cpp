/*
 * Exposes the running game to play scripts as text. RegisterWorldProbes gives PlayScript small
 * functions that read the game's static state at the moment they are called, and DumpWorldJson
 * walks much of the same state to write one JSON object. The place is reported as empty while a
 * load runs. "travel" differs from the rest in that it changes the game, by starting a load.
 */
#include "game/world/WorldProbes.h"

#include "engine/script/PlayScript.h"
#include "game/content/GamePlace.h"
#include "game/core/GlobalCtrl.h"
#include "game/content/Monster.h"
#include "game/content/NPC.h"
#include "game/core/JsonOut.h"
#include "game/core/NetworkPlayer.h"
#include "game/hero/PlayerCtrl.h"
#include "game/monsters/CommonMonsterCtrl.h"
#include "game/player/DeveloperGame.h"
#include "game/player/Player.h"
#include "game/world/BoxCtrl.h"
#include "game/world/NPCCtrl.h"
#include "game/screens/travel/UI_LoadingUI.h"

namespace {
// Types other than City and Field are reported as "Stronghold", so a new PlaceType needs its own
// case here.
const char* PlaceTypeName(PlaceType t) {
    switch (t) {
        case PlaceType::City: return "City";
        case PlaceType::Field: return "Field";
        default: return "Stronghold";
    }
}

// The position comes from the hero object, but health, mana and the dying flag come from Player,
// which describes the local hero alone. For other heroes those keys are left out, not written as
// zero.
void Hero(JsonOut& o, PlayerCtrl* hero, bool local) {
    o.Open('{');
    o.Key("career");
    o.Str(developer::CareerName(hero->m_career));
    o.Key("local");
    o.Bool(local);
    o.Key("position");
    o.Vec3(hero->transform().position());
    if (local) {  // the local hero's values live in the player model
        o.Key("hp");
        o.Num(Player::GetHP());
        o.Key("mp");
        o.Num(Player::GetMP());
        o.Key("dying");
        o.Bool(Player::m_isDying);
    }
    o.Close('}');
}
}  // namespace

std::string DumpWorldJson() {
    JsonOut o;
    // Keys and values are written in pairs, and each Open needs a Close with the matching bracket,
    // so an early continue in the loops below must come before the Open.
    o.Open('{');
    // Read once so that "place" and "type" agree: both are empty when a load is running or no
    // place is set.
    const GamePlace* place = UI_LoadingUI::IsLoading() ? nullptr : Player::m_curPlace.get();
    o.Key("place");
    o.Str(place ? place->m_id : "");
    o.Key("type");
    o.Str(place ? PlaceTypeName(place->m_type) : "");
    o.Key("indoors");
    o.Bool(Player::m_isIndoor);
    o.Key("loading");
    o.Bool(UI_LoadingUI::IsLoading());

    o.Key("heroes");
    o.Open('[');
    PlayerCtrl* local = Player::m_playerCtrl.Get();
    // The local hero is written first and skipped by identity in the loop below, so it appears
    // once even if the network list holds it too. Inactive heroes are left out.
    if (local && local->object()->activeSelf()) Hero(o, local, true);
    for (const auto& h : NetworkPlayer::m_listPlayerCtrl)
        if (PlayerCtrl* p = h.Get(); p && p != local && p->object()->activeSelf()) Hero(o, p, false);
    o.Close(']');

    o.Key("monsters");
    o.Open('[');
    for (CommonMonsterCtrl* m : GlobalCtrl::m_listMonsterCtrl) {
        // Inactive monsters are skipped here, while the "monsterCount" probe returns the size of
        // the whole list, so the two can differ. Dying monsters that are still active are
        // included.
        if (!m->object()->activeSelf()) continue;
        o.Open('{');
        o.Key("id");
        // A monster without its data is still listed, with an empty id and kind.
        o.Str(m->m_monster ? m->m_monster->m_id : "");
        o.Key("kind");
        o.Str(m->m_monster ? m->m_monster->m_iconID : "");
        o.Key("position");
        o.Vec3(m->transform().position());
        o.Key("hp");
        o.Num(m->m_hp);
        o.Key("hpLimit");
        o.Num(m->m_hpLimit);
        o.Key("dying");
        o.Bool(m->m_isDying);
        o.Close('}');
    }
    o.Close(']');

    o.Key("chests");
    o.Open('[');
    // Unlike heroes and monsters, chests and the NPCs below are listed whether or not their
    // objects are active.
    for (BoxCtrl* b : GlobalCtrl::m_listBoxCtrl) {
        o.Open('{');
        o.Key("item");
        o.Str(b->m_itemID);
        o.Key("position");
        o.Vec3(b->transform().position());
        o.Close('}');
    }
    o.Close(']');

    o.Key("npcs");
    o.Open('[');
    for (NPCCtrl* n : GlobalCtrl::m_listNPCCtrl) {
        o.Open('{');
        o.Key("id");
        o.Str(n->m_npc ? n->m_npc->m_id : "");
        o.Key("point");
        o.Str(n->m_npc ? n->m_npc->m_posID : "");
        o.Key("position");
        o.Vec3(n->transform().position());
        o.Close('}');
    }
    o.Close(']');
    o.Close('}');
    return o.s;
}

void RegisterWorldProbes() {
    using engine::PlayScript;
    PlayScript::RegisterProbe("place", [] {
        return UI_LoadingUI::IsLoading() || !Player::m_curPlace ? std::string() : Player::m_curPlace->m_id;
    });
    PlayScript::RegisterProbe("indoors", [] { return std::string(Player::m_isIndoor ? "true" : "false"); });
    PlayScript::RegisterProbe("loadProgress", [] {
        std::string s;
        // The comma goes before each value but the first, so steps 10, 60 and 70 give "10,60,70",
        // and no steps give an empty string.
        for (int p : UI_LoadingUI::m_progressHistory) s += (s.empty() ? "" : ",") + std::to_string(p);
        return s;
    });
    PlayScript::RegisterProbe("monsterCount", [] { return std::to_string(GlobalCtrl::m_listMonsterCtrl.size()); });
    PlayScript::RegisterProbe("npcCount", [] { return std::to_string(GlobalCtrl::m_listNPCCtrl.size()); });
    PlayScript::RegisterDumper("world", [] { return DumpWorldJson(); });
    // Travel without the big map: starts loading the place (arrival at "P1") and answers
    // "started", or "refused" (unknown place, no scene, a load already running).
    PlayScript::RegisterArgProbe("travel", [](const std::string& id) {
        auto it = GlobalCtrl::m_dicPlace.find(id);
        // An unknown id or a running load is turned away before LoadPlace is reached.
        if (it == GlobalCtrl::m_dicPlace.end() || UI_LoadingUI::IsLoading()) return std::string("refused");
        UI_LoadingUI::LoadPlace(it->second, 0, false);
        // Whether the load began is read back from IsLoading, so a call that starts nothing
        // answers "refused".
        return std::string(UI_LoadingUI::IsLoading() ? "started" : "refused");
    });
}
