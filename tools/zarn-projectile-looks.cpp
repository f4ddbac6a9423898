// zarn-projectile-looks: the shots, bombs and skill effects in a field, flying and bursting
// over and over, for looking at them in the window, or in a picture (--screenshot FILE
// [--frames N]).
//   zarn-projectile-looks [--set shots|bombs|skills] [engine options]
//   shots:  arrows of the five elements, the knife, the dart and the five magic bullets
//   bombs:  the three moving bombs and the three bomb rings
//   skills: explosions of the five elements, the meteor's pillar, the soul burst, the gale's
//           spray and the magic wall
#include <cstdio>
#include <string>
#include <vector>

#include "LooksStage.h"
#include "engine/app/Media.h"
#include "engine/app/WorldSystems.h"
#include "engine/core/App.h"
#include "engine/core/Behaviour.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneLook.h"
#include "engine/render/Window.h"
#include "engine/resources/Scene.h"
#include "engine/resources/Templates.h"
#include "game/core/CameraCtrl.h"
#include "game/core/GlobalCtrl.h"
#include "game/hero/InstantEffectCtrl.h"
#include "game/projectiles/BulletCtrl.h"
#include "game/projectiles/MageBulletCtrl.h"
#include "game/projectiles/MoveBombCtrl.h"
#include "game/projectiles/RotateBombCtrl.h"
#include "game/projectiles/ThrowKnifeCtrl.h"

using engine::Vector3;

namespace {
// Picks which branches of Build and Update run. A name that matches none of them leaves the field
// empty.
std::string g_set = "shots";
const Vector3 kBase{0, 0, -30};

class Stage : public engine::Behaviour {
public:
    int frame = 0;
    // Filled once by Build, and only for the bombs set; the rings are then reused, while the
    // moving bombs are asked for anew in each round.
    std::vector<RotateBombCtrl*> rings;

