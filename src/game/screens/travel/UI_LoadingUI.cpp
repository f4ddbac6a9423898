/*
 * Moves the player from one place to another behind an overlay that outlives scene changes.
 * LoadPlace checks the request, Prepare sets the shared statics, and Begin starts the Load
 * routine. Load empties the old world, loads the scene, fills it with NPCs or monsters and brings
 * the hero last, letting frames pass between steps. The target lives in the statics m_place and
 * m_loadType, so the same routine can go round again for a queued load or for the fall-back to the
 * home city. In a room, members wait for each other after the scene and again after the hero, and
 * only the master fills a field.
 */
#include "game/screens/travel/UI_LoadingUI.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/resources/Scene.h"
#include "engine/core/Time.h"
#include "engine/net/NetView.h"
#include "engine/net/RoomClient.h"
#include "engine/render/Effects.h"
#include "engine/render/Window.h"
#include "engine/resources/Templates.h"
#include "engine/ui/UI.h"
#include "game/allies/PetCtrl.h"
#include "game/allies/SummonCtrl.h"
#include "game/content/GamePlace.h"
#include "game/content/GameTips.h"
#include "game/content/NPC.h"
#include "game/content/TableRow.h"
#include "game/core/CameraCtrl.h"
#include "game/core/NetworkPlayer.h"
#include "game/core/SoundManager.h"
#include "game/screens/start/UI_StartMenuUI.h"
#include "game/core/UI_Widgets.h"
#include "game/hero/CommonEffect.h"
#include "game/hero/PlayerCtrl.h"
#include "game/hero/SkillPreview.h"
#include "game/hero/UI_GameUI.h"
#include "game/monsters/CommonMonsterCtrl.h"
#include "game/player/Player.h"
#include "game/projectiles/ProjectileFlight.h"
#include "game/world/BoxCtrl.h"
#include "game/monsters/GameCanyonTargetCtrl.h"
#include "game/monsters/GodTrailCtrl.h"
#include "game/world/InteractCtrl.h"
#include "game/world/NPCCtrl.h"
#include "game/world/PosCtrl.h"
#include "game/world/TransferCtrl.h"

UI_LoadingUI* UI_LoadingUI::m_UI = nullptr;
std::shared_ptr<GamePlace> UI_LoadingUI::m_place;
int UI_LoadingUI::m_loadType = 0;
DicWeight UI_LoadingUI::m_dicWeightLow;
DicWeight UI_LoadingUI::m_dicWeightMid;
DicWeight UI_LoadingUI::m_dicWeightHigh;
DicWeight UI_LoadingUI::m_dicWeightRobber;
// SpawnTier's working list of points still free. It points at PosCtrl's entries and does not own
// them.
std::vector<PosInfo*> UI_LoadingUI::m_tmpListPos;
std::vector<int> UI_LoadingUI::m_progressHistory;
// Room for one request only; Load takes it up when the place in hand is done.
UI_LoadingUI::QueuedLoad UI_LoadingUI::m_queuedLoad;
// Called after the overlay is hidden, at the end of a failed load as well as a good one.
std::function<void()> UI_LoadingUI::m_onLoaded;
UI_LoadingUI::LoadStats UI_LoadingUI::m_lastStats;
bool UI_LoadingUI::m_isWaiting = false;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(UI_LoadingUI::m_onLoaded, UI_LoadingUI::m_UI, UI_LoadingUI::m_place,
                                                 UI_LoadingUI::m_loadType, UI_LoadingUI::m_dicWeightLow,
                                                 UI_LoadingUI::m_dicWeightMid, UI_LoadingUI::m_dicWeightHigh,
                                                 UI_LoadingUI::m_dicWeightRobber, UI_LoadingUI::m_tmpListPos,
                                                 UI_LoadingUI::m_progressHistory, UI_LoadingUI::m_lastStats,
                                                 UI_LoadingUI::m_isWaiting);

const bool kRegistered = [] {
    engine::Templates::RegisterBehaviour("UI_LoadingUI", [] { return std::make_unique<UI_LoadingUI>(); });
    engine::Templates::RegisterBuilder("UIPrefab/LoadingUI", &UI_LoadingUI::Create);
    return true;
}();

