// The melee cycle and the close-combat kinds: reach, turning and evasion, the hit shapes of
// every kind probed at their edges, attack choice, forms, hands, side origins and recovery.
#include <set>

#include "MonsterFixture.h"
#include "game/monsters/kinds/MeleeKinds.h"

namespace monsters {
namespace {

// Runs the shared melee cycle and the kinds built on it against recording units placed at exact
// distances and angles. Make() builds a body from JSON, registers it under a fresh name, spawns it
// facing +z and turns its own update off; a test then calls Update() for one decision,
// ExecuteAttack() for the hit moment of a clip and EndAttack() for its end. The results are read
// from the attack time, the AnimState number and the hits a unit recorded. The table in Kinds()
// holds the expected numbers, and the later tests cover what does not fit a row: forms, choice by
// distance, hands and special effects.
const engine::Vector3 kField{-12, 0, -60};

// A body for a kind: agent, collider, hit circle 0.3 ahead at height 1, the form a template
// sets, and the kind's own clips unless `animator` gives others.
std::string KindTemplate(const std::string& cls, const std::string& form, const std::string& children,
                         const std::string& animator) {
    // Both optional parts are pasted in as text. An empty form leaves the meleeForm key out, so
    // the kind keeps its defaults, and `children` must begin with a comma, because it continues
    // the array after the Circle entry.
    return R"({"name": "Kind", "tag": "Monster", "components": {
      "navAgent": {"radius": 0.4, "height": 1.8, "speed": 3},
      "collider": {"shape": "capsule", "radius": 0.4, "height": 1.8, "center": [0, 0.9, 0], "trigger": true},
      "monster": {"radius": 0.5, "circle": "Circle"})" +
           (form.empty() ? "" : ", \"meleeForm\": " + form) + (animator.empty() ? "" : ", \"animator\": " + animator) +
           R"(}, "behaviours": [")" + cls + R"("], "children": [{"name": "Circle", "position": [0, 1, 0.3]})" +
           children + "]}";
}

// Attack clips that never raise their end event.
const char* kNoEndClips = R"({"default": "Idle", "states": [
  {"name": "Idle", "animState": 0, "length": 1}, {"name": "Move", "animState": 1, "length": 1},
  {"name": "Die", "animState": 2, "length": 1, "loop": false},
  {"name": "Attack1", "animState": 3, "length": 1, "loop": false,
   "events": [{"time": 0.4, "function": "ExecuteAttack"}]}]})";

class MeleeTest : public MonsterTest {
protected:
    void SetUp() override {
        MonsterTest::SetUp();
        // Recovery times depend on the difficulty, which is static, so each test starts from the
        // same one.
        Player::m_difficulty = GameDifficulty::Normal;
    }
    // A monster of `cls` standing at kField facing +z, thinking on every call of Update,
    // which the test makes itself (its per-frame update is off).
    MeleeCycle* Make(const std::string& cls, const std::string& form = "", const std::string& children = "",
                     const std::string& animator = "", testutil::Cells row = {{"criticalRate", "0"}}) {
        // The counter gives each monster of a test its own template name and row id, so a second
        // body with another form is not built from the first one's template.
        std::string icon = "T" + std::to_string(++m_made);
        std::string json = KindTemplate(cls, form, children, animator);
        // The builder is kept by the template registry after this call returns, so it holds its
        // own copies of the text and the name.
        engine::Templates::RegisterBuilder("MonsterPrefab/" + icon, [json, icon](engine::Transform* parent) {
            std::string err;
            engine::JsonDocument doc = engine::JsonDocument::Parse(json, &err);
            return engine::Templates::Build(doc.Root(), parent, "MonsterPrefab/" + icon);
        });
        using world::operator+;
        std::string id = "MON" + std::to_string(m_made);
        Define({MonsterRow(id, testutil::Cells{{"icon", icon}} + row)});
        CommonMonsterCtrl* c = Spawn(id, kField);
        // A refused spawn is handed on as null, which the test of missing transforms expects; the
        // lines below would otherwise use a null pointer.
        if (!c) return nullptr;
        c->transform().SetRotation(engine::Quaternion::LookRotation({0, 0, 1}));
        c->SetEnabled(false);
        A::Inteval(c) = 1;
        return dynamic_cast<MeleeCycle*>(c);
    }
    // The unit straight ahead with `d` between the monster's position and its edge.
    void Ahead(RecordingUnit* u, MeleeCycle* m, float d) {
        // The unit's radius is added here, so a test that wants another radius has to set it
        // before calling this. With d = 1 and a radius of 0.4 the centre stands 1.4 ahead.
        u->transform().SetPosition(m->transform().position() + engine::Vector3{0, 0, d + u->m_radius});
    }
    static int State(MeleeCycle* m) { return m->m_animator->GetInteger("AnimState"); }
    // Whether an effect of that name is playing at `pos`.
    static bool EffectAt(const std::string& name, engine::Vector3 pos) {
        engine::Object* fx = engine::Object::Find(name);
        return fx && fx->activeSelf() && engine::Vector3::Distance(fx->transform().position(), pos) < 0.01f;
    }
    int m_made = 0;
};

