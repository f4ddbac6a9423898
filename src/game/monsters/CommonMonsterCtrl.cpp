// Spawning, pools and set-up of monsters; the per-frame gate and the look.
#include "game/monsters/CommonMonsterCtrl.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/net/NetView.h"
#include "engine/net/RoomClient.h"
#include "engine/physics/Collider.h"
#include "engine/render/Effects.h"
#include "engine/render/Figure.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Templates.h"
#include "game/content/BodyTable.h"
#include "game/content/Monster.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/NetworkPlayer.h"
#include "game/hero/HUD_Blood.h"
#include "game/hero/InstantEffectCtrl.h"
#include "game/world/MiniMapTagCtrl.h"
#include "game/hero/PlayerCtrl.h"
#include "game/hero/RoomSenders.h"
#include "game/hero/SkillRangeCtrl.h"
#include "game/hero/UI_GameUI.h"
#include "game/player/Player.h"
#include "game/world/BodyTemplates.h"
#include "game/world/PosInfo.h"

ZARN_REGISTER_BEHAVIOUR(CommonMonsterCtrl);

// Cache for looking up a monster by its collider, used outside rooms. Colliders that belong to no
// monster are kept too, with null, which saves asking them again.
std::unordered_map<engine::Collider*, CommonMonsterCtrl*> CommonMonsterCtrl::m_dicColliderToMonster;
// Parked bodies by icon, waiting for reuse outside rooms. GetOne takes from the front and Recycle
// adds at the back.
std::unordered_map<std::string, std::vector<CommonMonsterCtrl*>> CommonMonsterCtrl::m_dicListMonsterCtrl;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = (engine::Statics::OnReset(&CommonMonsterCtrl::ResetStatics), true);
}  // namespace
std::function<bool(int actor, engine::Vector3 pos)> CommonMonsterCtrl::m_blackHoleCheck;

namespace {
// What a monster template sets on its controller: "components": {"monster": {"monsterID",
// "radius", "radiusCore", "circle", "core", "core2"}}, the last three child paths. The
// controller is added after the components, so the values wait here until set-up.
class MonsterTemplateData : public engine::Component {
public:
    std::string monsterID, circle, core, core2;
    float radius = 1, radiusCore = 0.5f;
};

// Initialising this constant registers the reader at program start, before a template can be read;
// the value itself means nothing.
const bool kReader = [] {
    engine::Templates::RegisterComponentReader("monster", [](engine::Object& o, engine::JsonValue d) {
        auto* t = o.AddComponent<MonsterTemplateData>();
        if (d.Has("monsterID")) t->monsterID = d.Get("monsterID").Str();
        for (auto [key, field] : {std::pair{"circle", &t->circle}, {"core", &t->core}, {"core2", &t->core2}})
            if (d.Has(key)) *field = d.Get(key).Str();
        // A value that is no number, or is 0 or less, logs a warning and leaves the default: a
        // "radius" of 0 stays 1.
        for (auto [key, field] : {std::pair{"radius", &t->radius}, {"radiusCore", &t->radiusCore}}) {
            float v = 0;
            if (d.Has(key) && engine::cell::ParseFloat(d.Get(key).Text(), v) && v > 0) *field = v;
            else if (d.Has(key)) engine::LogWarning(o.name() + ": monster " + key + " must be a number above 0");
        }
    });
    return true;
}();

std::shared_ptr<Monster> FindMonster(const std::string& id) {
    auto it = GlobalCtrl::m_dicMonster.find(id);
    return it == GlobalCtrl::m_dicMonster.end() ? nullptr : it->second;
}

void MissingTip(const std::string& what) {
    GlobalCtrl::ShowCenterTips("错误：" + what + "不存在", 3, false);
    engine::LogWarning(what + " does not exist; nothing spawned");
}

// Heroes actually in the room: entries of departed players are empty handles.
int RoomHeroCount() {
    int n = 0;
    for (const auto& hero : NetworkPlayer::m_listPlayerCtrl)
        if (hero.Get()) ++n;
    return n;
}

// Clips every monster body has: idle, move and die, then the kind's attacks; by default
// three swings that hit at 0.45 s and end at 0.95 s.
const char* kBaseClips = R"({"name": "Idle", "animState": 0, "length": 1.2},
  {"name": "Move", "animState": 1, "length": 0.8},
  {"name": "Die", "animState": 2, "length": 1.2, "loop": false})";
