#pragma once
// The global controller: content dictionaries, the content build, lookups and labels,
// number texts, language and the shared state every subsystem reads. Content
// dictionaries keep table order. The header stays at the bottom of the game's folders, so
// every folder may include it; members whose bodies need a higher folder are defined in a
// file of that folder (named after each group below).
#include <algorithm>
#include <atomic>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/OrderedMap.h"
#include "game/core/ContentError.h"
#include "game/core/Enums.h"

class CommonItem;
class Equipment;
class Drug;
class EnhanceMaterial;
class SpecialItem;
class Skill;
class Summon;
class Monster;
class NPC;
class NPCOption;
class GamePlace;
class GamePool;
class GameEvent;
class Conversation;
class DialogOption;
class GamePlot;
class GameMission;
class GameTrigger;
class GameTitle;
class GameTips;
class NPCCtrl;
class InteractCtrl;
class CommonMonsterCtrl;
class BoxCtrl;
class ObstacleCtrl;
class CommonEffect;
class SummonCtrl;
class UI_Base;
class GlobalUpdateCtrl;
class PlayerUnit;
namespace engine {
class JsonDocument;
class Camera;
class Canvas;
class CanvasGroup;
class Outline;
}  // namespace engine

template <typename T>
using Dic = engine::OrderedMap<std::string, std::shared_ptr<T>>;
// Result text -> weight; the empty text stands for "no result".
using DicWeight = engine::OrderedMap<std::string, int>;

class GlobalCtrl {
public:
    static Language m_language;
    static bool m_unlockVeryHard;
    static float m_screenScale;

    // Content (written only by the content build).
    static Dic<Equipment> m_dicEquipment;
    static Dic<Drug> m_dicDrug;
    static Dic<EnhanceMaterial> m_dicEnhanceMaterial;
    static Dic<SpecialItem> m_dicSpecialItem;
    static Dic<Skill> m_dicSkill;
    static Dic<Summon> m_dicSummon;
    static Dic<Monster> m_dicMonster;
    static Dic<NPC> m_dicNPC;
    static Dic<NPCOption> m_dicNPCOption;
    static Dic<GamePlace> m_dicPlace;
    static Dic<GamePool> m_dicPool;
    static Dic<GameMission> m_dicMission;
    static Dic<GamePlot> m_dicPlot;
    static Dic<Conversation> m_dicConversation;
    static Dic<GameEvent> m_dicEvent;
    static Dic<DialogOption> m_dicDialogOption;
    static Dic<GameTrigger> m_dicTrigger;
    static Dic<GameTitle> m_dicTitle;
    static std::vector<std::shared_ptr<GameTips>> m_listTips;
    static std::vector<std::shared_ptr<GameTitle>> m_listTitle;

    // Scratch lists: each user clears one before filling it; a returned scratch list is
    // valid only until the next call that uses it.
    static std::vector<std::shared_ptr<NPC>> m_tmpListNPC;
    static std::vector<std::string> m_tmpListStr;
    static std::vector<std::string> m_tmpListStr2;
    static std::vector<int> m_tmpListInt;

    static std::vector<std::string> m_listNumStr;
    static std::vector<std::string> m_listNumStrNegative;

    // Screen and story context.
    static bool m_forceTimeGoing;
    static bool m_isInUI;
    static bool m_isOutOfUI;
    // The interaction target's outline, lit in cyan by the world update each frame it is set.
    static engine::Weak<engine::Outline> m_tmpHighlighter;
    static int m_eventUIEndMode;
    static bool m_curConditionResult;
    static std::string m_sendGiftID;
    static int m_costMoney;
    static std::shared_ptr<GameTrigger> m_curTrigger;

    // The content build (story/GlobalCtrlBuild.cpp). The worker's handle lives here until the main thread joins it.
    static std::unique_ptr<std::thread> m_threadInitJson;
    static std::atomic<bool> m_finishInitJson;  // release by the builder, acquire by readers
    // The first error of the last content load or build, for the start screen and checker.
    static std::optional<ContentError> m_contentError;
    // Values of the last build that look wrong but play (each also logged as a warning).
    static std::vector<ContentError> m_contentWarnings;
    // Checks the higher folders register at start-up, run at the end of a build that did
    // not fail (on the builder's thread: they read tables and template names only) and
    // adding to the warnings.
    static std::vector<void (*)()>& ContentChecks();

    // The 33 content tables in load order, with the holder each is parsed into.
    struct TableSource {
        const char* name;  // "Equipment" for the resource "Json/Equipment"
        engine::JsonDocument* holder;
    };
    static const std::vector<TableSource>& GetTableSources();
    // Parses every table text given by `read(name)` into its holder, in load order.
    // Throws ContentError naming the table when one is missing or not valid JSON.
    static void ReadTables(const std::function<std::optional<std::string>(const std::string& name)>& read);