// One attack of a kind's table row: its shape, factor, and the side its origin moves to for
// hand 0; `body` when the shape starts at the monster itself.
struct Hit {
    // For a line, `a` is the length and `b` the half-width; for a fan, `a` is the half-angle in
    // degrees and `b` the radius.
    MeleeShape shape;
    float factor = 1;
    float side = 0;
    bool body = false;
};
// What one kind, or one form of it, must do. Reach is measured from the monster's position to the
// unit's edge, and turn is the angle in degrees it tolerates before it has to turn. The place of
// an entry in `hits` is the attack index, and the animation state of that attack is 3 plus the
// index. `recovery` holds for Easy and Normal, `hard` for Hard and VeryHard.
struct KindRow {
    const char* cls;
    const char* form;
    float threat;  // below 0: never evades
    float reach;
    float turn;
    std::vector<Hit> hits;  // by attack index
    float recovery, hard;
};

// A class may appear in more than one row, once for each form whose numbers differ.
const std::vector<KindRow>& Kinds() {
    static const std::vector<KindRow> rows = {
        {"M_AgumonCtrl", "", 10, 2.1f, 20, {{Fan(80, 2.6f)}, {Fan(80, 2.6f)}}, 2, 1.5f},
        {"M_AgumonCtrl", R"({"type": 3})", 10, 2.4f, 20, {{Fan(80, 3)}, {Fan(80, 3)}}, 2, 1.5f},
        {"M_AngryCactusCtrl", "", -1, 1.1f, 10, {{Line(1.3f, 0.3f)}}, 2, 2},
        {"M_BanditCtrl", "", 6, 1.1f, 10, {{Line(1.4f, 0.2f)}, {Fan(70, 1.4f)}}, 2, 2},
        {"M_BanditGoblinCtrl", "", 8, 1.4f, 10, {{Line(2, 0.2f)}, {Line(2, 0.2f), 2}}, 2, 2},
        {"M_BanditGoblinCtrl", R"({"type": 1})", 8, 2.2f, 10, {{Line(3, 0.2f)}}, 2, 2},
        {"M_BattleBearCtrl", "", 10, 2.2f, 10, {{Line(2.5f, 0.4f)}, {Line(2.8f, 1), 2}}, 1.5f, 1.5f},
        {"M_BlackWidowCtrl", "", -1, 1.6f, 10, {{Line(1.8f, 0.3f)}}, 2, 2},
        {"M_BoxingBullfrogCtrl", "", 15, 1.5f, 15, {{Line(1.7f, 0.5f)}}, 1.5f, 1},
        {"M_BudCtrl", "", -1, 1.1f, 10, {{Line(1.3f, 0.3f)}}, 2, 2},
        {"M_ButcherCtrl", "", 8, 1.8f, 20, {{Fan(80, 2)}}, 1, 1},
        {"M_CactusCtrl", "", 6, 1.3f, 10, {{Line(1.5f, 0.4f)}}, 1, 1},
        {"M_CannibalSnailCtrl", "", -1, 1.1f, 10, {{Line(1.3f, 0.4f)}}, 1, 1},
        {"M_ClumsyFishCtrl", "", -1, 1.6f, 10, {{Line(1.8f, 0.3f)}}, 2, 2},
        {"M_CrazyTrunkCtrl", "", -1, 1.1f, 10, {{Line(1.3f, 0.3f)}}, 2, 2},
        {"M_DarkSpiritCtrl", "", 10, 2.5f, 10, {{Line(2.7f, 0.4f)}}, 1.5f, 1.5f},
        {"M_DeathDragonCtrl", R"({"jaw": "Jaw"})", 8, 2, 15, {{Line(2.2f, 0.3f), 1, 0, true}}, 1.5f, 1},
        {"M_DeathWarriorCtrl", "", 8, 1.6f, 15, {{Fan(80, 2.5f)}}, 2, 2},
        {"M_DemonDefenderCtrl", "", 8, 2, 10, {{Line(2.2f, 0.4f)}}, 1, 1},
        {"M_DestroyerCtrl", "", 8, 1.6f, 20, {{Fan(120, 1.8f)}}, 1, 1},
        {"M_FireScorpionCtrl", "", -1, 1.8f, 10, {{Line(2, 0.3f)}}, 1, 1},
        {"M_FishWarriorCtrl", "", 4, 1.5f, 10, {{Line(1.7f, 0.3f)}}, 1, 1},
        {"M_ForestBullyCtrl", "", 8, 1.2f, 10, {{Line(1.4f, 0.4f)}}, 1, 1},
        {"M_ForestKillerCtrl", "", 3, 1.1f, 10, {{Fan(80, 1.4f)}, {Line(1.4f, 0.2f), 1.5f}}, 1.5f, 1.5f},
        {"M_ForestWolfCtrl", "", 6, 1.5f, 10, {{Line(1.8f, 0.3f)}, {Line(1.8f, 0.3f)}}, 1, 1},
        {"M_FrogshCtrl", "", -1, 1, 10, {{Line(1.2f, 0.3f)}}, 2, 2},
        {"M_FrogWarriorCtrl", "", 4, 1.5f, 10, {{Line(1.7f, 0.3f)}}, 1, 1},
        {"M_GengarCtrl", "", -1, 1.6f, 10, {{Line(1.8f, 0.4f), 1, 0.2f}, {Line(1.8f, 0.4f)}}, 2, 2},
        {"M_GhostClawCtrl", "", 8, 2.2f, 10, {{Line(2.5f, 0.4f)}, {Line(2.5f, 0.4f)}}, 1, 1},
        {"M_GoldTortoiseCtrl", "", 12, 1.8f, 10, {{Line(2, 0.4f)}}, 1, 1},
        {"M_GolemCtrl", "", 8, 1.8f, 10, {{Line(2.2f, 0.4f)}, {Line(2.2f, 0.4f)}, {Line(2.2f, 0.4f), 2}}, 1, 1},
        {"M_GorillaCtrl", "", 4, 1.8f, 10, {{Line(2, 0.4f)}}, 1, 1},
        {"M_GreenmonCtrl", "", 8, 1.5f, 10, {{Line(1.7f, 0.4f), 1.5f}, {Line(1.7f, 0.4f)}}, 1, 1},
        {"M_IceScorpionCtrl", "", -1, 1.6f, 10, {{Line(1.8f, 0.3f)}}, 1, 1},
        {"M_IceWolfCtrl", "", 5, 1.7f, 10, {{Line(2.1f, 0.5f)}}, 1, 1},
        {"M_IronEagleCtrl", "", 5, 1.3f, 10, {{Line(1.5f, 0.3f)}}, 1, 1},
        {"M_IronPigCtrl", "", -1, 1.4f, 20, {{Line(1.6f, 0.5f)}}, 1.5f, 1.5f},
        {"M_LittlemonCtrl", "", 3, 1, 10, {{Line(1.2f, 0.3f)}}, 1, 1},
        {"M_LizardManCtrl", "", 5, 2.4f, 20, {{Fan(80, 2.8f)}, {Line(1.7f, 0.4f)}}, 1, 1},
        {"M_MinotaurCtrl", "", 10, 1.6f, 10, {{Line(1.8f, 0.3f)}, {Line(1.8f, 0.5f)}}, 1, 0.7f},
        {"M_MomordicaCtrl", "", 3, 1.2f, 10, {{Line(1.4f, 0.3f)}}, 1, 1},
        {"M_OctopusCtrl", "", 10, 2.4f, 10, {{Line(2.6f, 0.6f)}, {Line(2.6f, 0.6f)}}, 1.5f, 1.5f},
        {"M_OgreCtrl", "", 8, 2, 15, {{Line(2.5f, 0.6f)}, {Line(2.5f, 0.6f), 2}}, 2, 2},
        {"M_OgreCtrl", R"({"isWarrior": true})", 8, 2.4f, 15, {{Line(2.8f, 0.6f)}, {Line(4, 1.5f), 2.5f}}, 2, 2},
        {"M_OneEyeBatCtrl", "", 6, 0.8f, 15, {{Line(1, 0.3f)}}, 1.2f, 1.2f},
        {"M_OrcWarriorCtrl", "", 8, 1.6f, 10, {{Fan(70, 1.8f)}, {Line(1.8f, 0.2f), 1.5f}}, 2, 2},
        {"M_PoisonDragonCtrl", "", 5, 1.2f, 10, {{Line(1.4f, 0.4f)}}, 1, 1},
        {"M_RedDemonCtrl", "", 8, 1.4f, 20, {{Fan(60, 1.6f)}, {Line(2, 0.3f)}}, 1, 1},
        {"M_RhinoDragonCtrl", "", 6, 1.2f, 10, {{Line(1.4f, 0.4f)}}, 1, 1},
        {"M_RipperCtrl", "", 8, 2, 20, {{Fan(80, 2.4f)}, {Fan(80, 2.4f), 1.5f}}, 1, 1},
        {"M_SandmonCtrl", "", 8, 2.6f, 20, {{Fan(80, 3)}}, 1, 1},
        {"M_ScaphiumCtrl", "", 3, 1.2f, 10, {{Line(1.4f, 0.3f)}}, 1, 1},
        {"M_ScavengerCtrl", "", -1, 1.8f, 5, {{Line(2, 0.2f)}, {Line(2.5f, 0.2f)}}, 2, 2},
        {"M_SharppawCtrl", "", 5, 1.3f, 10, {{Line(1.5f, 0.4f)}}, 1, 1},
        {"M_SkeletonCaptainCtrl", "", 8, 1.2f, 10, {{Line(1.4f, 0.2f)}}, 1.5f, 1.5f},
        {"M_SkeletonColonelCtrl", "", 8, 1.3f, 10, {{Line(1.7f, 0.2f), 1.5f}, {Fan(80, 1.6f)}, {Fan(80, 1.6f)}}, 1.5f, 1},
        {"M_SkeletonWarriorCtrl", "", 6, 1.1f, 10, {{Line(1.4f, 0.2f)}, {Fan(70, 1.4f)}, {Line(1.4f, 0.2f), 1.5f}}, 2, 2},
        {"M_SnowDemonCtrl", "", 6, 1.8f, 10, {{Fan(50, 2)}, {Line(2, 0.4f)}}, 2, 2},
        {"M_SnowDemonCtrl", R"({"type": 1})", 6, 2, 10, {{Fan(50, 2.2f)}, {Line(2.2f, 0.4f)}}, 2, 2},
        {"M_SpiderDemonCtrl", "", 8, 1.5f, 20, {{Line(1.7f, 0.5f)}}, 1, 1},
        {"M_StoneCtrl", "", 8, 2, 10, {{Fan(80, 2.2f)}, {Line(2.5f, 0.5f), 1.5f}}, 1, 1},
        {"M_StoneDemonCtrl", R"({"base": "Base"})", 12, 1.8f, 20, {{Line(2, 0.3f)}}, 2, 1.5f},
        {"M_SuccubusWarriorCtrl", "", 8, 1.2f, 10, {{Line(1.4f, 0.4f), 1, 0.2f}, {Line(1.6f, 0.5f), 2}}, 2, 1.5f},
        {"M_ToadCtrl", "", 8, 1.7f, 10, {{Line(2, 0.4f)}, {Line(2, 0.4f)}}, 1, 1},
        {"M_TreeantCtrl", "", 6, 1.5f, 10, {{Line(1.8f, 0.4f)}}, 1, 1},
        {"M_TreeManCtrl", "", -1, 2.1f, 10, {{Line(2.5f, 0.6f), 1, 0.3f}, {Line(2.5f, 0.6f), 1, -0.3f}}, 2, 2},
        {"M_VoidMaskCtrl", "", 10, 1.8f, 10, {{Line(2, 0.3f)}}, 1.5f, 1.5f},
        {"M_WatermonCtrl", "", 8, 1.5f, 20, {{Fan(90, 1.7f)}}, 1.5f, 1.5f},
    };
    return rows;
}

