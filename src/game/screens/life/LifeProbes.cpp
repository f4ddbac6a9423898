#include "game/screens/life/LifeProbes.h"

#include <cmath>

#include "engine/render/Effects.h"
#include "engine/resources/Json.h"
#include "engine/script/PlayScript.h"
#include "game/core/GlobalCtrl.h"
#include "game/hero/PlayerCtrl.h"
#include "game/hero/UI_GameUI.h"
#include "game/player/Player.h"
#include "game/world/FarmObject.h"
#include "game/world/InteractCtrl.h"

namespace {

using engine::PlayScript;

float FlatDistance(engine::Vector3 a, engine::Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Walks a dump by "key/index/key".
std::string DumpValue(const std::string& json, const std::string& path) {
    engine::JsonDocument doc = engine::JsonDocument::Parse(json);
    if (!doc.IsValid()) return "bad dump";
    engine::JsonValue v = doc.Root();
    size_t from = 0;
    while (v.IsValid() && from <= path.size()) {
        size_t to = path.find('/', from);
        std::string part = path.substr(from, to == std::string::npos ? std::string::npos : to - from);
        int index = 0;
        v = v.IsArray() && engine::cell::ParseInt(part, index) ? v[(size_t)index] : v.Get(part);
        if (to == std::string::npos) break;
        from = to + 1;
    }
    return v.IsValid() ? v.Str() : "none";
}

}  // namespace

InteractCtrl* FindInteractable(const std::string& name) {
    for (InteractCtrl* c : GlobalCtrl::m_listInteractCtrl) {
        if (!c) continue;
        engine::Transform* p = c->transform().parent();
        if (c->object()->name() == name || (p && p->object()->name() == name)) return c;
    }
    return nullptr;
}

void RegisterLifeProbes() {
    // Stands the hero two units from the object, on its own left (the side the level author
    // leaves open), facing it; "done", or "none" without such an object.
    PlayScript::RegisterArgProbe("heroTo", [](const std::string& name) {
        InteractCtrl* c = FindInteractable(name);
        PlayerCtrl* hero = Player::m_playerCtrl.Get();
        if (!c || !hero) return std::string("none");
        // The object the outline belongs to is the piece of furniture the marker floats over.
        engine::Outline* outline = c->GetHighlighter();
        engine::Transform& group = outline ? outline->transform() : c->transform();
        engine::Vector3 at = group.TransformPoint({-2, 0, 0});
        at.y = group.position().y;
        hero->SetPosition(at, true);
        hero->transform().LookAt({group.position().x, at.y, group.position().z});
        Player::m_isIndoor = at.y <= -30;
        UI_GameUI::RefreshOutdoorParts();
        return std::string("done");
    });
    // Uses the object as the interact button does, when the hero stands within its reach:
    // "done", "far" or "none".
    PlayScript::RegisterArgProbe("interact", [](const std::string& name) {
        InteractCtrl* c = FindInteractable(name);
        PlayerCtrl* hero = Player::m_playerCtrl.Get();
        if (!c || !hero) return std::string("none");
        if (FlatDistance(hero->transform().position(), c->transform().position()) > c->GetJudgeDis())
            return std::string("far");
        c->ExecuteInteract();
        return std::string("done");
    });
    // "SI1001/3": three into the bag; the slot of the last, or -1.
    PlayScript::RegisterArgProbe("giveItem", [](const std::string& arg) {
        size_t slash = arg.find('/');
        int n = 1;
        if (slash != std::string::npos && !engine::cell::ParseInt(std::string_view(arg).substr(slash + 1), n)) n = 1;
        int slot = -1;
        for (int i = 0; i < n; ++i) slot = Player::AddItemToBag(arg.substr(0, slash), false);
        return std::to_string(slot);
    });
    // A value of the player dump by its path ("money", "bagSpecialItem/0/id").
    PlayScript::RegisterArgProbe("playerValue", [](const std::string& path) { return DumpValue(Player::DumpJson(), path); });
    // A plot's record: "state day/period yield%", or "none".
    PlayScript::RegisterArgProbe("farm", [](const std::string& id) {
        auto it = Player::m_dicFarmObject.find(id);
        if (it == Player::m_dicFarmObject.end() || !it->second) return std::string("none");
        const FarmObject& f = *it->second;
        return std::to_string((int)f.m_state) + " " + std::to_string(f.m_currentDay) + "/" +
               std::to_string(f.m_growPeriod) + " " + std::to_string(f.m_yield) + "%";
    });
    PlayScript::RegisterProbe("harvests", [] { return std::to_string(Player::m_harvestTime); });
    PlayScript::RegisterProbe("fishCaught", [] {
        std::string s;
        for (const auto& id : Player::m_listFishID) s += (s.empty() ? "" : ",") + id;
        return s;
    });
}
