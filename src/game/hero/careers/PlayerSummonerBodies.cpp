// The bodies the Summoner calls, "SummonPrefab/" + name: the two earth spirits, Death and the
// fire and ice spirits, and the Warrior's two clones; each a figure of its look
// (assets/Looks/Figures.json) with a navigation agent, a body collider tagged "Summon" and its
// kind's controller. How they move
// and fight comes with the summons subsystem; until then they stand where they were called.
#include <string>

#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/render/Figure.h"
#include "engine/resources/Templates.h"
#include "game/allies/SummonCtrl.h"

namespace {

template <class Kind>
engine::Object* Body(engine::Transform* parent, const char* name, float radius, const char* lookName = nullptr) {
    engine::Object* root = engine::Object::Create(name, parent);
    root->SetTag("Summon");
    engine::FigureLook look;
    if (!lookName) lookName = name;
    if (!engine::FigureLook::Named(lookName, look)) engine::LogWarning(std::string("no figure look ") + lookName);
    engine::FigureClip idle;
    if (engine::Figure::ParseClip("ready", idle)) look.clips.emplace_back("Idle", idle);
    auto* figure = root->AddComponent<engine::Figure>(look);
    figure->Play("Idle");
    auto* agent = root->AddComponent<engine::NavMeshAgent>();
    agent->radius = radius;
    agent->height = 1.8f;
    agent->speed = 3.5f;
    auto* body = root->AddComponent<engine::CapsuleCollider>();
    body->SetRadius(radius);
    body->SetHeight(1.8f);
    body->SetCenter({0, 0.9f, 0});
    root->AddComponent<Kind>()->m_radius = radius;
    return root;
}

const bool kRegistered = [] {
    using engine::Templates;
    Templates::RegisterBuilder("SummonPrefab/EarthSpirit1", [](engine::Transform* p) { return Body<SummonCtrl>(p, "EarthSpirit1", 0.6f); });
    Templates::RegisterBuilder("SummonPrefab/EarthSpirit2", [](engine::Transform* p) { return Body<SummonCtrl>(p, "EarthSpirit2", 0.7f); });
    Templates::RegisterBuilder("SummonPrefab/Death", [](engine::Transform* p) { return Body<SM_DeathCtrl>(p, "Death", 0.5f); });
    Templates::RegisterBuilder("SummonPrefab/FireSpirit", [](engine::Transform* p) { return Body<SM_FireSpiritCtrl>(p, "FireSpirit", 0.45f); });
    Templates::RegisterBuilder("SummonPrefab/IceSpirit", [](engine::Transform* p) { return Body<SM_IceSpiritCtrl>(p, "IceSpirit", 0.45f); });
    // The clones wear the Warrior's own look.
    Templates::RegisterBuilder("SummonPrefab/PlayerWarrior1", [](engine::Transform* p) { return Body<SummonCtrl>(p, "PlayerWarrior1", 0.5f, "Warrior"); });
    Templates::RegisterBuilder("SummonPrefab/PlayerWarrior2", [](engine::Transform* p) { return Body<SummonCtrl>(p, "PlayerWarrior2", 0.5f, "Warrior"); });
    return true;
}();

}  // namespace