// These two kinds are refused without the transform their form names, so their rows need the
// matching child in the body.
std::string Children(const KindRow& k) {
    if (std::string(k.cls) == "M_DeathDragonCtrl") return R"(, {"name": "Jaw", "position": [0, 1.6, 1.2]})";
    if (std::string(k.cls) == "M_StoneDemonCtrl") return R"(, {"name": "Base", "position": [0, 0.1, 0]})";
    return "";
}

// Every kind, probed as a player meets it: where it stops to strike, how far each of its
// shapes reaches ahead and aside, how hard each attack hits, whether arrows scare it, and
// how long it stands after a swing on Normal and on Hard.
TEST_F(MeleeTest, EveryKindAtItsEdges) {
    // Forms repeat a class, so the count at the end is taken from a set and not from the number of
    // rows.
    std::set<std::string> classes;
    for (const KindRow& k : Kinds()) {
        SCOPED_TRACE(std::string(k.cls) + " " + k.form);
        classes.insert(k.cls);
        MeleeCycle* m = Make(k.cls, k.form, Children(k));
        ASSERT_NE(m, nullptr);
        RecordingUnit* u = Unit(m->transform().position());
        // Set before the first call of Ahead(), which reads it.
        u->m_radius = 0.4f;

        // Reach: just beyond it the monster walks on, just inside it strikes.
        Ahead(u, m, k.reach + 0.02f);
        // 0.02 too far: the decision is to walk, state 1, and no attack time is set.
        m->Update();
        EXPECT_FLOAT_EQ(m->m_attackTime, 0);
        EXPECT_EQ(State(m), 1);
        Ahead(u, m, k.reach - 0.02f);
        m->Update();
        // A swing holds the monster for six seconds at most; normally the end event replaces this
        // with the much shorter recovery.
        EXPECT_FLOAT_EQ(m->m_attackTime, 6);
        EXPECT_GE(State(m), 3);
        // The attack is drawn at random, so only the range is fixed: a kind with two attacks may
        // show 3 or 4, never 5.
        EXPECT_LT(State(m), 3 + (int)k.hits.size());

        // Shapes, from the origin each attack starts at.
        for (size_t i = 0; i < k.hits.size(); ++i) {
            SCOPED_TRACE("attack " + std::to_string(i));
            const Hit& h = k.hits[i];
            // Chosen by hand, since the index left by Update() is random and each shape has to be
            // probed.
            A::AttackIndex(m) = (int)i;
            engine::Vector3 fwd = m->transform().forward(), right = m->transform().right();
            // Most shapes start at the hit circle, 0.3 ahead of the body; a `body` shape starts at
            // the monster's own position. The side shift is the one for hand 0, the hand used in
            // the calls below.
            engine::Vector3 origin = (h.body ? m->transform() : *m->m_transformCircle).position() + right * h.side;
            // A shape reaches a unit's edge, so the unit's radius adds to it. The bandit's line of
            // 1.4 by 0.2 hits centres up to 1.8 ahead and, by the same rule, up to 0.6 aside.
            float reach = (h.shape.kind == MeleeShape::Kind::Fan ? h.shape.b : h.shape.a) + u->m_radius;
            auto hitsAt = [&](engine::Vector3 p) {
                u->transform().SetPosition(p);
                // The unit keeps counting through all probes, so each one reports only its own
                // difference: 1 for a hit, 0 for a miss.
                int before = u->hits;
                m->ExecuteAttack(0);
                return u->hits - before;
            };
            EXPECT_EQ(hitsAt(origin + fwd * (reach - 0.02f)), 1) << "ahead, inside";
            EXPECT_FLOAT_EQ(u->lastAttack, m->m_attackVal * h.factor);
            EXPECT_EQ(hitsAt(origin + fwd * (reach + 0.02f)), 0) << "ahead, beyond";
            if (h.shape.kind == MeleeShape::Kind::Line) {
                // Halfway along the line neither end is near, so only the width decides.
                engine::Vector3 mid = origin + fwd * (h.shape.a / 2);
                float aside = h.shape.b + u->m_radius;
                EXPECT_EQ(hitsAt(mid + right * (aside - 0.02f)), 1) << "aside, inside";
                EXPECT_EQ(hitsAt(mid - right * (aside + 0.02f)), 0) << "aside, beyond";
            } else {
                // At half the radius the distance cannot decide, which leaves the angle alone.
                float r = h.shape.b / 2;
                auto at = [&](float deg) {
                    float rad = deg * 3.14159265f / 180;
                    return origin + fwd * (r * std::cos(rad)) + right * (r * std::sin(rad));
                };
                EXPECT_EQ(hitsAt(at(h.shape.a - 1)), 1) << "within the half-angle";
                // The angle is taken to the unit's centre, and its radius does not widen the fan:
                // with 80 degrees, 79 on the right hits and 81 on the left misses.
                EXPECT_EQ(hitsAt(at(-(h.shape.a + 1))), 0) << "beyond the half-angle";
            }
        }

        // Recovery after the end event.
        for (auto [difficulty, expected] : {std::pair{GameDifficulty::Normal, k.recovery},
                                            {GameDifficulty::Easy, k.recovery},
                                            {GameDifficulty::Hard, k.hard},
                                            {GameDifficulty::VeryHard, k.hard}}) {
            // The difficulty is read when the swing ends, so one monster can go through all four
            // settings.
            Player::m_difficulty = difficulty;
            m->EndAttack();
            EXPECT_FLOAT_EQ(m->m_attackTime, expected) << (int)difficulty;
            EXPECT_EQ(State(m), 0);
        }
        // Put back before the next row, whose first checks run on Normal.
        Player::m_difficulty = GameDifficulty::Normal;

        // Arrows: a threat at the kind's threshold with the cool-down over starts a sidestep;
        // a kind that never evades strikes whatever the threat.
        m->m_attackTime = 0;
        Ahead(u, m, k.reach - 0.02f);
        A::EvadeCD(m) = 0;
        // A kind that never evades gets 1000, far above the other kinds' thresholds, so its swing
        // cannot be explained by too small a threat.
        A::ArrowEvade(m) = k.threat < 0 ? 1000 : k.threat;
        m->Update();
        EXPECT_EQ(m->isEvading(), k.threat >= 0);
        // Evasion takes the place of the swing: the same Update() either starts a sidestep and
        // leaves the attack time at 0, or starts an attack.
        EXPECT_EQ(m->m_attackTime > 0, k.threat < 0);

        m->Recycle();
        // Nothing of this row may stay in the shared lists, or the next kind could meet a monster
        // or unit that is not its own.
        GlobalCtrl::m_listMonsterCtrl.clear();
        GlobalCtrl::m_listSummonCtrl.clear();
        engine::Object::Destroy(u->object());
    }
    // Guards against a row lost from the table. A new class in Kinds() needs this number raised
    // with it.
    EXPECT_EQ(classes.size(), 64u);
}