const char* kDefaultAttackClips = R"({"name": "Attack1", "animState": 3, "length": 1, "loop": false,
   "events": [{"time": 0.45, "function": "ExecuteAttack"}, {"time": 0.95, "function": "EndAttack"}]},
  {"name": "Attack2", "animState": 4, "length": 1, "loop": false,
   "events": [{"time": 0.45, "function": "ExecuteAttack"}, {"time": 0.95, "function": "EndAttack"}]},
  {"name": "Attack3", "animState": 5, "length": 1, "loop": false,
   "events": [{"time": 0.45, "function": "ExecuteAttack"}, {"time": 0.95, "function": "EndAttack"}]})";

// The map lives inside the function so that it exists at first use, even if a kind registers its
// clips while other statics are still being set up.
std::unordered_map<std::string, std::string>& KindAttackClips() {
    static std::unordered_map<std::string, std::string> clips;
    return clips;
}

// The parsed clips of an icon, made once; a kind's table that does not parse falls back to
// the default swings with a log line.
std::shared_ptr<const engine::AnimatorController> ClipsFor(const std::string& icon) {
    // Icons without a table share one controller under the empty key. An icon with its own table
    // is parsed once, so a table replaced after that first use is not picked up.
    static std::unordered_map<std::string, std::shared_ptr<const engine::AnimatorController>> cache;
    auto it = KindAttackClips().find(icon);
    const std::string key = it == KindAttackClips().end() ? std::string() : icon;
    if (auto c = cache.find(key); c != cache.end()) return c->second;
    auto parse = [](const std::string& attacks, std::string& error) -> std::shared_ptr<const engine::AnimatorController> {
        // The documents are never freed, because a controller may outlive this call and still read
        // its text.
        static std::vector<std::unique_ptr<engine::JsonDocument>> docs;  // controllers keep views into them
        std::string text = std::string(R"({"default": "Idle", "states": [)") + kBaseClips + ",\n  " + attacks + "]}";
        docs.push_back(std::make_unique<engine::JsonDocument>(engine::JsonDocument::Parse(text, &error)));
        if (!error.empty()) return nullptr;
        return engine::AnimatorController::Parse(docs.back()->Root(), error);
    };
    std::string error;
    auto controller = parse(key.empty() ? kDefaultAttackClips : it->second, error);
    if (!controller) {
        engine::LogWarning("monster clips of " + icon + ": " + error + "; the default swings instead");
        std::string again;
        controller = parse(kDefaultAttackClips, again);
    }
    // A fallback is stored under the kind's own key as well, so a broken table is parsed and
    // reported once, not at each spawn.
    cache[key] = controller;
    return controller;
}

// The core marker archers aim at: a small ring on the body's chest, shown to archers only.
void AddCoreMarker(engine::Object& body, MonsterTemplateData& data, engine::Vector3 at) {
    engine::Object* core = engine::Object::Create("Core", &body.transform());
    core->transform().SetLocalPosition(at);
    auto* mark = core->AddComponent<engine::Billboard>();
    mark->size = {0.32f, 0.32f};
    mark->color = {1, 0.9f, 0.6f, 0.95f};
    mark->shape = engine::EffectShape::Ring;
    mark->additive = true;
    // Only the child's name is recorded here; InitComponent later looks it up and keeps the
    // object.
    data.core = "Core";
}