constexpr const char* kHomePlace = "GP1001";


// `entry` serves only the message, so the tip names the whole table entry as well as the bad
// number. PopulateField catches the exception.
int ParseCount(const std::string& text, const std::string& entry) {
    int v = 0;
    if (!engine::cell::ParseInt(text, v)) throw std::runtime_error("条目<" + entry + ">的数值<" + text + ">不是整数");
    return v;
}

// A boss entry is monster/point/percent and a monster entry is monster/weight/tier. The exact
// count lets callers index parts[0] to parts[2] without further tests.
std::vector<std::string> Parts3(const std::string& entry) {
    std::vector<std::string> parts = GlobalCtrl::TranStringToList(entry, '/');
    if (parts.size() != 3) throw std::runtime_error("条目<" + entry + ">应有三段");
    return parts;
}

// Every room member has published a "NetworkState" above `state`. Members who left are no
// longer in the list, so they are not waited for.
bool RoomCaughtUp(int state) {
    auto& room = engine::net::RoomClient::Main();
    if (!room.InRoom()) return true;  // the room is gone: nobody left to wait for
    for (const engine::net::Member& m : room.Members()) {
        auto it = m.properties.find("NetworkState");
        // A member who has published nothing yet, or a value that is not an int32, counts as
        // behind.
        const int32_t* v = it == m.properties.end() ? nullptr : std::get_if<int32_t>(&it->second);
        if (!v || *v <= state) return false;
    }
    return true;
}