    void Update() override {
        if (++frame == 2) Build();
        if (frame < 2) return;
        // The remainder of 3 puts the first volley on frame 3, one frame after Build, then on 27,
        // 51 and so on. The other sets follow the same pattern with 60 and 70 frames.
        if (g_set == "shots" && frame % 24 == 3) Shots();
        if (g_set == "bombs" && frame % 60 == 3) Bombs();
        if (g_set == "skills" && frame % 70 == 3) Skills();
        // Places the rings again on every frame, which holds them at x -6, 0 and 6 while they
        // turn. The index counts the rings that were made, so if one is not available the later
        // ones move up a place.
        for (size_t i = 0; i < rings.size(); ++i)
            rings[i]->transform().SetPosition(kBase + Vector3{(float)i * 6 - 6, 1.5f, 4});
    }
    void Build() {
        GlobalCtrl::InitCenterTips();
        if (CameraCtrl::m_focus) {
            CameraCtrl::m_focus->SetPosition(kBase + Vector3{0, 0, 2});
            // The half turn of the camera is what makes travel along -x read as left to right, so
            // the start points and directions in Shots and Bombs depend on it.
            CameraCtrl::m_focus->SetRotation(engine::Quaternion::Euler(0, 180, 0));
            CameraCtrl::m_cameraDis = g_set == "shots" ? 8 : 12;
        }
        if (g_set == "bombs") {
            const char* names[] = {"RotateBombDark", "RotateBombEarth", "RotateBombThunder"};
            // Runs parallel to names: entry i of both arrays belongs to one ring, and the Earth
            // ring takes Physic. Reorder them together.
            const BattleAttribute elements[] = {BattleAttribute::Dark, BattleAttribute::Physic, BattleAttribute::Thunder};
            for (int i = 0; i < 3; ++i)
                if (RotateBombCtrl* r = RotateBombCtrl::GetOne(names[i])) {
                    r->StartRotate(elements[i], 10, 3, 1e9f);
                    rings.push_back(r);
                }
        }
        if (g_set == "skills") Skills();
    }
    // Left to right across the view, one lane each.
    void Shots() {
        // Each i is a lane in depth, with z at -1, 0.1, 1.2, 2.3 and 3.4. The arrow flies at
        // height 1.8 and the magic bullet of the same element below it at 0.8, so the pair can be
        // compared.
        for (int i = 0; i < 5; ++i) {
            // The cast relies on the five elements to show having the values 0 to 4 in
            // BattleAttribute.
            auto e = (BattleAttribute)i;
            if (BulletCtrl* a = BulletCtrl::GetOne(nullptr, e, 1, 0, 0, 0))
                a->StartMove(kBase + Vector3{6, 1.8f, (float)i * 1.1f - 1}, {-1, 0, 0}, 12);
            if (MageBulletCtrl* b = MageBulletCtrl::GetOne(e, 1, 0, 0))
                b->StartMove(kBase + Vector3{6, 0.8f, (float)i * 1.1f - 1}, {-1, 0, 0}, 12);
        }
        // The knife and the dart come from the same class and differ here in the first argument, 0
        // or 1. Both fly at height 2.8, above the arrows, in lanes of their own.
        if (ThrowKnifeCtrl* k = ThrowKnifeCtrl::GetOne(0, 1, 0, 0, false))
            k->StartMove(kBase + Vector3{6, 2.8f, 0.5f}, {-1, 0, 0}, 12);
        if (ThrowKnifeCtrl* d = ThrowKnifeCtrl::GetOne(1, 1, 0, 0, false))
            d->StartMove(kBase + Vector3{6, 2.8f, 2}, {-1, 0, 0}, 12);
    }
    void Bombs() {
        const char* names[] = {"MoveBombEarth", "MoveBombThunder", "MoveBombFire"};
        // Matches names entry by entry, as in Build. The lanes lie at z -4, -1.5 and 1. StartMove
        // gets a vector of length 5 here, where Shots passes a unit direction and a separate 12.
        const BattleAttribute elements[] = {BattleAttribute::Physic, BattleAttribute::Thunder, BattleAttribute::Fire};
        for (int i = 0; i < 3; ++i)
            if (MoveBombCtrl* b = MoveBombCtrl::GetOne(names[i]))
                b->StartMove(kBase + Vector3{7, 1.2f, (float)i * 2.5f - 4}, {-5, 0, 0}, 1.8f, elements[i], 1, 3);
    }
    void Skills() {
        const char* bursts[] = {"EarthExplosionNormal", "FrostExplosionNormal", "FireExplosionNormal",
                                "LightExplosionNormal", "ShadowExplosionNormal"};
        // Five bursts in a row at x -6, -3, 0, 3 and 6, in front of the larger effects at z 5.
        for (int i = 0; i < 5; ++i)
            InstantEffectCtrl::GenOne(bursts[i], nullptr, kBase + Vector3{(float)i * 3 - 6, 1, -1}, -1);
        InstantEffectCtrl::GenOne("FirePillarBlast", nullptr, kBase + Vector3{-6, 0, 5}, -1);
        InstantEffectCtrl::GenOne("SoulExplosion", nullptr, kBase + Vector3{-2, 1, 5}, -1);
        InstantEffectCtrl::GenOne("VoidExplosion", nullptr, kBase + Vector3{2, 2, 5}, -1);
        // This form of GenOne takes a position and a direction; the calls above pass a null
        // pointer and a position instead.
        InstantEffectCtrl::GenOne("SprayPhysicLarge", kBase + Vector3{5, 1, 5}, {-1, 0, 0}, -1);
        // The wall gets 3 as its last argument where the other effects get -1. Its local scale is
        // set to 1 after every spawn, so a scale it came with does not show.
        if (InstantEffectCtrl* wall = InstantEffectCtrl::GenOne("FrostWall", kBase + Vector3{0, 0, -5}, {0, 0, 1}, 3))
            wall->transform().SetLocalScale({1, 1, 1});
    }
};
}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        // The loop starts at 0 so that the program name stays first in rest. A --set without a
        // value after it is passed on as well.
        std::string a = argv[i];
        if (a == "--set" && i + 1 < argc) g_set = argv[++i];
        else rest.push_back(argv[i]);
    }
    return RunLooksStage<Stage>("zarn-projectile-looks", rest);
}