TEST_F(MeleeTest, ReachTurnAndThreatBoundaries) {
    MeleeCycle* m = Make("M_DemonDefenderCtrl");  // reach 2, turns above 10 degrees, evades at 8
    RecordingUnit* u = Unit(m->transform().position());
    u->m_radius = 0.5f;
    engine::Vector3 p = m->transform().position();
    // A distance less the radius of exactly 2: out of reach.
    u->transform().SetPosition(p + engine::Vector3{0, 0, 2.5f});
    // 2.5 - 0.5 is exactly 2, the kind's reach, and it still walks: the comparison is strict.
    m->Update();
    EXPECT_EQ(State(m), 1);
    EXPECT_FLOAT_EQ(m->m_attackTime, 0);

    // Just inside the turn tolerance it strikes; just beyond it, it turns first.
    auto aside = [&](float deg) {
        // The unit stands 2 from the monster's centre, 1.5 to its edge and so within reach, which
        // leaves the angle as the only reason not to strike.
        float rad = deg * 3.14159265f / 180;
        return p + engine::Vector3{std::sin(rad), 0, std::cos(rad)} * 2;
    };
    u->transform().SetPosition(aside(10.2f));
    m->Update();
    EXPECT_FLOAT_EQ(m->m_attackTime, 0);
    EXPECT_GT(m->leftRotatingTime(), 0);
    // The first probe began a turn. Facing and flag are both set back, or the second probe would
    // be measured from a body already rotating.
    m->transform().SetRotation(engine::Quaternion::LookRotation({0, 0, 1}));
    m->m_isRotating = false;
    u->transform().SetPosition(aside(9.8f));
    m->Update();
    EXPECT_FLOAT_EQ(m->m_attackTime, 6);

    // The threshold threat while the evasion cool-down runs: no sidestep, the cycle goes on.
    m->m_attackTime = 0;
    // Exactly the threshold that would start a sidestep, so the running cool-down set next is the
    // only thing that can hold it back.
    A::ArrowEvade(m) = 8;
    A::EvadeCD(m) = 0.5f;
    m->Update();
    EXPECT_FALSE(m->isEvading());
    EXPECT_FLOAT_EQ(m->m_attackTime, 6);
}

