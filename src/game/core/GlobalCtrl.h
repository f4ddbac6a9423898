#pragma once
// The global controller: content dictionaries, the content build, lookups and labels,
// number texts, language and the shared state every subsystem reads. Content
// dictionaries keep table order.
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <tsl/ordered_map.h>

#include "game/content/TableRow.h"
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
class CommonEffect;
class SummonCtrl;

template <typename T>
using Dic = tsl::ordered_map<std::string, std::shared_ptr<T>>;
// Result text -> weight; the empty text stands for "no result".
using DicWeight = tsl::ordered_map<std::string, int>;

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
    static int m_eventUIEndMode;
    static bool m_curConditionResult;
    static std::string m_sendGiftID;
    static int m_costMoney;
    static std::shared_ptr<GameTrigger> m_curTrigger;

    // The content build. The worker's handle lives here until the main thread joins it.
    static std::unique_ptr<std::thread> m_threadInitJson;
    static std::atomic<bool> m_finishInitJson;  // release by the builder, acquire by readers
    // The first error of the last content load or build, for the start screen and checker.
    static std::optional<ContentError> m_contentError;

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
    // Row count of each table holder, in load order (the checker prints them).
    static size_t GetTableRowCount(const TableSource& source);

    // The parts of `str` between `splitChar`s, empty parts kept; empty for "".
    static std::vector<std::string> TranStringToList(const std::string& str, char splitChar);
    static void InitListNumStr();
    static std::string GetNumStr(int num);
    // Number texts: the shortest general form of a 32-bit float (up to 7 significant
    // digits, no trailing zeros: "1.5", "100"); one decimal ("0.0"); truncated integer.
    static std::string GetFloatStr(float val);
    static std::string GetFixed1Str(float val);
    static std::string GetTruncStr(float val);

    // Weighted picks; both draw from the player's first random queue.
    static std::string GetRandomResult(const DicWeight& dicWeight, int multiple);
    static std::string GetRandomResult(const std::vector<std::string>& listStr, const std::vector<int>& listWeight);

    // Item lookups across the item tables (equipment, potions, materials, special items,
    // then skills for GetCommonItem only).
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

    // Live objects of the current place (GlobalCtrlLists.cpp).
    static std::vector<NPCCtrl*> m_listNPCCtrl;
    static std::vector<InteractCtrl*> m_listInteractCtrl;
    static std::vector<CommonMonsterCtrl*> m_listMonsterCtrl;
    static std::vector<BoxCtrl*> m_listBoxCtrl;
    static std::vector<CommonEffect*> m_listCommonEffect;
    static std::vector<SummonCtrl*> m_listSummonCtrl;

    // Centre tips: drawn by the tips canvas; until it exists they wait in this queue.
    static std::vector<std::string> m_listCenterTipsWaiting;
    static void ShowCenterTips(const std::string& str, float duration, bool addToLog);
};
