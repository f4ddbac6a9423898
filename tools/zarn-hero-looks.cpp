// zarn-hero-looks: the six career bodies side by side in a field, all in one animation
// state, with the aim arrow, ground circles, a damage text, an HP bar and an effect, for
// looking at them in the window, or in a picture (--screenshot FILE [--frames N]).
//   zarn-hero-looks [--anim 0-14] [--trails] [--back] [--notice] [engine options]
// (--notice also opens the game-pad notice screen over them)
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "LooksStage.h"
#include "engine/app/Media.h"
#include "engine/app/WorldSystems.h"
#include "engine/core/App.h"
#include "engine/core/Behaviour.h"
#include "engine/render/Effects.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneLook.h"
#include "engine/render/Window.h"
#include "engine/resources/Scene.h"
#include "engine/resources/Templates.h"
#include "game/core/CameraCtrl.h"
#include "game/core/GlobalCtrl.h"
#include "game/hero/HUD_Damage.h"
#include "game/hero/HUD_Widgets.h"
#include "game/hero/InstantEffectCtrl.h"
#include "game/hero/PlayerCtrl.h"
#include "game/hero/UI_XBoxUI.h"
#include "engine/ui/Canvas.h"
#include "game/player/Player.h"

namespace {
int g_anim = 1;
bool g_trails = false;
bool g_back = false;
bool g_notice = false;
std::vector<PlayerCtrl*> g_heroes;

// Sets the stage once the scene has loaded, then keeps the bodies in their state.
class Stage : public engine::Behaviour {
public:
    int frame = 0;
    HUD_Blood* bar = nullptr;
    void Update() override {
        if (++frame == 2) Build();
        for (PlayerCtrl* h : g_heroes) {
            if (h->m_animator) h->m_animator->SetInteger("AnimState", g_anim);
            if (g_trails) {
                if (h->m_weaponTrail) h->m_weaponTrail->emitting = true;
                if (h->m_weaponTrail2) h->m_weaponTrail2->emitting = true;
            }
        }
        if (bar && !g_heroes.empty())
            HUDPlace::AtWorld(engine::RectTransform::Of(bar->object()),
                              g_heroes[0]->transform().position() + engine::Vector3{0, 2.3f, 0});
        if (frame % 50 == 10 && g_heroes.size() > 2) {
            HUD_Damage::GetOne(&g_heroes[2]->transform(), "1288", 34, 1.8f, 0, 2);
            InstantEffectCtrl::GenOne("HitFire", nullptr, g_heroes[3]->transform().position() + engine::Vector3{0, 1, 0}, -1);
        }
    }
    void Build() {
        GlobalCtrl::InitCenterTips();
        const PlayerCareer careers[] = {PlayerCareer::Warrior,  PlayerCareer::Archer,   PlayerCareer::Mage,
                                        PlayerCareer::Summoner, PlayerCareer::Assassin, PlayerCareer::Poisoner};
        engine::Vector3 base{0, 0, -30};
        for (int i = 0; i < 6; ++i) {
            PlayerCtrl* h = PlayerCtrl::GetOne(careers[i]);
            if (!h) continue;
            h->SetPosition(base + engine::Vector3{(i - 2.5f) * 2.2f, 0, 0}, false);
            h->SetForward({-0.35f, 0, g_back ? -1.0f : 1.0f});
            h->SetEnabled(false);  // the stage holds the camera still
            h->m_transformArrowBase->SetRotation(h->transform().rotation());
            h->m_arrowProjector->object()->SetActive(true);
            g_heroes.push_back(h);
        }
        if (CameraCtrl::m_focus) {
            CameraCtrl::m_focus->SetPosition(base);
            CameraCtrl::m_focus->SetRotation(engine::Quaternion::Euler(0, 180, 0));
            CameraCtrl::m_cameraDis = 9;
        }
        bar = HUD_Blood::GetOne(false, "12");
        if (g_notice)
            if (UI_XBoxUI* n = UI_XBoxUI::OpenUI())  // no world update here to fade it in
                if (auto* g = n->object()->GetComponent<engine::CanvasGroup>()) g->alpha = 1;
        if (bar && bar->m_slider) bar->m_slider->SetValueWithoutNotify(0.65f);
    }
};
}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--anim" && i + 1 < argc) g_anim = std::atoi(argv[++i]);
        else if (a == "--trails") g_trails = true;
        else if (a == "--back") g_back = true;
        else if (a == "--notice") g_notice = true;
        else rest.push_back(argv[i]);
    }
    return RunLooksStage<Stage>("zarn-hero-looks", rest);
}