TEST_F(MeleeTest, ASwingStrikesEachUnitOnceWithItsOwnCriticalRoll) {
    MeleeCycle* m = Make("M_BanditCtrl", "", "", "", {{"criticalRate", "50"}, {"criticalVal", "2"}});
    engine::Vector3 c = m->m_transformCircle->position();
    // All three are inside the fan of 70 degrees and 1.4. The first has no direction from the
    // origin, which the angle check must accept as a hit.
    std::vector<RecordingUnit*> units = {Unit(c), Unit(c + engine::Vector3{0.3f, 0, 0.5f}),
                                         Unit(c + engine::Vector3{-0.3f, 0, 0.5f})};
    A::AttackIndex(m) = 1;  // the fan; the first unit stands on its origin
    bool differed = false;
    for (int swing = 1; swing <= 12; ++swing) {
        m->ExecuteAttack(0);
        for (RecordingUnit* u : units) EXPECT_EQ(u->hits, swing);
        // With a rate of 50 three separate rolls agree in one swing out of four, so twelve swings
        // in a row that agree are practically impossible unless one roll is shared.
        differed |= units[0]->lastAttack != units[1]->lastAttack || units[1]->lastAttack != units[2]->lastAttack;
    }
    EXPECT_TRUE(differed) << "every unit rolled the same in twelve swings";
    A::AttackIndex(m) = 0;  // the line hits a unit at its origin too
    m->ExecuteAttack(0);
    // Twelve swings of the fan and this one of the line.
    EXPECT_EQ(units[0]->hits, 13);
}

