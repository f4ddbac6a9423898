// The hero bodies: one template per career, "PlayerPrefab/" + career name for single-player
// play and the bare career name for co-op rooms. Each is an articulated figure of the
// career's look (assets/Looks/Figures.json) with the animator states the controller drives
// ("AnimState" 0-14), a navigation agent, a body collider tagged "Player", the ground
// circle, the aim arrow on its pivot and blade trails that follow the weapon tips.
#include <memory>
#include <set>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/render/Effects.h"
#include "engine/render/Figure.h"
#include "engine/resources/Templates.h"
#include "game/hero/HeroLookCtrl.h"
#include "game/hero/PlayerCtrl.h"

using engine::AnimatorController;
using engine::AnimEventDef;
using engine::AnimStateDef;
using engine::AnimTransitionDef;
using engine::Color;
using engine::Object;
using engine::Vector3;

ZARN_REGISTER_BEHAVIOUR(HeroLookCtrl);

void HeroLookCtrl::LateUpdate() {
    if (!m_figure) return;
    bool shown = (m_weapon && m_weapon->activeSelf()) || (m_weapon2 && m_weapon2->activeSelf());
    m_figure->showWeapon = shown;
    if (m_trail) m_trail->transform().SetPosition(m_figure->WeaponTip(0));
    if (m_trail2) m_trail2->transform().SetPosition(m_figure->WeaponTip(1));
}

