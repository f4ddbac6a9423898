#pragma once
// Non-player characters from the table "NPC" and their interaction reactions from "NPCEC".
// An NPC definition also carries the character's state in the current game (whether and
// where it shows up today, favour, counters, today's purchases, the weapon it was given),
// cleared for a new game, refreshed daily and saved with the career.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/OrderedMap.h"
#include "engine/resources/Json.h"
#include "game/content/NPCInfo.h"
#include "game/content/TextInfo.h"
#include "game/core/Enums.h"
#include "game/content/EventCondition.h"

class EquipmentObject;
namespace engine {
class BinaryWriter;
class BinaryReader;
}  // namespace engine

class NPC {
public:
    // Definition.
    std::string m_id;
    TextInfo m_name;
    TextInfo m_description;
    TextInfo m_careerStr;  // career label, built from the career and its level
    std::string m_iconID;  // portrait and body; a fellow's template name
    NPCInfo m_info;
    BattleAttribute m_battleAttribute = BattleAttribute::Physic;
    NPCRace m_race = NPCRace::Human;
    NPCCareer m_career = NPCCareer::None;
    CareerLevel m_careerLevel = CareerLevel::E;
    NPCGender m_gender = NPCGender::Male;
    float m_growthFactor = 0;  // growth per elapsed 30-day period
    float m_growthLimit = 0;
    std::string m_placeID;                 // home place; empty = none
    std::vector<std::string> m_listPosID;  // scene points it may stand at, one drawn per day
    int32_t m_showPossibility = 100;       // chance in percent to show up on a day
    std::vector<std::string> m_listOptionID;
    std::vector<EventCondition> m_listInteractEC;

    // Runtime state, saved in this order with the career.
    int32_t m_showPossibilityRuntime = 100;
    bool m_isShow = true;
    std::string m_posID;
    int32_t m_favor = 0;     // 0..100
    int32_t m_disfavor = 0;  // 0..100
    int32_t m_talkNum = 0;             // today
    int32_t m_sendGiftNum = 0;         // today
    int32_t m_specialInteractNum = 0;  // today
    int32_t m_askForSkillNum = 0;      // today
    int32_t m_askForSkillTotalNum = 0;
    int32_t m_interactNum = 0;
    engine::OrderedMap<std::string, int32_t> m_dicSelNum;  // items of its shop bought today
    EquipmentObject* m_weapon = nullptr;                 // pooled piece the hero gave it

    static std::vector<std::string> m_listCommonOptionID;  // options every NPC offers, table order
    static engine::JsonDocument m_jsonData;
    static engine::JsonDocument m_jsonDataEC;

    // Rebuilds GlobalCtrl::m_dicNPC, adds each NPC to its place's list (the places must be
    // built), then attaches the "NPCEC" rows.
    static void InitAll();

    // Runs the interaction EC list (story/ContentRunners.cpp); true when a row fired, in
    // which case the interaction menu stays closed.
    bool ExecuteInteractEC() const;

    void InitCareerStr();
    // Every runtime field back to its new-game value.
    void ClearRuntimeData();
    // The daily counters and today's purchases; favour and the totals stay.
    void ClearOneDayData();
    // The NPC record of the career file (NPCSave.cpp): the runtime fields in order, today's
    // purchases, then the weapon when one is held. Reading throws on a damaged record.
    void WriteToBinary(engine::BinaryWriter& writer) const;
    void ReadFromBinary(engine::BinaryReader& reader, int versionNo);

    int32_t GetRelationship() const { return m_favor - m_disfavor; }
    // Favour change with the diminishing gain above 40 and 80 favour (unless direct) and
    // the doubling on the friendship festival; returns the change before clamping.
    int32_t AddFavorOn(int val, bool isDirect, bool isFriendshipDay);
    // AddFavorOn with the hero's calendar.
    int32_t AddFavor(int val, bool isDirect);
    int32_t AddDisfavor(int val, bool isDirect);
    // The object pronoun: "他"/"她", "him"/"her".
    std::string GetTA() const;
    // The plain career name in the current language, or Simplified Chinese when forced.
    std::string GetCareerStr(bool forceChinese) const;
    // The HP limit and attack grown with the 30-day periods of `day` and scaled by the
    // difficulty's NPC factor; small bases are returned unchanged. The attack adds the
    // held weapon's attack (`weaponAttack`, 0 without one).
    double GetHPLimitFor(int day, float npcFactor) const;
    float GetAttackValFor(int day, float npcFactor, float weaponAttack) const;
    // The same for the hero's day and difficulty, with the held weapon's worn attack.
    double GetHPLimit() const;
    float GetAttackVal() const;
    // Takes a weapon of its own career and element unless the one it holds hits harder;
    // the held one is recycled. The caller takes the accepted piece out of the bag.
    bool CheckAcceptWeapon(EquipmentObject* weapon);
    // "Image/NPCCG/" + icon; empty for an unsafe name.
    std::string GetSpritePath() const;

private:
    float GetGrowth(int day) const;
};