TEST_F(MeleeTest, AggroRelaxesToItsFloorOnlyWhileFreeAndAClipWithoutAnEndFreesAfterSixSeconds) {
    MeleeCycle* m = Make("M_BanditCtrl", "", "", kNoEndClips);
    m->SetEnabled(true);
    m->m_battleJugeDis = 100;
    // The distance falls by about 2 a second: from 100 it is near 14 after 43 seconds and would
    // pass 12 after 44, so two seconds more must show the floor.
    Frames(60 * 43);
    EXPECT_GT(m->m_battleJugeDis, 12);
    Frames(60 * 2);
    EXPECT_FLOAT_EQ(m->m_battleJugeDis, 12);

    RecordingUnit* u = Unit(m->transform().position());
    Ahead(u, m, 0.5f);
    // The free monster may have turned while it idled, so it is set to face the unit again and can
    // strike without turning first.
    m->transform().SetRotation(engine::Quaternion::LookRotation({0, 0, 1}));
    m->m_battleJugeDis = 50;
    Frames(2);
    // Two frames after the start nearly all of the six seconds must be left.
    ASSERT_GT(m->m_attackTime, 5.9f);
    float aggro = m->m_battleJugeDis;
    Frames(60 * 3);
    EXPECT_EQ(u->hits, 1);                    // the clip's one hit moment
    EXPECT_FLOAT_EQ(m->m_battleJugeDis, aggro);  // no relaxing while busy
    EXPECT_GT(m->m_attackTime, 0);
    Frames(60 * 3 + 15);
    // More than 6.25 seconds have passed since the swing began, so a value above 5 can only belong
    // to a new one.
    EXPECT_GT(m->m_attackTime, 5) << "thinks and starts again once the six seconds ran out";
}

