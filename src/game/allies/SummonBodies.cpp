// The bodies of every summon kind, "SummonPrefab/" + name: the Summoner's summons, the
// Warrior's clones, the monkey avatar and the twenty fellows (named by their NPC's icon).
// Each is the figure of its look (assets/Looks/Figures.json) with an animator whose attack
// states call the kind's hit and end events, a navigation agent, a body collider tagged
// "Summon" and its kind's controller.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/render/Figure.h"
#include "engine/resources/Json.h"
#include "engine/resources/Templates.h"
#include "game/allies/SummonKinds.h"
#include "game/content/BodyTable.h"

namespace {

// Idle and move, then the kind's attacks on "AnimState" 2 and 3.
const char* kBase = R"({"name": "Idle", "animState": 0, "length": 1.2},
  {"name": "Move", "animState": 1, "length": 0.8})";
const char* kSwings = R"({"name": "Attack", "animState": 2, "length": 0.9, "loop": false,
   "events": [{"time": 0.45, "function": "ExecuteAttack"}, {"time": 0.85, "function": "EndAttack"}]},
  {"name": "Attack2", "animState": 3, "length": 0.9, "loop": false,
   "events": [{"time": 0.45, "function": "ExecuteAttack"}, {"time": 0.85, "function": "EndAttack"}]})";
const char* kCasts = R"({"name": "Cast", "animState": 2, "length": 1.0, "loop": false,
   "events": [{"time": 0.55, "function": "ExecuteAttack"}, {"time": 0.95, "function": "EndAttack"}]},
  {"name": "Cast2", "animState": 3, "length": 1.0, "loop": false,
   "events": [{"time": 0.55, "function": "ExecuteAttack"}, {"time": 0.95, "function": "EndAttack"}]})";
// The clones' combo: two swings and a thrust, one hit event each.
const char* kCombo = R"({"name": "Attack", "animState": 2, "length": 0.45, "loop": false, "next": "Attack2",
   "events": [{"time": 0.25, "function": "ExecuteAttack"}]},
  {"name": "Attack2", "length": 0.45, "loop": false, "next": "Attack3",
   "events": [{"time": 0.25, "function": "ExecuteAttack"}]},
  {"name": "Attack3", "length": 0.6, "loop": false,
   "events": [{"time": 0.3, "function": "ExecuteAttack"}, {"time": 0.55, "function": "EndAttack"}]})";

std::shared_ptr<const engine::AnimatorController> Clips(const char* attacks) {
    static std::vector<std::unique_ptr<engine::JsonDocument>> docs;  // controllers keep views into them
    static std::vector<std::pair<const char*, std::shared_ptr<const engine::AnimatorController>>> made;
    for (auto& [key, c] : made)
        if (key == attacks) return c;
    std::string text = std::string(R"({"default": "Idle", "states": [)") + kBase + ",\n  " + attacks + "]}";
    std::string error;
    docs.push_back(std::make_unique<engine::JsonDocument>(engine::JsonDocument::Parse(text, &error)));
    std::shared_ptr<const engine::AnimatorController> c;
    if (error.empty()) c = engine::AnimatorController::Parse(docs.back()->Root(), error);
    if (!c) engine::LogError("summon clips: " + error);
    made.emplace_back(attacks, c);
    return c;
}

struct BodyDef {
    const char* name;  // template and look
    const char* kind;
    float radius;  // without a measured body
    const char* look = nullptr;  // when it differs from the name
};