namespace {

struct CareerBody {
    PlayerCareer career;
    const char* name;
    const char* ctrlClass;    // the career's controller, by its registered name
    const char* attackState;  // the careers' attack state names
    Color trail;              // the blade trail's colour before an element tints it
    Color circle;
    bool twoBlades;
};

const CareerBody kBodies[] = {
    {PlayerCareer::Warrior, "Warrior", "PlayerWarriorCtrl", "Attack", {0.95f, 0.95f, 1, 0.85f}, {0.95f, 0.55f, 0.4f, 0.85f}, false},
    {PlayerCareer::Archer, "Archer", "PlayerArcherCtrl", "Attack", {0.8f, 1, 0.7f, 0.8f}, {0.6f, 0.95f, 0.5f, 0.85f}, false},
    {PlayerCareer::Mage, "Mage", "PlayerMageCtrl", "Attack", {0.6f, 0.8f, 1, 0.85f}, {0.5f, 0.7f, 1, 0.85f}, false},
    {PlayerCareer::Summoner, "Summoner", "PlayerSummonerCtrl", "Attack", {1, 0.9f, 0.55f, 0.85f}, {1, 0.85f, 0.4f, 0.85f}, false},
    {PlayerCareer::Assassin, "Assassin", "PlayerAssassinCtrl", "Attack1", {0.85f, 0.5f, 0.6f, 0.85f}, {0.85f, 0.4f, 0.5f, 0.85f}, true},
    {PlayerCareer::Poisoner, "Poisoner", "PlayerPoisonerCtrl", "Attack1", {0.55f, 1, 0.45f, 0.85f}, {0.55f, 0.95f, 0.35f, 0.85f}, false},
};

AnimStateDef State(const std::string& name, const char* clip, float length, bool loop) {
    AnimStateDef s;
    s.name = name;
    s.hash = engine::Animator::StringToHash(name);
    s.clip = clip;
    s.length = length;
    s.loop = loop;
    return s;
}

void Event(AnimStateDef& s, float time, const char* function, int arg = 0) {
    s.events.push_back(AnimEventDef{time, function, arg});
}

// One controller per attack state name; every body of a career shares it. The Warrior's
// attack is two blows: a wide swing, then a thrust along a line (blow 3).
std::shared_ptr<const AnimatorController> Controller(const char* attackState, bool twoBlows = false) {
    auto c = std::make_shared<AnimatorController>();
    c->parameters = {{"AnimState", 0}};
    c->defaultFade = 0.12f;
    c->states.push_back(State("Idle", "idle", 3.2f, true));
    c->states.push_back(State("BattleIdle", "ready", 1.6f, true));
    AnimStateDef walk = State("Walk", "walk", 1.04f, true);
    Event(walk, 0.1f, "PlayMoveSound", 0);
    Event(walk, 0.62f, "PlayMoveSound", 0);
    c->states.push_back(walk);
    AnimStateDef run = State("Run", "run", 0.64f, true);
    Event(run, 0.05f, "PlayMoveSound", 1);
    Event(run, 0.37f, "PlayMoveSound", 1);
    c->states.push_back(run);
    c->states.push_back(State("Death", "death", 1.4f, false));
    AnimStateDef attack = State(attackState, "attack", 0.9f, false);
    if (twoBlows) {
        Event(attack, 0.32f, "ExecuteAttack", 1);
        Event(attack, 0.62f, "ExecuteAttack", 3);
    } else {
        Event(attack, 0.4f, "ExecuteAttack");
    }
    Event(attack, 0.85f, "EndAttack");
    c->states.push_back(attack);
    AnimStateDef skill = State("Skill", "cast", 1.2f, false);
    Event(skill, 0.6f, "ExecuteSkill");
    Event(skill, 1.15f, "EndAttack");
    c->states.push_back(skill);
    for (int i = 7; i <= 14; ++i) {
        bool strike = i % 2 == 0;
        AnimStateDef s = State("Skill" + std::to_string(i), strike ? "attack" : "cast", strike ? 0.9f : 1.2f, false);
        Event(s, strike ? 0.4f : 0.6f, "ExecuteSkill");
        Event(s, strike ? 0.85f : 1.15f, "EndAttack");
        c->states.push_back(s);
    }
    for (size_t i = 0; i < c->states.size(); ++i) {
        AnimTransitionDef t;
        t.to = (int)i;
        t.value = (int)i;  // the states are listed in "AnimState" order
        t.fade = i == 4 ? 0.08f : -1;
        c->transitions.push_back(t);
    }
    return c;
}

engine::Decal* AddDecal(const char* name, engine::Transform* parent, Vector3 local, float yaw, float size,
                        float aspect, Color color, engine::EffectShape shape) {
    Object* o = Object::Create(name, parent);
    o->transform().SetLocalPosition(local);
    o->transform().SetLocalEulerAngles({0, yaw, 0});
    auto* d = o->AddComponent<engine::Decal>();
    d->size = size;
    d->aspect = aspect;
    d->color = color;
    d->shape = shape;
    d->lift = 0.05f;
    return d;
}

engine::Trail* AddTrail(const char* name, engine::Transform* parent, Color color) {
    Object* o = Object::Create(name, parent);
    auto* t = o->AddComponent<engine::Trail>();
    t->time = 0.22f;
    t->width = 0.28f;
    t->endWidth = 0.02f;
    t->color = color;
    t->endColor = {color.r, color.g, color.b, 0};
    t->additive = true;
    t->emitting = false;
    return t;
}

// The career's controller. A class missing from the registry is a build fault: the hero still
// walks on the base controller, and the error says why it cannot fight.
PlayerCtrl* AddController(Object* root, const char* className) {
    std::unique_ptr<engine::Behaviour> made = engine::Templates::CreateBehaviour(className);
    if (auto* ctrl = dynamic_cast<PlayerCtrl*>(made.get())) {
        made.release();
        root->AddComponent(std::unique_ptr<engine::Component>(ctrl));
        return ctrl;
    }
    engine::LogOnce(engine::LogLevel::Error, std::string("hero class missing ") + className,
                    std::string("no hero controller ") + className + ": the hero has no career attack or skills");
    return root->AddComponent<PlayerCtrl>();
}

Object* BuildBody(const CareerBody& b, engine::Transform* parent) {
    Object* root = Object::Create(b.name, parent);
    root->SetTag("Player");
    engine::FigureLook look;
    if (!engine::FigureLook::Named(b.name, look)) engine::LogWarning(std::string("no figure look ") + b.name);
    static std::shared_ptr<const AnimatorController> melee = Controller("Attack"), quick = Controller("Attack1"),
                                                     sword = Controller("Attack", true);
    const auto& controller = b.career == PlayerCareer::Warrior ? sword
                             : std::string(b.attackState) == "Attack1" ? quick : melee;
    // Each state draws the clip its controller names.
    for (const AnimStateDef& s : controller->states) {
        engine::FigureClip clip;
        if (engine::Figure::ParseClip(s.clip, clip)) look.clips.emplace_back(s.name, clip);
    }
    auto* figure = root->AddComponent<engine::Figure>(look);
    auto* animator = root->AddComponent<engine::Animator>();
    animator->SetController(controller);

    auto* agent = root->AddComponent<engine::NavMeshAgent>();
    agent->radius = 0.38f;
    agent->height = 1.8f;
    agent->speed = 5.5f;
    agent->acceleration = 30;  // a stick released stops the hero within a step or two
    agent->angularSpeed = 720;
    // The hero's facing is the controls' and the aim's: an agent turning the body to its
    // leftover velocity would undo the auto-aim for the frames after a stop.
    agent->updateRotation = false;
    agent->avoidancePriority = 30;

    auto* body = root->AddComponent<engine::CapsuleCollider>();
    body->SetRadius(0.38f);
    body->SetHeight(1.8f);
    body->SetCenter({0, 0.9f, 0});

    auto* ctrl = AddController(root, b.ctrlClass);
    ctrl->m_career = b.career;
    engine::Transform* tf = &root->transform();

    // The ground circle, and the aim arrow: a shaft and a chevron ahead of the hero.
    ctrl->m_circleRender = AddDecal("Circle", tf, {}, 0, 0.62f, 1, b.circle, engine::EffectShape::Ring)->object();
    Object* pivot = Object::Create("ArrowBase", tf);
    ctrl->m_transformArrowBase = &pivot->transform();
    Color arrow{1, 0.72f, 0.18f, 0.9f};
    ctrl->m_arrowProjector =
        AddDecal("Arrow", &pivot->transform(), {0, 0, 2.1f}, 0, 0.75f, 0.12f, arrow, engine::EffectShape::Square);
    engine::Transform* shaft = &ctrl->m_arrowProjector->transform();
    AddDecal("Tip", shaft, {-0.14f, 0, 0.62f}, 40, 0.26f, 0.3f, arrow, engine::EffectShape::Square);
    AddDecal("Tip2", shaft, {0.14f, 0, 0.62f}, -40, 0.26f, 0.3f, arrow, engine::EffectShape::Square);
    ctrl->m_arrowProjector->object()->SetActive(false);

    // Weapon markers (shown outside cities) and the trails at the blade tips.
    ctrl->m_weapon = Object::Create("Weapon", tf);
    ctrl->m_weaponTrail = AddTrail("WeaponTrail", tf, b.trail);
    if (b.twoBlades) {
        ctrl->m_weapon2 = Object::Create("Weapon2", tf);
        ctrl->m_weaponTrail2 = AddTrail("WeaponTrail2", tf, b.trail);
    }
    auto* lookCtrl = root->AddComponent<HeroLookCtrl>();
    lookCtrl->m_figure = figure;
    lookCtrl->m_weapon = ctrl->m_weapon;
    lookCtrl->m_weapon2 = ctrl->m_weapon2;
    lookCtrl->m_trail = ctrl->m_weaponTrail;
    lookCtrl->m_trail2 = ctrl->m_weaponTrail2;
    return root;
}

const bool kRegistered = [] {
    for (const CareerBody& b : kBodies) {
        auto build = [&b](engine::Transform* parent) { return BuildBody(b, parent); };
        engine::Templates::RegisterBuilder(std::string("PlayerPrefab/") + b.name, build);
        engine::Templates::RegisterBuilder(b.name, build);  // the room's network objects
    }
    return true;
}();

}  // namespace