    // Loads the 33 built-in tables "Json/<Name>" (main thread); then builds them on a
    // worker, or at once when `isDeleteMod`. A load error ends the build as a build
    // error does (state 3, the flag set).
    static void InitAllDictionary(bool isDeleteMod);
    // Builds every table from the holders, then the number texts; never throws.
    static void InitAllDictionaryThread();
    // Main thread: waits for the worker, if any, and forgets its handle.
    static void JoinInitThread();
    // Main thread, on the way out: asks a running build to stop at its next row, waits for
    // it and forgets it. A stopped build records no error and leaves the flag unset.
    static void StopInitThread();
    // Row count of each table holder, in load order (the checker prints them).
    static size_t GetTableRowCount(const TableSource& source);

    // The parts of `str` between `splitChar`s, empty parts kept; empty for "".
    static std::vector<std::string> TranStringToList(std::string_view str, char splitChar);
    static void InitListNumStr();
    static std::string GetNumStr(int num);
    // Number texts: the shortest general form of a 32-bit float (up to 7 significant
    // digits, no trailing zeros: "1.5", "100"); one decimal ("0.0"); truncated integer.
    static std::string GetFloatStr(float val);
    static std::string GetFixed1Str(float val);
    static std::string GetTruncStr(float val);

    // Weighted picks (player/GlobalCtrlRandom.cpp); both draw from the player's first
    // random queue.
    static std::string GetRandomResult(const DicWeight& dicWeight, int multiple);
    static std::string GetRandomResult(const std::vector<std::string>& listStr, const std::vector<int>& listWeight);

    // Item lookups (content/GlobalCtrlItems.cpp) across the item tables (equipment,
    // potions, materials, special items, then skills for GetCommonItem only).
    static CommonItem* GetCommonItem(const std::string& itemID);
    static int GetItemPrice(const std::string& itemID);
    static ItemRare GetItemRare(const std::string& itemID);

    // Labels in the current language.
    static std::string GetGenderStr(NPCGender gender, bool forceChinese);
    static std::string GetRaceStr(NPCRace race, bool forceChinese);
    static std::string GetRareStr(ItemRare rare);
    static std::string GetCareerLevelStr(CareerLevel level, bool includeSuffix);
    static std::string GetAttributeStr(BattleAttribute attribute);
    static std::string GetPetName(BattleAttribute attribute);
    static std::string GetEnchantStr(EquipMagic magic);
    static std::string GetPetSpritePath(BattleAttribute attribute);
    // The text for the current language: English for 2, Traditional for 1, Simplified for
    // 0 and the empty text for anything else.
    static std::string Lang3(const char* zh, const char* tc, const char* en);

    // The file of a loaded mod's picture for an icon: m_modPath + "Pic/" + icon + ".png",
    // else ".dat"; empty when neither exists or the name would leave the mod's Pic folder.
    static std::string GetModPicturePath(const std::string& iconID);
    // The picture an item shows: its icon in `folder` when that resource exists, else the
    // loaded mod's picture, else `defaultPath`. An unsafe icon name gives the default.
    static std::string GetItemSpritePath(const std::string& folder, const std::string& iconID,
                                         const std::string& defaultPath);

    // Live objects of the current place (world/GlobalCtrlLists.cpp).
    static std::vector<NPCCtrl*> m_listNPCCtrl;
    static std::vector<InteractCtrl*> m_listInteractCtrl;
    static std::vector<CommonMonsterCtrl*> m_listMonsterCtrl;
    static std::vector<BoxCtrl*> m_listBoxCtrl;
    static std::vector<CommonEffect*> m_listCommonEffect;
    static std::vector<SummonCtrl*> m_listSummonCtrl;
    // Road blocks of the current scene by id (the story engine shows and hides them).
    static engine::OrderedMap<std::string, engine::Weak<ObstacleCtrl>> m_dicObstacle;
    // Takes a live-list entry out when its object goes away (a room copy destroyed by a
    // disconnect), so no later recycling touches it.
    template <typename T>
    static void Unlist(std::vector<T*>& list, T* entry) {
        list.erase(std::remove(list.begin(), list.end(), entry), list.end());
    }

