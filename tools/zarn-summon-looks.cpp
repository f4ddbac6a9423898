// zarn-summon-looks: summons and fellows in a field for looking at them in the window
// (--screenshot FILE --frames N).
//   zarn-summon-looks [--set kinds|clones|avatar|retreat|enhance] [engine options]
// kinds: every summon and fellow body in a row, in its attack; clones: a Warrior and his
// two clones mid-combo before a monster; avatar: the monkey avatar striking; retreat: a
// fellow leaving the fight with its line; enhance: the summon enhancement screen.
#include <cstdio>
#include <string>
#include <vector>

#include "LooksStage.h"
#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/resources/Resources.h"
#include "game/allies/SummonKinds.h"
#include "game/content/NPC.h"
#include "game/core/CameraCtrl.h"
#include "game/core/GlobalCtrl.h"
#include "game/hero/HUD_Damage.h"
#include "game/hero/InstantEffectCtrl.h"
#include "game/hero/PlayerCtrl.h"
#include "game/monsters/CommonMonsterCtrl.h"
#include "game/player/DeveloperGame.h"
#include "game/player/Player.h"
#include "game/player/SMAddition.h"
#include "game/screens/items/UI_SMAdditionUI.h"

using engine::Vector3;

namespace {
std::string g_set = "kinds";

// Each name is appended to SummonPrefab/ by Body, so it has to match a template there. The 27
// names fill three rows of nine.
const char* const kAll[] = {"Death", "EarthSpirit1", "EarthSpirit2", "FireSpirit", "IceSpirit", "PlayerWarrior1",
                            "MonkeyKing", "Cruse", "Elizabeth", "Federico", "Gimli", "Joyce", "Json", "Kabuto",
                            "Kerr", "Lambert", "Lance", "Margo", "Orla", "Oswald", "Polly", "RoseMarie", "Salman",
                            "Sasuke", "Saxon", "Ulysses", "York"};

class Stage : public engine::Behaviour {
public:
    int frame = 0;
    // Holds the animators of the bodies that Body was asked to swing. Update uses these pointers
    // on every frame, so a body listed here must not be destroyed while the stage runs.
    std::vector<engine::Animator*> swinging;
    void Update() override {
        if (++frame == 2) Build();
        GlobalCtrl::UpdateCenterTips();
        // Repeats the effect on frames 3, 48, 93 and so on at the spot where Build put the fellow,
        // so a picture taken later can still catch it.
        if (g_set == "retreat" && frame % 45 == 3)
            InstantEffectCtrl::GenOne("Transfer", nullptr, Vector3{0, 0, -30}, -1);
        // Every body swings again as soon as its attack ends.
        for (engine::Animator* a : swinging)
            if (a->GetInteger("AnimState") == 0 || frame % 60 == 0) {
                // Going through 0 makes the 2 a change of value even when the parameter still
                // holds 2, as it can on every 60th frame.
                a->SetInteger("AnimState", 0);
                a->SetInteger("AnimState", 2);
            }
    }
    // Returns null when the template cannot be made, and the set then goes on without that body. A
    // body without an animator is still placed but never joins the swinging list.
    engine::Object* Body(const std::string& name, Vector3 pos, Vector3 facing, bool swing) {
        engine::Object* o = engine::Templates::Instantiate("SummonPrefab/" + name);
        if (!o) return nullptr;
        if (auto* s = o->GetComponent<SummonCtrl>()) s->SetEnabled(false);  // posed, not fighting
        o->transform().SetPosition(pos);
        o->transform().SetRotation(engine::Quaternion::LookRotation(facing));
        if (auto* a = o->GetComponent<engine::Animator>(); a && swing) swinging.push_back(a);
        return o;
    }
    void Camera(Vector3 at, float dis) {
        if (!CameraCtrl::m_focus) return;
        CameraCtrl::m_focus->SetPosition(at);
        CameraCtrl::m_focus->SetRotation(engine::Quaternion::Euler(0, 180, 0));
        CameraCtrl::m_cameraDis = dis;
    }
    void Build() {
        // The tables: the fellows' names and stats, the monsters before the clones.
        GlobalCtrl::ReadTables([](const std::string& name) { return engine::Resources::LoadText("Json/" + name); });
        // Works on the tables read just above and comes before any set is staged: the retreat set
        // looks up an NPC and the clones and avatar sets ask for monsters by id.
        GlobalCtrl::InitAllDictionaryThread();
        // Starts a run so that Player holds a game before the enhance set changes its bag, stones
        // and bonuses below.
        developer::NewGame(PlayerCareer::Warrior, GameDifficulty::Normal, false, "looks", 0);
        GlobalCtrl::InitCenterTips();
        const Vector3 base{0, 0, -30};
        if (g_set == "kinds") {
            for (int i = 0; i < (int)std::size(kAll); ++i) {
                // Item 13 gets row 1 and column 4, which is x 0 and z 3 from base. Columns span x
                // -8 to 8 and rows lie at z 0, 3 and 6, so the camera looks at the middle row.
                int row = i / 9, col = i % 9;
                Body(kAll[i], base + Vector3{(col - 4) * 2.0f, 0, row * 3.0f}, {-0.3f, 0, 1}, true);
            }
            Camera(base + Vector3{0, 0, 3}, 16);
        } else if (g_set == "clones" || g_set == "avatar") {
            const bool clones = g_set == "clones";
            // They face the pack on their right, side-on to the camera.
            const Vector3 toPack{1, 0, 0.35f};
            if (clones) {
                if (PlayerCtrl* h = PlayerCtrl::GetOne(PlayerCareer::Warrior)) {
                    h->SetPosition(base + Vector3{-1.2f, 0, 0}, false);
                    h->SetForward(toPack);
                    // Without this the controller could act on its own and move the hero out of
                    // the pose.
                    h->SetEnabled(false);
                }
                // The clones stand 1.3 to either side of the hero in depth and 1.2 nearer the
                // monsters.
                Body("PlayerWarrior1", base + Vector3{0, 0, 1.3f}, toPack, true);
                Body("PlayerWarrior2", base + Vector3{0, 0, -1.3f}, toPack, true);
            } else {
                Body("MonkeyKing", base, toPack, true);
            }
            for (int i = 0; i < 3; ++i) {
                // The same id is asked for three times, one monster per lane at z -1.4, 0 and 1.4;
                // a null result leaves its lane empty.
                CommonMonsterCtrl* m = CommonMonsterCtrl::GetOne("MON1002", false, nullptr);
                if (!m) continue;
                m->SetEnabled(false);
                // The agent is switched off before the position is set, so that it does not steer
                // the monster away from its place.
                if (m->m_navAgent) m->m_navAgent->SetEnabled(false);
                m->transform().SetPosition(base + Vector3{1.8f, 0, (i - 1) * 1.4f});
                m->transform().SetRotation(engine::Quaternion::LookRotation({-1, 0, 0}));
            }
            InstantEffectCtrl::GenOne("HitPhysic", nullptr, base + Vector3{1.4f, 1, 0.3f}, -1);
            Camera(base + Vector3{0, 0, -0.5f}, 7);
        } else if (g_set == "retreat") {
            auto it = GlobalCtrl::m_dicNPC.find("NPC1013");
            // Facing -z turns the fellow's back to the camera, as one who is leaving. It does not
            // swing, so Update leaves its animator alone.
            engine::Object* o = Body("Cruse", base, {0, 0, -1}, false);
            if (o) InstantEffectCtrl::GenOne("Transfer", nullptr, base, -1);
            // If the tables have no such NPC, the body and the effect still show and only the
            // spoken line is left out.
            if (it != GlobalCtrl::m_dicNPC.end())
                GlobalCtrl::ShowCenterTips(it->second->m_name.GetStr() + ": " + SummonCtrl::EscapeLine(), 60, false);
            Camera(base, 7);
        } else if (g_set == "enhance") {
            // Clears every slot first, so the screen shows just the six materials below. Repeated
            // ids take a slot each.
            Player::m_bagEnhanceMaterial.fill("");
            const char* held[] = {"EM1020", "EM1020", "EM1015", "EM1014", "EM1014", "EM1013"};
            for (int i = 0; i < (int)std::size(held); ++i) Player::m_bagEnhanceMaterial[i] = held[i];
            // Adds the difference, not the total: from 100 stones it asks for 2500 to arrive at
            // 2600.
            Player::AddMagicStone(2600 - Player::GetMagicStone());
            SMAddition::m_deathHP = 1600;
            SMAddition::m_earthAttack = 300;
            // Opened last, so the materials, stones and bonuses are already in place when the
            // screen is built.
            UI_SMAdditionUI::OpenUI();
            Camera(base, 9);
        }
    }
};
}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> rest;
    // Starts at 0 to keep the program name at the front of the list handed to RunLooksStage.
    for (int i = 0; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--set" && i + 1 < argc) g_set = argv[++i];
        else rest.push_back(argv[i]);
    }
    return RunLooksStage<Stage>("zarn-summon-looks", rest);
}