TEST_F(MeleeTest, AgumonFormsAndTheGoblinsLance) {
    // Collects the states of 60 separate decisions at one distance. Clearing the attack time lets
    // each call decide anew, and 60 rounds are enough that an attack drawn at random is hardly
    // ever left out.
    auto states = [&](MeleeCycle* m, RecordingUnit* u, float d) {
        std::set<int> seen;
        for (int i = 0; i < 60; ++i) {
            m->m_attackTime = 0;
            Ahead(u, m, d);
            m->Update();
            seen.insert(State(m));
        }
        return seen;
    };
    // 2.3 lies between the small form's reach of 2.1 and the large one's 2.4, so walking or
    // striking tells which reach a type uses.
    MeleeCycle* five = Make("M_AgumonCtrl", R"({"type": 5})");
    RecordingUnit* u = Unit(five->transform().position());
    EXPECT_EQ(states(five, u, 2.3f), (std::set<int>{3, 4})) << "type 5: the far reach, two attacks";
    MeleeCycle* four = Make("M_AgumonCtrl", R"({"type": 4})");
    EXPECT_EQ(states(four, u, 2.3f), (std::set<int>{3, 4, 5}));
    MeleeCycle* low = Make("M_AgumonCtrl", R"({"type": -1})");
    EXPECT_EQ(states(low, u, 2.3f), (std::set<int>{1})) << "the small form walks on at 2.3";

    MeleeCycle* lance = Make("M_BanditGoblinCtrl", R"({"type": 1})");
    // Out of the plain goblin's reach of 1.4 but within the lance's 2.2.
    EXPECT_EQ(states(lance, u, 2.1f), (std::set<int>{3}));
    A::AttackIndex(lance) = 1;  // even an index the owner never sends strikes as the lance
    u->transform().SetPosition(lance->m_transformCircle->position() + engine::Vector3{0, 0, 2.5f});
    lance->ExecuteAttack(0);
    // The plain goblin's attack 1 deals twice the attack value, so the single value shows that the
    // index was not followed.
    EXPECT_FLOAT_EQ(u->lastAttack, lance->m_attackVal);
}

TEST_F(MeleeTest, ASingleAttackKindLeavesTheIndexAndAFatOrcNeverLunges) {
    MeleeCycle* bud = Make("M_BudCtrl");
    RecordingUnit* u = Unit(bud->transform().position());
    // A value no kind here draws, so a write by the single attack would show.
    A::AttackIndex(bud) = 7;
    Ahead(u, bud, 0.5f);
    bud->Update();
    EXPECT_EQ(State(bud), 3);
    EXPECT_EQ(bud->attackIndex(), 7);
    // Moved ahead of the hit circle, where the line starts. The hit must land although the index
    // still says 7.
    u->transform().SetPosition(bud->m_transformCircle->position() + engine::Vector3{0, 0, 1});
    bud->ExecuteAttack(0);
    EXPECT_EQ(u->hits, 1);

    MeleeCycle* fat = Make("M_OrcWarriorCtrl", R"({"isFat": true})");
    MeleeCycle* lean = Make("M_OrcWarriorCtrl");
    std::set<int> fatStates, leanStates;
    // Both monsters share one unit, which is placed anew ahead of whichever one decides next.
    for (int i = 0; i < 60; ++i)
        for (auto [m, seen] : {std::pair{fat, &fatStates}, {lean, &leanStates}}) {
            m->m_attackTime = 0;
            Ahead(u, m, 1);
            m->Update();
            seen->insert(State(m));
        }
    // State 4 would be the lunge, the line that only the lean form uses.
    EXPECT_EQ(fatStates, (std::set<int>{3}));
    EXPECT_EQ(leanStates, (std::set<int>{3, 4}));
}

TEST_F(MeleeTest, LizardManPicksItsAttackByDistance) {
    MeleeCycle* m = Make("M_LizardManCtrl");
    RecordingUnit* u = Unit(m->transform().position());
    u->m_radius = 0.5f;
    engine::Vector3 p = m->transform().position();
    // The border of 1.5 belongs to the fan, state 3; closer than that it uses the line, state 4;
    // and 2.45 is past the reach of 2.4, so it walks.
    for (auto [offset, state] : {std::pair{2.0f, 3}, {1.9f, 4}, {2.95f, 1}}) {
        m->m_attackTime = 0;
        u->transform().SetPosition(p + engine::Vector3{0, 0, offset});  // distance less radius: 1.5, 1.4, 2.45
        m->Update();
        EXPECT_EQ(State(m), state) << offset;
    }
}

TEST_F(MeleeTest, SnowDemonFormsDifferInReachAndShape) {
    MeleeCycle* small = Make("M_SnowDemonCtrl");
    MeleeCycle* large = Make("M_SnowDemonCtrl", R"({"type": 1})");
    RecordingUnit* u = Unit(small->transform().position());
    u->m_radius = 0.5f;
    for (auto [m, state] : {std::pair{small, 1}, {large, 3}}) {
        // Both are put on the same spot, so an edge distance of 1.9 is compared with reach 1.8 for
        // the small form and 2 for the large one.
        m->transform().SetPosition(kField);
        u->transform().SetPosition(m->transform().position() + engine::Vector3{0, 0, 2.4f});  // 1.9
        m->Update();
        if (state == 1) EXPECT_EQ(State(m), 1);
        else EXPECT_GE(State(m), 3);
    }
    for (auto [m, hits] : {std::pair{small, 0}, {large, 1}}) {
        A::AttackIndex(m) = 0;  // the fan
        // The centre is about 2.61 from the circle, so the edge is about 2.11 away: beyond the
        // small fan's radius of 2, within the large one's 2.2.
        u->transform().SetPosition(m->m_transformCircle->position() + engine::Vector3{0.2f, 0, 2.1f + 0.5f});
        int before = u->hits;
        m->ExecuteAttack(0);
        EXPECT_EQ(u->hits - before, hits);
    }
}