// A monster's body: its template file, else its figure look of the same name with the
// kind's controller ("M_" + icon + "Ctrl", the bandit's for an icon with no class) and the
// default clips, with the measured body's size, circle and core marker. Null when the name
// has neither.
engine::Object* MakeMonsterBody(const std::string& icon) {
    std::string path = "MonsterPrefab/" + icon;
    const BodySize* measured = BodyTable::Find(icon);
    if (engine::Templates::Exists(path)) {
        engine::Object* obj = engine::Templates::Instantiate(path);
        auto* data = obj ? obj->GetComponent<MonsterTemplateData>() : nullptr;
        // A template that names its own core keeps it; the ring is added only where none is named
        // and the body has been measured.
        if (data && data->core.empty() && measured) AddCoreMarker(*obj, *data, measured->core);
        return obj;
    }
    engine::FigureLook look;
    if (!engine::FigureLook::Named(icon, look)) return nullptr;
    const BodySize body = measured ? *measured : BodySize{};
    BodyShape shape{"Monster", body.radius, body.height};
    engine::Object* obj = MakeBody("MonsterPrefab/", icon, shape);
    if (!obj) return nullptr;
    // The body stays inactive while it is put together, so that the controller's OnEnable does not
    // meet a half-built monster.
    obj->SetActive(false);
    // A kind without a class of its own (a mod's new icon) fights with the bandit's sword cycle.
    std::unique_ptr<engine::Behaviour> kind = engine::Templates::CreateBehaviour("M_" + icon + "Ctrl");
    // The cast fails for a missing class and also for a class of that name that is no monster;
    // both get the bandit's.
    if (!dynamic_cast<CommonMonsterCtrl*>(kind.get())) kind = engine::Templates::CreateBehaviour("M_BanditCtrl");
    // The controller is asked for its clips before it joins the body, while this function still
    // owns it.
    obj->AddComponent<engine::Animator>()->SetController(
        CommonMonsterCtrl::ClipsOf(icon, static_cast<CommonMonsterCtrl*>(kind.get())));
    engine::Object::Create("Circle", &obj->transform())->transform().SetLocalPosition(body.circle);
    auto* data = obj->AddComponent<MonsterTemplateData>();
    data->circle = "Circle";
    // The fighting radius is a little wider than the body: a shape of 0.5 gives 0.6, which still
    // counts as small for the health bar.
    data->radius = shape.radius + 0.1f;
    AddCoreMarker(*obj, *data, body.core);
    // Ownership passes to the body here; the local pointer is empty afterwards.
    obj->AddComponent(std::unique_ptr<engine::Component>(std::move(kind)));
    obj->SetActive(true);
    return obj;
}

// A body lacking a transform its kind needs is refused before it ever fights.
bool TemplateComplete(const CommonMonsterCtrl& ctrl, const std::string& icon) {
    std::string missing = ctrl.MissingTemplatePart();
    if (missing.empty()) return true;
    engine::LogWarning("monster template " + icon + " has no " + missing + "; refused");
    return false;
}

// Room objects are made from the bare icon on every member: a kind with no template file
// gets a builder of its figure body under that name.
void RegisterRoomBody(const std::string& icon) {
    // An unsafe name is not registered at all, and an icon that already has a template under its
    // bare name needs no builder.
    if (!engine::Resources::IsSafeName(icon) || engine::Templates::Exists(icon)) return;
    engine::FigureLook look;
    if (!engine::FigureLook::Named(icon, look)) return;
    // The icon is captured by value because the builder runs long after this call has returned.
    engine::Templates::RegisterBuilder(icon, [icon](engine::Transform* parent) {
        engine::Object* o = MakeMonsterBody(icon);
        if (o && parent) o->transform().SetParent(parent, false);
        return o;
    });
}

// Affects only cores drawn as a figure. The ring made by AddCoreMarker is a billboard and keeps
// its own colour.
void TintCore(engine::Object* core) {
    if (!core) return;
    if (auto* r = core->GetComponent<engine::Renderable>()) {
        if (auto* fig = dynamic_cast<engine::Figure*>(r)) fig->tint = engine::Color(1, 0.9f, 0.6f, 1);
    }
}
}  // namespace

CommonMonsterCtrl::CommonMonsterCtrl() : m_skillState(std::make_unique<CMSkillState>()) {}
CommonMonsterCtrl::~CommonMonsterCtrl() = default;

engine::net::NetView* CommonMonsterCtrl::netView() const { return view(); }

// Outside a room each monster is run here. In a room, one without a network view also counts as
// owned, so it is not left with nobody to run it.
bool CommonMonsterCtrl::IsOwner() const {
    if (!NetworkPlayer::m_isMultiPlayer) return true;
    auto* view = netView();
    return !view || view->IsMine();
}

CommonMonsterCtrl* CommonMonsterCtrl::GetOne(const std::string& monsterID, bool attackSide, PlayerUnit* attackTarget) {
    std::shared_ptr<Monster> monster = FindMonster(monsterID);
    if (!monster) {
        MissingTip("怪物<" + monsterID + ">");
        return nullptr;
    }
    return GetOne(monster, attackSide, attackTarget);
}

