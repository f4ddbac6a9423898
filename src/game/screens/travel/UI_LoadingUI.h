#pragma once
// The loading screen and every change of place. LoadPlace shows the kept overlay (outside
// the screen stack: a tip, the progress and the version) and runs one step routine that
// empties the world, loads the scene and its points, fills the place with NPC bodies
// (cities) or bosses and monsters (elsewhere), brings in the hero, pet and fellows, and
// queues the place's arrival events. In a room it waits twice for the other members.
//
// A step that fails is logged and shown as "错误：" + message; the overlay never stays
// up: whichever step failed (the scene, its points, the NPCs, the hero), the home city is
// loaded once as a fall-back, and if that fails too the game returns to the start screen.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/ui/Widgets.h"
#include "game/core/GlobalCtrl.h"

class GamePlace;
class PosInfo;

class UI_LoadingUI : public engine::Behaviour {
public:
    ZARN_BEHAVIOUR(UI_LoadingUI)

    engine::Slider* m_sliderProgress = nullptr;
    engine::Text* m_textProgress = nullptr;
    engine::Text* m_textVersion = nullptr;
    engine::Text* m_textTipsName = nullptr;
    engine::Text* m_textTipsDescription = nullptr;
    static constexpr float kWaitForSecond5 = 0.5f;  // real seconds

    static UI_LoadingUI* m_UI;
    static std::shared_ptr<GamePlace> m_place;
    static int m_loadType;  // 0 at "P1", 1 indoors at "P2", 2 at the saved position
    static DicWeight m_dicWeightLow;
    static DicWeight m_dicWeightMid;
    static DicWeight m_dicWeightHigh;
    static DicWeight m_dicWeightRobber;
    static std::vector<PosInfo*> m_tmpListPos;

    // Real seconds the room waits give a member before going on without it.
    static constexpr float kRoomWaitLimit = 20;

    // Starts loading the place. Ignored while a load runs and for a place with no scene.
    static void LoadPlace(const std::shared_ptr<GamePlace>& place, int loadType, bool isMultiplayer);
    // As LoadPlace, but while a load runs the place is loaded right after it, instead of
    // the place being loaded (the last such request wins). For leaving a room that ended
    // while this member was still loading its place.
    static void LoadPlaceAfterCurrent(const std::shared_ptr<GamePlace>& place, int loadType, bool isMultiplayer);
    // Loading is in progress exactly while the overlay is shown.
    static bool IsLoading();
    void SetProgress(float val);
    void RefreshCanvasScaler();

    // The progress values shown by the current (or last) load, in order ("10,60,70,90").
    static std::vector<int> m_progressHistory;
    // Runs once after each load that ends with its place live (developer start, tests).
    static std::function<void()> m_onLoaded;
    // Figures of the last finished load: milliseconds of work in the routine's steps (its
    // waits not counted), frames it took, and real seconds it spent waiting.
    struct LoadStats {
        double workMs = 0;
        int frames = 0;
        double waitSeconds = 0;
        bool fellBack = false;  // the place failed and the home city was loaded instead
    };
    static LoadStats m_lastStats;
    // The routine is in one of its waits (0.5 s, room members); benchmarks leave such
    // frames out of the work they time.
    static bool m_isWaiting;

    // Population, also for tests: a city's NPC bodies; a field's bosses and monsters.
    static void PopulateCity(GamePlace& place);
    // One guarded block: an error ends it with the tip "错误：" + message (what spawned
    // before stays). `afterLowTier` runs after the low tier (progress 0.7).
    static void PopulateField(GamePlace& place, const std::function<void()>& afterLowTier);
    // Places an NPC body at its point; a point the scene lacks shows the tip and leaves
    // the body where it is. False then. Place loading and sleeping share it.
    static bool PlaceNPCAtPoint(NPCCtrl* body);

    void Start() override;
    void OnDestroy() override;

    static engine::Object* Create(engine::Transform* parent);

private:
    struct QueuedLoad {
        std::shared_ptr<GamePlace> place;
        int loadType = 0;
        bool isMultiplayer = false;
    };
    static QueuedLoad m_queuedLoad;
    // What every load does before its routine: the visit, the room flag, heroes and pet back.
    static void Prepare(const std::shared_ptr<GamePlace>& place, int loadType, bool isMultiplayer);
    void Begin();
    engine::Routine Load();
    // Publishes "NetworkState" `state`, then waits (every 0.5 s of real time, at most
    // kRoomWaitLimit) until every member still in the room has published it.
    static engine::Routine WaitForRoom(int state, double& waited, const char* what);
    static void SpawnTier(const DicWeight& weights, const std::vector<PosInfo*>& points);
    static void SpawnMonsterAt(const std::string& monsterID, const PosInfo& point);
    static void BringHero(GamePlace& place, int loadType);
    static void BringFellows();
    static void EmptyWorld();
    void ShowTip();
    bool m_started = false;
};