double NowMs() {
    // The steady clock does not jump when the system time is changed, so the differences taken in
    // Load stay true durations.
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

engine::Object* UI_LoadingUI::Create(engine::Transform* parent) {
    using namespace engine;
    Object* root = ui::CreateCanvas("LoadingUI", 100, parent);
    auto* s = root->AddComponent<UI_LoadingUI>();
    Transform* rt = &root->transform();
    // The overlay swallows every press while it is up.
    ui::CreateStretched("Background", rt)->object()->AddComponent<Image>()->color = Color(0.06f, 0.07f, 0.1f, 1);
    Image* band = ui::CreateImage("TipBand", rt, {0, -250}, {1500, 210}, Color(0.12f, 0.13f, 0.18f, 0.92f));
    band->raycastTarget = false;
    s->m_textTipsName = ui::CreateText("TextTipsName", rt, "", 40, {0, -190}, {1400, 60});
    s->m_textTipsName->color = Color(0.98f, 0.84f, 0.45f, 1);
    s->m_textTipsDescription = ui::CreateText("TextTipsDescription", rt, "", 30, {0, -270}, {1400, 120});
    s->m_textTipsDescription->color = Color(0.88f, 0.9f, 0.95f, 1);
    s->m_textTipsDescription->alignment = TextAnchor::UpperCenter;

    s->m_sliderProgress = CreateProgressBar("SliderProgress", rt, {0, -410}, {1200, 22}, Color(0.16f, 0.17f, 0.22f, 1), 1);
    s->m_textProgress = ui::CreateText("TextProgress", rt, "", 30, {0, -370}, {300, 44});
    s->m_textProgress->raycastTarget = false;

    s->m_textVersion = ui::CreateText("TextVersion", rt, "", 26, {0, 0}, {300, 40});
    RectTransform* v = RectTransform::Of(s->m_textVersion->object());
    // Anchored to the lower right corner with the pivot on the text's right edge, so {-40, 36}
    // means 40 in from the right and 36 up. The position is set last because it is measured from
    // the anchors and the pivot.
    v->SetAnchors({1, 0}, {1, 0});
    v->SetPivot({1, 0.5f});
    v->SetAnchoredPosition({-40, 36});
    s->m_textVersion->alignment = TextAnchor::MiddleRight;
    s->m_textVersion->color = Color(0.7f, 0.72f, 0.8f, 0.9f);
    return root;
}

void UI_LoadingUI::Start() {}

void UI_LoadingUI::OnDestroy() {
    if (m_UI == this) m_UI = nullptr;
}

// The overlay's active flag is the whole record of a running load. Load must therefore hide the
// overlay at its end, or LoadPlace would refuse every later request.
bool UI_LoadingUI::IsLoading() { return m_UI && m_UI->object()->activeSelf(); }

void UI_LoadingUI::SetProgress(float val) {
    // The cast cuts off the fraction, so the product must stay a float: 0.7f widened to double
    // gives about 69.999999, which would show as 69.
    int percent = (int)(val * 100.0f);  // float arithmetic: 0.7f gives 70
    m_sliderProgress->SetValue(val);
    m_textProgress->SetText(std::to_string(percent) + "%");
    m_progressHistory.push_back(percent);
}

void UI_LoadingUI::RefreshCanvasScaler() {
    if (auto* scaler = object()->GetComponent<engine::CanvasScaler>())
        scaler->matchWidthOrHeight =
            engine::CanvasScaler::MatchForAspect(engine::Window::width(), engine::Window::height());
}

void UI_LoadingUI::LoadPlace(const std::shared_ptr<GamePlace>& place, int loadType, bool isMultiplayer) {
    // A request made during a load is dropped here. LoadPlaceAfterCurrent is the call that keeps
    // it for later.
    if (IsLoading()) return;
    if (!place) return;
    if (place->m_sceneName.empty()) {
        engine::LogWarning("place " + place->m_id + " has no scene; it is not loaded");
        return;
    }
    Prepare(place, loadType, isMultiplayer);

    if (!m_UI) {
        engine::Object* o = engine::Templates::Instantiate("UIPrefab/LoadingUI");
        if (!o || !o->GetComponent<UI_LoadingUI>()) {
            engine::LogError("the loading screen could not be made; place " + place->m_id + " is not loaded");
            return;
        }
        // The overlay runs the Load routine, and that routine replaces the scene halfway through.
        // Left in the scene, the overlay would be destroyed in the middle of its own load.
        engine::Object::DontDestroyOnLoad(o);
        m_UI = o->GetComponent<UI_LoadingUI>();
        m_UI->RefreshCanvasScaler();
    } else {
        m_UI->object()->SetActive(true);
    }
    m_UI->Begin();
}

void UI_LoadingUI::Prepare(const std::shared_ptr<GamePlace>& place, int loadType, bool isMultiplayer) {
    // The id is added once, however often the place is entered. This happens when the load is
    // asked for, before it is known whether it succeeds.
    if (std::find(Player::m_listVisitedPlace.begin(), Player::m_listVisitedPlace.end(), place->m_id) ==
        Player::m_listVisitedPlace.end())
        Player::m_listVisitedPlace.push_back(place->m_id);
    m_place = place;
    m_loadType = loadType;
    NetworkPlayer::m_isMultiPlayer = isMultiplayer;
    // A room goes on while this window is in the background, so the game must keep running there.
    // Both switches are written on every load, so a single-player load turns them off again.
    engine::App::runInBackground = isMultiplayer;
    engine::App::keepRealTime = isMultiplayer;
    if (isMultiplayer) {
        PlayerCtrl::ListenForMembersLeaving();
        PlayerCtrl::BeginRoomSession();
    }

    // Heroes and pets go back here because EmptyWorld does not handle them. BringHero takes new
    // ones at the end of the load.
    NetworkPlayer::m_listPlayerCtrl.clear();
    PlayerCtrl::RecycleAll();
    PetCtrl::RecycleAll();
}

void UI_LoadingUI::LoadPlaceAfterCurrent(const std::shared_ptr<GamePlace>& place, int loadType, bool isMultiplayer) {
    if (!IsLoading()) return LoadPlace(place, loadType, isMultiplayer);
    if (!place || place->m_sceneName.empty()) return;
    // A second request during the same load replaces the first; only the latest is loaded.
    m_queuedLoad = {place, loadType, isMultiplayer};
}

void UI_LoadingUI::Begin() {
    m_textVersion->SetText(UI_StartMenuUI::m_version);
    ShowTip();
    // Cleared only here, not on each pass of Load. A fall-back or a queued load adds its steps
    // behind the first ones, for instance 10, 60, 10, 60, 90.
    m_progressHistory.clear();
    StartRoutine(Load());
}

void UI_LoadingUI::ShowTip() {
    const auto& tips = GlobalCtrl::m_listTips;
    if (tips.empty()) {  // no tip to show is not an error
        m_textTipsName->SetText("");
        m_textTipsDescription->SetText("");
        return;
    }
    // The upper bound is exclusive, so the index runs from 0 to size - 1. The empty list has
    // already returned, as it would leave nothing to pick.
    const GameTips& tip = *tips[engine::Random::Range(0, (int)tips.size())];
    m_textTipsName->SetText(tip.m_name.GetStr());
    m_textTipsDescription->SetText(tip.m_description.GetStr());
}

void UI_LoadingUI::EmptyWorld() {
    GlobalCtrl::m_tmpHighlighter.Reset(nullptr);
    // Each list is walked first and cleared afterwards. Recycle must not add to or remove from the
    // list being walked, since that would invalidate the loop.
    for (InteractCtrl* c : GlobalCtrl::m_listInteractCtrl) c->ClearCropsModel();
    GlobalCtrl::m_listInteractCtrl.clear();
    for (NPCCtrl* n : GlobalCtrl::m_listNPCCtrl) n->Recycle();
    GlobalCtrl::m_listNPCCtrl.clear();
    // Copies of monsters another member runs stay: they come and go with their owner's
    // objects (a member joining a running game gets them before its own place loads).
    std::vector<CommonMonsterCtrl*> copies;
    for (CommonMonsterCtrl* m : GlobalCtrl::m_listMonsterCtrl) {
        auto* view = m->object()->GetComponent<engine::net::NetView>();
        // Only a body with a live network identity owned by someone else is kept. One without a
        // view, or with a view that has no identity, is local and is recycled.
        if (view && view->net() && !view->IsMine()) copies.push_back(m);
        else m->Recycle();
    }
    GlobalCtrl::m_listMonsterCtrl = std::move(copies);
    for (BoxCtrl* b : GlobalCtrl::m_listBoxCtrl) b->Recycle();
    GlobalCtrl::m_listBoxCtrl.clear();
    for (CommonEffect* e : GlobalCtrl::m_listCommonEffect)
        if (e) e->Recycle();
    GlobalCtrl::m_listCommonEffect.clear();
    for (SummonCtrl* s : GlobalCtrl::m_listSummonCtrl) s->Recycle();
    GlobalCtrl::m_listSummonCtrl.clear();
    GlobalCtrl::m_dicObstacle.clear();
    TransferCtrl::m_listTransferCtrl.clear();
    GameCanyonTargetCtrl::m_targetCtrl = nullptr;
    GodTrailCtrl::m_end = true;  // leaving ends a trial
    ProjectileList::RecycleAll();  // nothing flies on into the next place
    SkillPreview::Up();  // a held preview ends with the place
}

// Each pass of the loop loads one place. The work sits in lambdas that turn an exception into `ok`
// being false, while the waits stay outside, because a co_await inside a lambda would suspend that
// lambda and not this routine. Once `ok` is false the remaining steps are skipped and control
// drops to the failure branch. `stats` lives outside the loop, so times, frames and the single
// fall-back are counted over all passes.
engine::Routine UI_LoadingUI::Load() {
    LoadStats stats;
    const int firstFrame = engine::Time::frameCount;
    std::string error;
    // Runs one step's work, timing it; an exception becomes `error`.
    auto work = [&](auto&& f) {
        double t0 = NowMs();
        try {
            f();
        } catch (const std::exception& e) {
            error = e.what();
        }
        stats.workMs += NowMs() - t0;
        return error.empty();
    };
    auto wait = [&](float seconds) {
        stats.waitSeconds += seconds;
        return engine::WaitRealSeconds{seconds};
    };

    for (;;) {
        // A plain reference, taken anew on each pass. m_place is replaced only just before a
        // `continue`, so `place` is not used after its owner has changed.
        GamePlace& place = *m_place;
        error.clear();

        // Must be read before m_curPlace is overwritten below. When a field fails after that
        // point, the fall-back pass sees the field as the place being left and waits once more.
        bool leavingNonCity = Player::m_curPlace && Player::m_curPlace->m_type != PlaceType::City;
        bool ok = work([&] {
            EmptyWorld();
            SetProgress(0.1f);
        });
        // Giving up a frame lets the overlay draw the new progress before the next heavy step.
        if (ok) co_await engine::NextFrame{};
        if (ok && leavingNonCity) {
            m_isWaiting = true;
            co_await wait(kWaitForSecond5);
            m_isWaiting = false;
        }
        if (ok) ok = work([&] {
            Player::m_curNPC.clear();
            // Set before UpdateBGM, which is given no place of its own. From here the new place
            // counts as current, even if a later step fails.
            Player::m_curPlace = m_place;
            BGMManager::UpdateBGM();
        });
        if (ok) co_await engine::NextFrame{};
        if (ok) ok = work([&] { engine::SceneManager::LoadScene(place.m_sceneName); });
        if (ok) co_await engine::NextFrame{};
        if (ok) ok = work([&] {
            // LoadScene reports nothing back here, so a missing scene shows itself only by the
            // active scene having another name a frame later. The throw turns that into an
            // ordinary failed step.
            if (engine::SceneManager::ActiveSceneName() != place.m_sceneName)
                throw std::runtime_error("场景<" + place.m_sceneName + ">不存在");
            SetProgress(0.6f);
        });
        if (ok) co_await engine::NextFrame{};
        if (ok) ok = work([&] {
            // Any other load type keeps the indoor flag as it is, just as BringHero then uses the
            // stored position and not a named point.
            if (m_loadType == 0) Player::m_isIndoor = false;
            else if (m_loadType == 1) Player::m_isIndoor = true;
            // Must run before the world is filled and the hero is brought, as both look their
            // points up in PosCtrl.
            PosCtrl::GetScenePos(place.m_sceneName);
            GlobalCtrl::RefreshMiniMapCamera(place.m_sceneName);
        });
        // Nothing is spawned until the other members have reported the scene loaded, or the time
        // limit has passed.
        if (ok && NetworkPlayer::m_isMultiPlayer) co_await WaitForRoom(2, stats.waitSeconds, "load the scene");
        if (ok) ok = work([&] {
            // Every member makes a city's NPCs for itself, but a field's monsters are made by the
            // master alone. Progress therefore runs 10, 60, 90 in a city or for a guest, and 10,
            // 60, 70, 90 for whoever fills a field.
            if (place.m_type == PlaceType::City) PopulateCity(place);
            else if (NetworkPlayer::IsMasterOrSingle()) PopulateField(place, [this] { SetProgress(0.7f); });
            SetProgress(0.9f);
        });
        // The hero comes after the world is filled. A missing player point throws and fails the
        // load, unlike a missing NPC point, which only shows a tip.
        if (ok) ok = work([&] { BringHero(place, m_loadType); });
        if (ok && NetworkPlayer::m_isMultiPlayer) co_await WaitForRoom(3, stats.waitSeconds, "place its hero");
        if (ok) co_await engine::NextFrame{};

        if (!ok) {
            engine::LogError("loading place " + place.m_id + " failed: " + error);
            GlobalCtrl::ShowCenterTips("错误：" + error, 2, true);
            // Whichever step failed, the half-made place is given up: a place without its
            // NPCs or without a hero leaves the player nothing to do.
            auto home = GlobalCtrl::m_dicPlace.find(kHomePlace);
            // Home is tried once, and not when home itself is what failed or has no scene;
            // otherwise the loop could repeat the same failure without end.
            if (!stats.fellBack && home != GlobalCtrl::m_dicPlace.end() && m_place != home->second &&
                !home->second->m_sceneName.empty()) {
                // One fall-back: the home city, indoors, outside any room.
                if (engine::net::RoomClient::Main().InRoom()) engine::net::RoomClient::Main().LeaveRoom();
                stats.fellBack = true;
                m_place = home->second;
                m_loadType = 1;
                NetworkPlayer::m_isMultiPlayer = false;
                engine::App::runInBackground = false;
                engine::App::keepRealTime = false;
                // A queued request is left in place and runs after the home city has been loaded.
                continue;
            }
            // Nothing to stand in: back to the start screen.
            if (engine::net::RoomClient::Main().InRoom()) engine::net::RoomClient::Main().LeaveRoom();
            NetworkPlayer::m_isMultiPlayer = false;
            engine::App::runInBackground = false;
            engine::App::keepRealTime = false;
            // The failed pass may already have made monsters, NPCs or a hero, and these must not
            // follow the player to the start screen.
            EmptyWorld();
            PlayerCtrl::RecycleAll();
            UI_GameUI::HideUI();
            // With no current place, the next load does not count as leaving a field and skips
            // that wait.
            Player::m_curPlace = nullptr;
            engine::SceneManager::LoadScene("StartMenu");
        }

        // A load asked for meanwhile goes next, under the same overlay; this place's
        // arrival events do not run.
        if (m_queuedLoad.place) {
            // Taken out and emptied before it is used, so it runs once. Prepare is called directly
            // because LoadPlace would return at once while the overlay is up.
            QueuedLoad next = std::move(m_queuedLoad);
            m_queuedLoad = {};
            Prepare(next.place, next.loadType, next.isMultiplayer);
            continue;
        }

        // The place is live (or given up): hide the overlay and let play begin.
        stats.frames = engine::Time::frameCount - firstFrame;
        m_lastStats = stats;
        Player::m_isDying = false;
        NetworkPlayer::m_isRoomDeath = false;
        // The place's events run once for the whole room, on the master, and only in a place that
        // loaded. They have their own catch, so a failing event shows a tip and the overlay is
        // still hidden.
        if (ok && NetworkPlayer::IsMasterOrSingle()) {
            try {
                place.ExecuteEvent();
            } catch (const std::exception& e) {
                GlobalCtrl::ShowCenterTips("错误：" + std::string(e.what()), 2, true);
            }
        }
        object()->SetActive(false);
        // IsLoading is already false here, so a LoadPlace made from the callback is not refused.
        if (m_onLoaded) m_onLoaded();
        co_return;
    }
}

// Publishes this member's own state first, so that others are not held up, then polls until
// everyone has reached it. For state 2 it asks RoomCaughtUp(1): a member still at 1 is waited for,
// and one at 2 or 3 is not. `waited` refers to a variable of the awaiting routine, which must
// outlive this one.
engine::Routine UI_LoadingUI::WaitForRoom(int state, double& waited, const char* what) {
    NetworkPlayer::SetNetworkState(state);
    double until = engine::Time::realtimeSinceStartup + kRoomWaitLimit;
    m_isWaiting = true;
    // The limit is looked at only between polls, so the wait may run over it by up to one
    // interval.
    while (!RoomCaughtUp(state - 1) && engine::Time::realtimeSinceStartup < until) {
        waited += kWaitForSecond5;
        co_await engine::WaitRealSeconds{kWaitForSecond5};
    }
    m_isWaiting = false;
    // The loop ends for either of two reasons, so the room is asked again. Running out of time is
    // logged but does not fail the load.
    if (!RoomCaughtUp(state - 1))
        engine::LogWarning(std::string("loading: a room member did not ") + what + " in time; going on");
}

bool UI_LoadingUI::PlaceNPCAtPoint(NPCCtrl* body) {
    const NPC& npc = *body->m_npc;
    auto it = PosCtrl::m_dicNPCPos.find(npc.m_posID);
    if (it != PosCtrl::m_dicNPCPos.end()) {
        body->SetPosition(*it->second);
        return true;
    }
    GlobalCtrl::ShowCenterTips("错误：" + npc.m_name.GetStr() + "点位<" + npc.m_posID + ">不存在，m_dicNPCPos.Count=" +
                                   std::to_string(PosCtrl::m_dicNPCPos.size()),
                               50, true);
    return false;
}

void UI_LoadingUI::PopulateCity(GamePlace& place) {
    for (const std::shared_ptr<NPC>& npc : place.m_listNPC) {
        if (!npc->m_isShow) continue;
        NPCCtrl* body = NPCCtrl::GetOne(npc);
        // The result is not needed: a body without a point is listed all the same, so that
        // EmptyWorld can recycle it later.
        PlaceNPCAtPoint(body);
        GlobalCtrl::m_listNPCCtrl.push_back(body);
    }
}

void UI_LoadingUI::SpawnMonsterAt(const std::string& monsterID, const PosInfo& point) {
    CommonMonsterCtrl* m = CommonMonsterCtrl::GetOne(monsterID, false, nullptr);
    if (!m) return;  // a missing id or body: the tip is shown, nothing spawns here
    m->SetPosition(point);
    // EmptyWorld recycles what is in this list, so a monster left out of it would stay behind in
    // the next place.
    GlobalCtrl::m_listMonsterCtrl.push_back(m);
}

void UI_LoadingUI::SpawnTier(const DicWeight& weights, const std::vector<PosInfo*>& points) {
    if (weights.empty()) return;
    // A copy, because points are erased as they are used and PosCtrl's own list must stay whole.
    m_tmpListPos = points;
    // Six tenths of the points are sure to get a monster, rounded down: 7 points give 42 / 10 = 4,
    // and a single point gives 0.
    int n = (int)m_tmpListPos.size() * 6 / 10;
    for (int i = 0; i < n; ++i) {
        int index = engine::Random::Range(0, (int)m_tmpListPos.size());
        SpawnMonsterAt(GlobalCtrl::GetRandomResult(weights, 1), *m_tmpListPos[index]);
        // Erasing the used point keeps two monsters from being put on the same one.
        m_tmpListPos.erase(m_tmpListPos.begin() + index);
    }
    // The points left over each get a monster with a chance of 6 in 10, since 0 to 5 pass out of 0
    // to 9. Of 10 points 6 are certain and 4 are rolled, about 8.4 monsters on average.
    for (PosInfo* p : m_tmpListPos)
        if (engine::Random::Range(0, 10) <= 5) SpawnMonsterAt(GlobalCtrl::GetRandomResult(weights, 1), *p);
}

// Bosses are rolled first, then all monster entries are sorted into tiers, and only then are the
// tiers spawned. A bad monster entry therefore leaves every tier empty, though bosses already
// placed stay. The exception ends here as a tip, so the load itself goes on.
void UI_LoadingUI::PopulateField(GamePlace& place, const std::function<void()>& afterLowTier) {
    try {
        for (const std::string& entry : place.m_listBoss) {
            std::vector<std::string> parts = Parts3(entry);
            int percent = ParseCount(parts[2], entry);
            // The roll is 0 to 99, so 30 percent passes on 0 to 29, 0 never passes and 100 always
            // does. The number is parsed before the roll, so a malformed one is reported every
            // time.
            if (engine::Random::Range(0, 100) >= percent) continue;
            // The point is checked before a monster is taken, so none is left unlisted.
            auto it = PosCtrl::m_dicNPCPos.find(parts[1]);
            if (it == PosCtrl::m_dicNPCPos.end()) throw std::runtime_error("首领点位<" + parts[1] + ">不存在");
            SpawnMonsterAt(parts[0], *it->second);
        }

        // The tables are static and still hold the previous place's weights.
        for (DicWeight* d : {&m_dicWeightLow, &m_dicWeightMid, &m_dicWeightHigh, &m_dicWeightRobber}) d->clear();
        for (const std::string& entry : place.m_listMonster) {
            std::vector<std::string> parts = Parts3(entry);
            // The tier codes do not follow the tiers' order: 0 is low, 3 is mid, 1 is high and 2
            // is robber. An unknown code skips the entry without an error.
            DicWeight* tier = parts[2] == "0"   ? &m_dicWeightLow
                              : parts[2] == "1" ? &m_dicWeightHigh
                              : parts[2] == "2" ? &m_dicWeightRobber
                              : parts[2] == "3" ? &m_dicWeightMid
                                                : nullptr;
            if (!tier) continue;
            // Inserting a key a second time would silently keep the first weight, so the repeat is
            // reported instead.
            if (tier->count(parts[0])) throw std::runtime_error("怪物<" + parts[0] + ">在同一层级中重复");
            tier->insert({parts[0], ParseCount(parts[1], entry)});
        }

        SpawnTier(m_dicWeightLow, PosCtrl::m_listMonsterPos);
        // Runs even when the low tier has no weights and SpawnTier returned at once.
        if (afterLowTier) afterLowTier();
        SpawnTier(m_dicWeightMid, PosCtrl::m_listMonsterMidPos);
        SpawnTier(m_dicWeightHigh, PosCtrl::m_listMonsterHighPos);
        SpawnTier(m_dicWeightRobber, PosCtrl::m_listRobberPos);
    } catch (const std::exception& e) {
        GlobalCtrl::ShowCenterTips("错误：" + std::string(e.what()), 2, false);
    }
}

void UI_LoadingUI::BringHero(GamePlace& place, int loadType) {
    Player::Clear();
    PlayerCtrl* hero = PlayerCtrl::GetOne(Player::m_career);
    Player::m_playerCtrl = hero;
    // Reset first, so a room or a player without a pet does not keep a reference to the one just
    // recycled.
    Player::m_petCtrl.Reset(nullptr);
    // A room plays without pets.
    if (Player::m_hasPet && !NetworkPlayer::m_isMultiPlayer)
        Player::m_petCtrl.Reset(PetCtrl::GetOne(Player::m_petInfo.m_battleAttribute));
    try {
        // A failure of the game screen is shown as a tip and stops here; it does not make Load
        // give up the place.
        UI_GameUI::ShowUI();
    } catch (const std::exception& e) {
        GlobalCtrl::ShowCenterTips(e.what(), 2, true);
    }
    if (!hero) {
        engine::LogOnce(engine::LogLevel::Error, "loading: the hero's body could not be made; the place has no hero");
        return;
    }
    // The returned reference points into PosCtrl's table, so a missing point throws, as there
    // would be nothing to refer to.
    auto point = [](const char* id) -> const PosInfo& {
        auto it = PosCtrl::m_dicPlayerPos.find(id);
        if (it == PosCtrl::m_dicPlayerPos.end()) throw std::runtime_error(std::string("点位<") + id + ">不存在");
        return *it->second;
    };
    if (loadType == 0) {
        hero->SetPosition(point("P1"));
    } else if (loadType == 1) {
        hero->SetPosition(point("P2"));
        CameraCtrl::InitCameraDis();
    } else {
        // Any other load type puts the hero back at the stored position and facing, so both must
        // have been set before the load was asked for.
        hero->SetPosition(Player::m_tmpPos, true);
        hero->SetForward(Player::m_tmpForward);
    }
    // Done after the hero has been placed, because the pet takes its position from the hero.
    if (PetCtrl* pet = Player::m_petCtrl.Get()) pet->SetPosition(hero->transform().position());
    bool armed = place.m_type != PlaceType::City;
    // Weapons and circle show only outside cities. Each of the three may be null, for instance
    // when there is no second weapon.
    for (engine::Object* o : {hero->m_weapon, hero->m_weapon2, hero->m_circleRender})
        if (o) o->SetActive(armed);
    if (armed) {
        hero->PlayBattleIdleAnimation();
        if (!NetworkPlayer::m_isMultiPlayer) BringFellows();
    } else {
        hero->PlayIdleAnimation();
    }
}

void UI_LoadingUI::BringFellows() {
    PlayerCtrl* hero = Player::m_playerCtrl.Get();
    if (!hero) return;
    // Needs the hero already placed and turned. For a hero at the origin facing +z with +x on the
    // right, the spots are (1, 0, 1), (-1, 0, 1) and (0, 0, 1.5).
    const engine::Vector3 p = hero->transform().position(), f = hero->transform().forward(), r = hero->transform().right();
    const engine::Vector3 spots[3] = {p + f + r, p + f - r, p + f * 1.5f};
    auto& list = GlobalCtrl::m_listSummonCtrl;
    // The index picks both the fellow and the spot. A fellow that cannot be made leaves its spot
    // empty and still counts towards the three; a fourth entry is ignored.
    for (size_t i = 0; i < Player::m_listFellow.size() && i < 3; ++i) {
        auto it = GlobalCtrl::m_dicNPC.find(Player::m_listFellow[i]);
        if (it == GlobalCtrl::m_dicNPC.end()) continue;  // a save names an NPC the tables lack
        const NPC& npc = *it->second;
        SummonCtrl* fellow = SummonCtrl::GetOne(npc.m_iconID, SummonType::Fellow, npc.m_id, -1, 1);
        if (!fellow) continue;
        fellow->SetPosition(spots[i], f);
        // GetOne may hand back a body that is already listed. A second entry would make EmptyWorld
        // recycle it twice.
        if (std::find(list.begin(), list.end(), fellow) == list.end()) list.push_back(fellow);
    }
}