// Hands out a monster ready to fight, or null after cleaning up whatever was made. In a room the
// body is always new and is created through the network; alone, a parked body of the same icon is
// preferred. Both ways end in Init, so a reused body starts its life like a new one.
CommonMonsterCtrl* CommonMonsterCtrl::GetOne(const std::shared_ptr<Monster>& monster, bool attackSide,
                                             PlayerUnit* attackTarget) {
    if (!monster) return nullptr;
    const std::string& icon = monster->m_iconID;
    // The icon comes from the monster's data and becomes a template path, so it is checked before
    // anything is loaded with it.
    if (!engine::Resources::IsSafeName(icon)) {
        engine::LogWarning("monster " + monster->m_id + ": template name \"" + icon + "\" refused");
        return nullptr;
    }
    CommonMonsterCtrl* ctrl = nullptr;
    if (NetworkPlayer::m_isMultiPlayer) {
        // Created far below the ground; the caller is expected to place it with SetPosition.
        auto net = engine::net::RoomClient::Main().Instantiate(icon, {0, -200, 0}, engine::Quaternion::Identity());
        engine::Object* obj = net ? engine::net::LocalObject(*net) : nullptr;
        ctrl = obj ? obj->GetComponent<CommonMonsterCtrl>() : nullptr;
        if (!ctrl) {
            // The room object already exists for the other members, so it is taken back through
            // the room rather than destroyed only here.
            if (net) engine::net::RoomClient::Main().Destroy(*net);
            MissingTip("怪物模板<" + icon + ">");
            return nullptr;
        }
        ctrl->InitComponent();
        if (!TemplateComplete(*ctrl, icon)) {
            engine::net::RoomClient::Main().Destroy(*net);
            return nullptr;
        }
        // The definition must be set before the minimap tag, which is made from it.
        ctrl->m_monster = monster;
        ctrl->TakeMiniMapTag();
    } else {
        auto& pool = m_dicListMonsterCtrl[icon];
        if (pool.empty()) {
            engine::Object* obj = MakeMonsterBody(icon);
            ctrl = obj ? obj->GetComponent<CommonMonsterCtrl>() : nullptr;
            if (!ctrl) {
                if (obj) engine::Object::Destroy(obj);
                MissingTip("怪物模板<" + icon + ">");
                return nullptr;
            }
            ctrl->InitComponent();
            if (!TemplateComplete(*ctrl, icon)) {
                engine::Object::Destroy(obj);
                return nullptr;
            }
            ctrl->m_monster = monster;
            // The pool holds plain pointers across scenes, so the body must not be destroyed with
            // the scene that first made it.
            engine::Object::DontDestroyOnLoad(obj);
            ctrl->TakeMiniMapTag();
        } else {
            // A parked body skips InitComponent and keeps its minimap tag: its links to its own
            // children are still valid from its first life.
            ctrl = pool.front();
            pool.erase(pool.begin());
            ctrl->object()->SetActive(true);
        }
    }
    // Recycle files the body under this icon, so it must match the key of the pool searched above.
    ctrl->m_iconID = icon;
    ctrl->Init(monster);
    // Side and target are set after Init, so nothing Init calls, InitSpecial included, can rely on
    // them for this spawn.
    ctrl->m_isAttackSide = attackSide;
    ctrl->m_attackTarget = attackTarget;
    return ctrl;
}

CommonMonsterCtrl* CommonMonsterCtrl::GetOne(engine::Collider* collider) {
    if (!collider) return nullptr;
    if (NetworkPlayer::m_isMultiPlayer) return collider->object()->GetComponent<CommonMonsterCtrl>();
    auto it = m_dicColliderToMonster.find(collider);
    if (it != m_dicColliderToMonster.end()) return it->second;
    CommonMonsterCtrl* ctrl = collider->object()->GetComponent<CommonMonsterCtrl>();
    m_dicColliderToMonster[collider] = ctrl;
    return ctrl;
}

// Links the controller to its body. Markers that are already set are left alone, which makes a
// second call from RegisterCopy harmless.
void CommonMonsterCtrl::InitComponent() {
    if (auto* t = object()->GetComponent<MonsterTemplateData>()) {
        if (m_monsterID.empty()) m_monsterID = t->monsterID;
        m_radius = t->radius;
        m_radiusCore = t->radiusCore;
        if (!m_transformCircle && !t->circle.empty()) m_transformCircle = transform().Find(t->circle);
        if (!m_coreRenderer && !t->core.empty())
            if (auto* c = transform().Find(t->core)) m_coreRenderer = c->object();
        if (!m_coreRenderer2 && !t->core2.empty())
            if (auto* c = transform().Find(t->core2)) m_coreRenderer2 = c->object();
    }
    // A copy's id comes from its template; one the tables lack leaves the definition unset.
    if (!m_monsterID.empty()) {
        if (auto m = FindMonster(m_monsterID)) m_monster = m;
        else engine::LogWarning(object()->name() + ": monster " + m_monsterID + " does not exist");
    }
    m_animator = object()->GetComponent<engine::Animator>();
    m_navAgent = object()->GetComponent<engine::NavMeshAgent>();
    m_figure = object()->GetComponent<engine::Figure>();
    // The figure may sit on a child called "Body" instead of the root; with neither, the monster
    // simply gets no tint.
    if (!m_figure)
        if (engine::Object* body = transform().Find("Body") ? transform().Find("Body")->object() : nullptr)
            m_figure = body->GetComponent<engine::Figure>();
    m_transform = &transform();
    // The circle is never null after this: a body without one uses its own root.
    if (!m_transformCircle) m_transformCircle = m_transform;
    // An agent 2 high on a body scaled by 1.5 gives 3; without an agent, 2 is assumed before
    // scaling.
    m_height = (m_navAgent ? m_navAgent->height : 2.0f) * m_transform->localScale().y;
    TintCore(m_coreRenderer);
    TintCore(m_coreRenderer2);
}