    // Damage and hit shapes (hero/GlobalCtrlCombat.cpp).
    static std::vector<PlayerUnit*> m_tmpListPlayerUnit;
    // One hit: at least 1 from the attack beyond defence, scaled by the element
    // resistance (10 or less is full strength, 100 or more a tenth), plus the poison part.
    static float CalculateDamage(float attackVal, float poisonDamage, float defenceVal, float resist,
                                 float poisonResist);
    // A cone of half-angle `fanAngle` degrees; the body's radius widens the reach only.
    static bool JudgeInFanRange(engine::Vector3 pos, float radius, engine::Vector3 fanPos,
                                engine::Vector3 fanForward, float fanAngle, float fanRadius);
    // A band of half-width `lineWidth` from `linePos` along `lineForward`; the reach is
    // checked in 3D, the band on the ground.
    static bool JudgeInLineRange(engine::Vector3 pos, float radius, engine::Vector3 linePos,
                                 engine::Vector3 lineForward, float lineLength, float lineWidth);
    // Ground-plane (x, z) distance from `pnt` to the segment.
    static float PointDisToLine(engine::Vector3 linEnd1, engine::Vector3 linEnd2, engine::Vector3 pnt);
    static float PointLength(float x1, float y1, float x2, float y2);
    // What monsters may target: summons, then the heroes, then the canyon target. The
    // shared scratch list, valid until the next call.
    static const std::vector<PlayerUnit*>& GetListPlayerUnit();
    // An element's hit or burst effect at a world position; nothing outside Physic..Dark.
    // The effect's name ("HitFire", "RainDark"), empty for an element outside the five.
    static std::string GetElementEffectName(BattleAttribute battleAttribute, bool rain);
    static void GenHitEffect(BattleAttribute battleAttribute, engine::Vector3 pos);
    static void GenRainEffect(BattleAttribute battleAttribute, engine::Vector3 pos);

    // The daily refresh and the minimap camera (world/GlobalCtrlDay.cpp).
    static engine::Weak<engine::Camera> m_cameraMiniMap;  // the whole-scene minimap camera
    static void RefreshOneDay();
    static void RefreshAllNPCPos();
    static void InitMiniMapCamera();
    static void RefreshMiniMapCamera(const std::string& sceneName);
    // The nearest navmesh point within `maxDis`, or `pos` when there is none.
    static engine::Vector3 GetNavMeshPoint(engine::Vector3 pos, float maxDis);

    // ---- Screen stack (GlobalCtrlUI.cpp) ----
    // The top of the stack; empty when its screen is gone (the start screen is not kept).
    static engine::Weak<engine::Object> m_curUI;
    static std::vector<engine::Weak<engine::CanvasGroup>> m_listCanvasGroupShow;
    static std::vector<engine::Weak<engine::CanvasGroup>> m_listCanvasGroupHide;
    // Creates a screen from its template path and pushes it. Null when the template is
    // missing; an object without a screen behaviour is made but not pushed.
    static engine::Object* InstantiateUI(const std::string& ui, bool hideParent);
    // Shows an existing screen and pushes it unless it is current. A screen already lower in
    // the stack becomes current by closing the screens above it (never re-parented).
    static void ShowUI(engine::Object* ui, bool hideParent);
    // Closes a screen; its parent becomes current. A screen below the top closes the screens
    // above it first. A screen that is not in the stack only hides itself.
    static void HideUI(engine::Object* ui);
    // Closes screens until a root screen (or nothing) is current.
    static void HideAllUI();
    static void AddToShowUI(engine::CanvasGroup* group);
    static void AddToHideUI(engine::CanvasGroup* group);
    static void UpdateAllCanvasGroup();
    // True while a screen is open, and once more right after the last one closed.
    static bool CheckOutOfUI();
    // The screen behaviour of m_curUI, or null.
    static UI_Base* GetCurUI();
    // Whether `ui` is m_curUI or lies below it in the stack.
    static bool IsInStack(const engine::Object* ui);
    // An Escape release for the one screen that handles it this frame: true once per
    // release, so a screen closing on it does not also let the screen below act on it.
    static bool TakeEscapeRelease();
    // A press of one of `keys` for the one screen that acts on it this frame, as above: a
    // dialogue closing on Enter does not also let the HUD beneath press interact with it.
    static bool TakeKeyPress(std::initializer_list<int> keys);
    // Clears the held-control flags of the hero's controls and the camera (every close).
    static void ReleaseHeldControls();

    // ---- Start-up objects (content/GlobalCtrlStartup.cpp) ----
    // Loads the place-type pictures (main thread; the start-up sequence calls it).
    static void InitAllResource();
    static GlobalUpdateCtrl* m_globalUpdate;  // null until the first start made it
    static engine::Weak<engine::Canvas> m_canvasHUD;
    static engine::Weak<engine::Canvas> m_canvasHUD2;

    // ---- Centre tips and the game log (player/GlobalCtrlTips.cpp) ----
    // Texts waiting to be shown, oldest first (the same queue as UI_TipsCenterRowUI's).
    static std::deque<std::string> m_listCenterTipsWaiting;
    // The first error tips ("错误...") asked for since start, for play scripts that expect none.
    static std::vector<std::string> m_listErrorTips;
    static void InitCenterTips();
    static void ShowCenterTips(const std::string& str, float duration, bool addToLog);
    static void UpdateCenterTips();
    static void AddToLog(const std::string& str);
    // Text from outside (a typed name, a mod's name) made safe to put into rich text: it
    // cannot open or close a colour span. Use it where such text is displayed, not where
    // it is stored.
    static std::string EscapeRichText(const std::string& str);
};