const BodyDef kBodies[] = {
    {"Death", "SM_DeathCtrl", 0.5f},
    {"EarthSpirit1", "SM_EarthSpiritCtrl", 0.6f},
    {"EarthSpirit2", "SM_EarthSpiritCtrl", 0.7f},
    {"FireSpirit", "SM_FireSpiritCtrl", 0.45f},
    {"IceSpirit", "SM_IceSpiritCtrl", 0.45f},
    {"PlayerWarrior1", "SM_PlayerWarriorCtrl", 0.5f, "Warrior"},  // the clones wear the Warrior's own look
    {"PlayerWarrior2", "SM_PlayerWarriorCtrl", 0.5f, "Warrior"},
    {"MonkeyKing", "SM_MonkeyKingCtrl", 0.5f},
    {"Cruse", "SM_CruseCtrl", 0.45f},       {"Elizabeth", "SM_ElizabethCtrl", 0.4f},
    {"Federico", "SM_FedericoCtrl", 0.4f},  {"Gimli", "SM_GimliCtrl", 0.5f},
    {"Joyce", "SM_JoyceCtrl", 0.4f},        {"Json", "SM_JsonCtrl", 0.45f},
    {"Kabuto", "SM_KabutoCtrl", 0.4f},      {"Kerr", "SM_KerrCtrl", 0.4f},
    {"Lambert", "SM_LambertCtrl", 0.4f},    {"Lance", "SM_LanceCtrl", 0.4f},
    {"Margo", "SM_MargoCtrl", 0.4f},        {"Orla", "SM_OrlaCtrl", 0.4f},
    {"Oswald", "SM_OswaldCtrl", 0.45f},     {"Polly", "SM_PollyCtrl", 0.4f},
    {"RoseMarie", "SM_RoseMarieCtrl", 0.4f}, {"Salman", "SM_SalmanCtrl", 0.4f},
    {"Sasuke", "SM_SasukeCtrl", 0.4f},      {"Saxon", "SM_SaxonCtrl", 0.4f},
    {"Ulysses", "SM_UlyssesCtrl", 0.45f},   {"York", "SM_YorkCtrl", 0.4f},
};

engine::Object* Body(engine::Transform* parent, const BodyDef& def) {
    engine::Object* root = engine::Object::Create(def.name, parent);
    root->SetActive(false);
    root->SetTag("Summon");
    const char* lookName = def.look ? def.look : def.name;
    engine::FigureLook look;
    if (!engine::FigureLook::Named(lookName, look)) engine::LogWarning(std::string("no figure look ") + lookName);
    root->AddComponent<engine::Figure>(look);
    // The measured body of the look, else the kind's own radius and the figure's height.
    const BodySize* measured = BodyTable::Find(lookName);
    const float radius = measured ? measured->radius : def.radius;
    const float height = measured ? measured->height : look.height > 0.5f ? look.height : 1.8f;
    auto* agent = root->AddComponent<engine::NavMeshAgent>();
    agent->radius = radius;
    agent->height = height;
    agent->speed = 3.5f;
    agent->avoidancePriority = 51;
    auto* body = root->AddComponent<engine::CapsuleCollider>();
    body->SetRadius(radius);
    const float hitHeight = std::max(height, BodySize::kMinColliderHeight);
    body->SetHeight(hitHeight);
    body->SetCenter({0, hitHeight * 0.5f, 0});
    std::unique_ptr<engine::Behaviour> kind = engine::Templates::CreateBehaviour(def.kind);
    auto* ctrl = dynamic_cast<SummonKindCtrl*>(kind.get());
    const char* attacks = kSwings;
    if (ctrl && ctrl->family().hit[0].shape == SummonHit::Shape::Bullet) attacks = kCasts;
    if (std::string(def.kind) == "SM_PlayerWarriorCtrl") attacks = kCombo;
    root->AddComponent<engine::Animator>()->SetController(Clips(attacks));
    if (ctrl) {
        ctrl->m_radius = radius;
        ctrl->m_height = height;
        root->AddComponent(std::unique_ptr<engine::Component>(std::move(kind)));
    } else {
        engine::LogError(std::string("summon kind ") + def.kind + " is not registered");
    }
    root->SetActive(true);
    return root;
}

const bool kRegistered = [] {
    for (const BodyDef& def : kBodies)
        engine::Templates::RegisterBuilder(std::string("SummonPrefab/") + def.name,
                                           [&def](engine::Transform* p) { return Body(p, def); });
    return true;
}();

}  // namespace