// Starts one life, on a new body or a reused one, so whatever an earlier life may have left must
// be reset here. The order matters: strength is settled before health is filled, the mutant roll
// comes before the name and body are tinted, and InitSpecial runs last so a kind can change any of
// it.
void CommonMonsterCtrl::Init(const std::shared_ptr<Monster>& monster) {
    // Goes up with each life, so two lives of the same pooled body can be told apart.
    ++m_spawnSerial;
    m_isDying = false;
    m_attackTime = 0;
    m_isRotating = false;
    m_evadeCD = 0;
    m_arrowEvade = 0;
    m_isEvading = false;
    m_curAnimIndex = -1;
    m_specialType = 0;
    m_battleJugeDis = 10;
    m_firstHitTime = -1;
    m_backstabTime = 0;
    m_killedByPlayer = true;
    m_skillCD = (float)engine::Random::Range(5, 15);
    // The upper bound is excluded: a boss gets 4 or 5, others 5 to 8. Thinking happens on frames
    // divisible by this number, so it must not be 0, and the random spread keeps a crowd from
    // thinking all at once.
    m_updateInteval = monster->m_isBoss ? engine::Random::Range(4, 6) : engine::Random::Range(5, 9);
    m_monster = monster;
    m_hpLimit = monster->GetHPLimit();
    m_attackVal = monster->GetAttackVal();
    if (NetworkPlayer::m_isMultiPlayer) {
        // Exactly three heroes double health and attack; any other count gives half as much again.
        // A health of 100 becomes 200 or 150.
        float f = RoomHeroCount() == 3 ? 2.0f : 1.5f;
        m_hpLimit *= f;
        m_attackVal *= f;
    }
    m_isMutant = false;
    if (!monster->m_isBoss && !monster->m_isDemon && monster->m_type != MonsterType::Robber) {
        m_isMutant = IsMutantRoll(*monster, engine::Random::Range(0, 100), Player::m_difficulty);
        if (m_isMutant) {
            // Stacks on the room factor: 100 health with three heroes becomes 200, and 400 for a
            // mutant.
            m_hpLimit *= 2;
            m_attackVal *= engine::Random::Range(1.5f, 1.8f);
        }
    }
    // Filled only after every multiplier, or the monster would appear already wounded.
    m_hp = m_hpLimit;
    if (m_navAgent) m_navAgent->avoidancePriority = monster->m_isBoss ? 20 : 21;
    TakeHPBar();
    TintLevelText();
    // The setting belongs to the local player, so in one room an archer sees the marker while
    // others do not.
    if (m_coreRenderer) m_coreRenderer->SetActive(Player::m_career == PlayerCareer::Archer);
    // Without this a reused body would start with the poison, frost or push that was on it when it
    // was parked.
    m_skillState->Clear();
    ShowBossRing();
    RefreshLook();
    FindPoints();
    InitSpecial();
}

// The roll is passed in, which keeps the rule itself free of chance. From rolls 0 to 99, 0 to 15
// pass, so 16 in 100; on VeryHard 0 to 25 pass, so 26 in 100.
bool CommonMonsterCtrl::IsMutantRoll(const Monster& monster, int roll, GameDifficulty difficulty) {
    if (monster.m_isBoss || monster.m_isDemon || monster.m_type == MonsterType::Robber) return false;
    return roll <= (difficulty == GameDifficulty::VeryHard ? 25 : 15);
}

void CommonMonsterCtrl::TintLevelText() {
    if (HUD_Blood* bar = m_hud.Get())
        bar->m_textLevel->color = m_isMutant ? engine::Color(1, 0.3f, 0.8f, 1) : engine::Color::White();
}