TEST_F(MeleeTest, TheStoneDemonsNovaRingsItsBaseBehindItToo) {
    MeleeCycle* m = Make("M_StoneDemonCtrl", R"({"base": "Base"})", R"(, {"name": "Base", "position": [0, 0.1, 0]})");
    ASSERT_NE(m, nullptr);
    engine::Vector3 base = m->transform().Find("Base")->position();
    // Behind the monster, where a line or a fan would miss: the ring has no facing.
    RecordingUnit* behind = Unit(base + engine::Vector3{0, 0, -1.9f});
    RecordingUnit* far = Unit(base + engine::Vector3{2.1f, 0, 0});
    far->m_radius = 5;  // the nova does not count a unit's radius
    // Attack 0 is the ordinary line, already covered by the table; the nova is attack 1.
    A::AttackIndex(m) = 1;
    m->ExecuteAttack(0);
    EXPECT_EQ(behind->hits, 1);
    EXPECT_FLOAT_EQ(behind->lastAttack, m->m_attackVal * 1.5f);
    // Its edge reaches over the base, but its centre at 2.1 is outside, and the centre is what
    // counts.
    EXPECT_EQ(far->hits, 0);
    EXPECT_TRUE(EffectAt("NovaEarth", base));
}

TEST_F(MeleeTest, DeathDragonBurstsAtTheJawEvenOnAMiss) {
    MeleeCycle* m = Make("M_DeathDragonCtrl", R"({"jaw": "Jaw"})", R"(, {"name": "Jaw", "position": [0, 1.6, 1.2]})",
                         "", {{"criticalRate", "0"}, {"battleAttribute", "4"}});
    ASSERT_NE(m, nullptr);
    engine::Vector3 jaw = m->transform().Find("Jaw")->position();
    m->ExecuteAttack(0);  // nobody in the line
    // The effect is bound to the bite itself and not to a hit, and it plays at the jaw although
    // the line starts elsewhere.
    EXPECT_TRUE(EffectAt("RainDark", jaw));
    // The bite starts at the body: a unit just ahead of it is inside wherever the circle is.
    m->m_transformCircle->SetLocalPosition({0, 1, 3});
    // With the circle moved 3 ahead, a line starting there would leave this unit behind it.
    RecordingUnit* u = Unit(m->transform().position() + engine::Vector3{0, 0, 0.5f});
    m->ExecuteAttack(0);
    EXPECT_EQ(u->hits, 1);
}

TEST_F(MeleeTest, GengarsHandsEachStrikeSoOneUnitIsHitTwice) {
    MeleeCycle* m = Make("M_GengarCtrl");
    RecordingUnit* u = Unit(m->transform().position());
    Ahead(u, m, 0.6f);
    // Its first attack's clip raises a hit for each hand: played through, the unit ahead is
    // struck twice before the end event.
    m->SetEnabled(true);
    // Puts the monster into attack 0 as a decision would. The attack time above 0 keeps it from
    // choosing for itself while the clip plays.
    A::AttackIndex(m) = 0;
    m->m_attackTime = 6;
    m->m_animator->SetInteger("AnimState", 3);
    // After 50 frames both hit events have passed and the end event has not; it falls within the
    // 20 frames that follow.
    Frames(50);
    EXPECT_EQ(u->hits, 2);
    EXPECT_GT(m->m_attackTime, 5) << "the end event is still to come";
    Frames(20);
    EXPECT_LE(m->m_attackTime, 2) << "recovering";

    // Hands 1 and 2 both strike from the left: a unit near the left edge is hit by either
    // and missed by hand 0's line.
    m->SetEnabled(false);
    A::AttackIndex(m) = 0;
    // 0.98 to the left of the circle and halfway along the line of 1.8. Hands 1 and 2 start 0.2 to
    // the left, 0.78 from the unit; hand 0 starts 0.2 to the right, 1.18 from it.
    engine::Vector3 left = m->m_transformCircle->position() - m->transform().right() * (0.2f + 0.4f + 0.38f) +
                           m->transform().forward() * 0.9f;
    u->transform().SetPosition(left);
    int before = u->hits;
    for (int hand : {1, 2}) m->ExecuteAttack(hand);
    m->ExecuteAttack(0);
    EXPECT_EQ(u->hits - before, 2);
}

TEST_F(MeleeTest, ATemplateWithoutTheTransformItsKindNeedsIsRefused) {
    // No form is passed, so nothing names the transform. The spawn must fail with a log line that
    // tells which one is needed.
    EXPECT_EQ(Make("M_StoneDemonCtrl"), nullptr);
    EXPECT_TRUE(Logged("m_transformBase"));
    EXPECT_EQ(Make("M_DeathDragonCtrl"), nullptr);
    EXPECT_TRUE(Logged("m_transformJaw"));
    // A refused monster must not stay behind in the list of live ones.
    EXPECT_TRUE(GlobalCtrl::m_listMonsterCtrl.empty());
}

}  // namespace
}  // namespace monsters