void CommonMonsterCtrl::TakeHPBar() {
    if (!m_monster) return;
    const NPCInfo& info = m_monster->m_info;
    // All three conditions must hold: a body of radius 0.6 at level 19 gets the small bar, the
    // same body at level 20 the large one.
    bool small = m_radius <= 0.61f && !m_monster->m_isBoss && info.m_level < 20;
    std::string level = info.m_level < 100 ? GlobalCtrl::GetNumStr(info.m_level) : "M";
    // The old bar goes back first, since ShowDefinition can call this again on a monster that
    // already has one.
    if (HUD_Blood* old = m_hud.Get()) old->Recycle();
    m_hud.Reset(HUD_Blood::GetOne(small, level));
}

// Ends a life. In a room the object is destroyed for all members; alone it is switched off and
// parked for GetOne. Either way the bar, the held effect and the range warning are given back
// first, because they belong to pools of their own or outlive the body.
void CommonMonsterCtrl::Recycle() {
    if (netView() && NetworkPlayer::m_isMultiPlayer) {
        if (HUD_Blood* bar = m_hud.Get()) bar->Recycle();
        m_hud.Reset(nullptr);
        RecycleDurativeEffect();
        RecycleSkillRange();
        if (auto net = netView()->net()) engine::net::RoomClient::Main().Destroy(*net);
        return;
    }
    if (!object()->activeSelf()) return;  // parked already: never pooled twice
    object()->SetActive(false);
    if (HUD_Blood* bar = m_hud.Get()) bar->Recycle();
    m_hud.Reset(nullptr);
    RecycleSkillRange();
    // The agent may have been switched off during this life; the next one needs it to walk and to
    // be placed on the mesh.
    if (m_navAgent) m_navAgent->SetEnabled(true);
    RecycleDurativeEffect();
    // The body will return as another monster, so the interface must not go on pointing at it.
    if (UI_GameUI::m_targetMonsterCtrl == this) UI_GameUI::m_targetMonsterCtrl = nullptr;
    // Falls back to the definition's icon for a body that was not handed out by GetOne and so has
    // none recorded.
    m_dicListMonsterCtrl[m_iconID.empty() && m_monster ? m_monster->m_iconID : m_iconID].push_back(this);
    m_transform->SetPosition({0, -600, 0});
}

void CommonMonsterCtrl::RecycleDurativeEffect() { m_durativeEffect.Release(); }

void CommonMonsterCtrl::RecycleSkillRange() {
    if (m_skillRangeCtrl) m_skillRangeCtrl->Recycle();
    // Cleared at once, so the same decal cannot be given back twice after another user has taken
    // it.
    m_skillRangeCtrl = nullptr;
}

void CommonMonsterCtrl::ShowSkillRange(bool fan, float radius, engine::Vector3 pos) {
    if (!IsOwner()) return;  // the running copy's decal is the one every player sees
    RecycleSkillRange();     // one warning per monster
    SkillRangeCtrl* decal = SkillRangeCtrl::GetOne(true);
    if (!decal) return;
    if (fan) decal->SetFanRed(radius);
    else decal->SetCircleRed(radius);
    decal->transform().SetPosition(pos);
    engine::Vector3 f = m_transform->forward();
    // The fan is turned along the ground part of the facing only, so it lies flat on a slope. A
    // monster facing straight up or down has no such part and leaves the decal's rotation as it
    // was.
    if (fan && f.x * f.x + f.z * f.z > 1e-10f)
        decal->transform().SetRotation(engine::Quaternion::LookRotation({f.x, 0, f.z}));
    m_skillRangeCtrl = decal;
}

void CommonMonsterCtrl::SetPosition(engine::Vector3 pos) {
    // A point off the mesh still places the body; its agent then stays off the mesh.
    if (m_navAgent && m_navAgent->enabled() && object()->activeInHierarchy() && m_navAgent->Warp(pos)) {
        // The old destination is replaced too, or the agent would set off from the new place
        // towards its former goal.
        m_navAgent->SetDestination(pos);
    } else {
        m_transform->SetPosition(pos);
    }
}

// Also restores the facing. Unlike the version above, it does not touch the agent's destination
// after the warp.
void CommonMonsterCtrl::SetPosition(const PosInfo& info) {
    if (!(m_navAgent && m_navAgent->isActiveAndEnabled() && m_navAgent->Warp(info.m_pos)))
        m_transform->SetPosition(info.m_pos);
    m_transform->SetRotation(info.m_quat);
}

void CommonMonsterCtrl::RegisterRoomBodies() {
    // Reads the monster table, so the table must be filled before this call; icons added later get
    // no builder from it.
    for (const auto& [id, monster] : GlobalCtrl::m_dicMonster) RegisterRoomBody(monster->m_iconID);
    // Another member's spawns: only the host's monster bodies, no second hero of one member.
    roomsenders::InstallCopyFilter();
}

std::shared_ptr<const engine::AnimatorController> CommonMonsterCtrl::ClipsOf(const std::string& key,
                                                                            const CommonMonsterCtrl* kind) {
    // A table registered earlier under this key wins over the kind's own. An empty answer is not
    // stored, and the icon then uses the default swings.
    if (kind && !KindAttackClips().count(key))
        if (std::string own = kind->AttackClips(); !own.empty()) KindAttackClips()[key] = std::move(own);
    return ClipsFor(key);
}

// Replaces any table already there. The constant result lets a caller register while initialising
// a static.
bool CommonMonsterCtrl::RegisterAttackClips(const std::string& iconID, std::string attackStatesJson) {
    KindAttackClips()[iconID] = std::move(attackStatesJson);
    return true;
}

size_t CommonMonsterCtrl::PoolCount(const std::string& iconID) {
    // Searches instead of indexing, so asking about an unknown icon does not create an empty pool.
    auto it = m_dicListMonsterCtrl.find(iconID);
    return it == m_dicListMonsterCtrl.end() ? 0 : it->second.size();
}

// Forgets the parked bodies without destroying them; these maps do not own what they point to.
void CommonMonsterCtrl::ResetStatics() {
    m_dicColliderToMonster.clear();
    m_dicListMonsterCtrl.clear();
    m_blackHoleCheck = nullptr;
}

void CommonMonsterCtrl::OnEnable() {
    auto* view = netView();
    // The three conditions pick out a copy run by another member: the owner's monster and anything
    // outside a room go through Init instead.
    if (NetworkPlayer::m_isMultiPlayer && view && view->net() && !view->IsMine()) RegisterCopy();
}

bool CommonMonsterCtrl::IsRegistered() const {
    const auto& list = GlobalCtrl::m_listMonsterCtrl;
    return std::find(list.begin(), list.end(), this) != list.end();
}

// Takes the place of Init for a copy and can be tried again: it stops without registering while no
// definition is known, and LearnDefinition calls it once the owner has named one. The copy joins
// the shared list last, so nothing finds it there half set up.
void CommonMonsterCtrl::RegisterCopy() {
    // Only a room copy that another member runs registers itself; it never runs Init.
    if (IsRegistered()) return;
    InitComponent();
    if (!TemplateComplete(*this, object()->name())) return;
    FindPoints();
    if (!m_monster && m_monsterID.empty()) {
        // Until the owner's state names its row, the first row of its look: rows may share
        // one look, and the state corrects it.
        auto net = netView() ? netView()->net() : nullptr;
        for (const auto& [id, def] : GlobalCtrl::m_dicMonster)
            if (net && def->m_iconID == net->TemplateName()) {
                m_monster = def;
                break;
            }
    }
    if (!m_monster) return;
    ShowDefinition();
    // The network pose starts where the copy stands, so it is not drawn towards the origin before
    // the first state arrives.
    m_networkPos = m_transform->position();
    m_networkRotation = m_transform->rotation();
    GlobalCtrl::m_listMonsterCtrl.push_back(this);
}

// Does only the visible part of Init: no health, attack or mutant roll happens here. It may run
// again when the definition changes.
void CommonMonsterCtrl::ShowDefinition() {
    m_iconID = m_monster->m_iconID;
    ShowBossRing();
    RefreshLook();
    if (m_navAgent) m_navAgent->avoidancePriority = m_monster->m_isBoss ? 20 : 21;
    TakeHPBar();
    TintLevelText();
    if (m_coreRenderer) m_coreRenderer->SetActive(Player::m_career == PlayerCareer::Archer);
    TakeMiniMapTag();
}

void CommonMonsterCtrl::TakeMiniMapTag() {
    // The earlier tag is removed first, otherwise a copy that learns a new definition would leave
    // two dots on the map.
    if (m_miniMapTag) engine::Object::Destroy(m_miniMapTag);
    MiniMapTagCtrl* tag = MiniMapTagCtrl::GenOne(*m_monster, m_transform);
    m_miniMapTag = tag ? tag->object() : nullptr;
    // The monster still fights; only the minimap goes without its dot.
    if (!tag)
        engine::LogOnce(engine::LogLevel::Warning, "monster minimap tag",
                        "monster " + m_monster->m_id + ": no minimap tag could be made; it shows on no minimap");
}

void CommonMonsterCtrl::LearnDefinition(const std::string& id) {
    // An empty id or the one already known ends here, so repeated calls with the same id cost next
    // to nothing.
    if (id.empty() || (m_monster && m_monster->m_id == id)) return;
    std::shared_ptr<Monster> def = FindMonster(id);
    if (!def) {
        // One line whatever the id: a hostile owner may send any.
        engine::LogOnce(engine::LogLevel::Warning, "room monster unknown",
                        "room monster " + id + " does not exist here; its copy keeps what it had");
        return;
    }
    // The id is stored before RegisterCopy runs, because InitComponent looks the definition up
    // again by it; an empty one would let the template's id replace what was just learnt.
    m_monsterID = id;
    m_monster = def;
    if (IsRegistered()) ShowDefinition();  // its template named another row of the same look
    else RegisterCopy();
}

// Removes this monster from each place that holds a plain pointer to it: the shared list, the
// interface's target, the collider cache and the pools. A place left out would keep pointing at
// freed memory.
void CommonMonsterCtrl::OnDestroy() {
    if (HUD_Blood* bar = m_hud.Get()) bar->Recycle();
    m_hud.Reset(nullptr);
    RecycleDurativeEffect();
    RecycleSkillRange();
    auto& list = GlobalCtrl::m_listMonsterCtrl;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    if (UI_GameUI::m_targetMonsterCtrl == this) UI_GameUI::m_targetMonsterCtrl = nullptr;
    // Erasing yields the next valid position, so the loop steps forward itself only when it keeps
    // an entry. One monster may own several.
    for (auto it = m_dicColliderToMonster.begin(); it != m_dicColliderToMonster.end();)
        it = it->second == this ? m_dicColliderToMonster.erase(it) : std::next(it);
    for (auto& [icon, pool] : m_dicListMonsterCtrl) pool.erase(std::remove(pool.begin(), pool.end(), this), pool.end());
}

void CommonMonsterCtrl::Update() {
    // The base kind stands, regenerates, shows its bar and dies like any monster.
    RunGate();
}

// True when the kind may act this frame. The order counts: a dying monster skips the common update
// here, and evading is considered only if that update lets it through.
bool CommonMonsterCtrl::RunGate() {
    if (IsDying()) return false;
    if (!CommonUpdate()) return false;
    return !EvadingArrow();
}

// In the shared clips 0 is idle, 1 move and 2 die, with attacks from 3 up. A body without an
// animator ignores the call.
void CommonMonsterCtrl::SetAnimState(int state) {
    if (m_animator) m_animator->SetInteger("AnimState", state);
}

void CommonMonsterCtrl::SetAnimSpeed(float speed) {
    if (m_animator) m_animator->speed = speed;
}

float CommonMonsterCtrl::GetAnimSpeed() const { return m_animator ? m_animator->speed : 1; }

void CommonMonsterCtrl::ShowBossRing() {
    // A boss stands in a glowing ring, so it reads as one from afar.
    engine::Transform* ring = transform().Find("BossRing");
    bool boss = m_monster && m_monster->m_isBoss;
    // A body that was never a boss gets no ring object. One made earlier is hidden rather than
    // destroyed, ready if this body serves a boss again.
    if (!ring && !boss) return;
    if (!ring) {
        engine::Object* o = engine::Object::Create("BossRing", &transform());
        auto* decal = o->AddComponent<engine::Decal>();
        decal->shape = engine::EffectShape::Ring;
        // Grows with the body but has a floor: radius 1 gives 2.6, and anything up to 0.5 gives
        // 1.3.
        decal->size = std::max(m_radius, 0.5f) * 2.6f;
        decal->color = engine::Color(1, 0.42f, 0.12f, 0.85f);
        decal->additive = true;
        ring = &o->transform();
    }
    ring->object()->SetActive(boss);
}

void CommonMonsterCtrl::RefreshLook() {
    if (!m_figure) return;
    // A mutant is tinted violet; a dying monster fades out over its last second and a half.
    engine::Color c = m_isMutant ? engine::Color(1, 0.72f, 0.95f, 1) : engine::Color::White();
    // With 0.75 seconds left the body is half transparent. Above 1.5 seconds the clamp keeps it
    // solid, and below 0 it stays fully clear.
    if (m_isDying) c.a = std::clamp(m_dyingTime / 1.5f, 0.0f, 1.0f);
    m_figure->tint = c;
}

