/*
 * Decides whether condition texts from the content tables hold. A list holds when all its items
 * do, an item when one of its '|' alternatives does, and an alternative is split at '/' into
 * fields whose first number picks the check to run. The value checks look a named key up in a
 * table of getters, read the live game state and compare it with the operand. Malformed text
 * throws StoryError, while an unknown name or id shows a tip and lets play go on;
 * MeetConditionSafe turns the throw into false.
 */
#include "game/story/GameCondition.h"

#include <array>
#include <cmath>
#include <climits>
#include <functional>
#include <optional>
#include <type_traits>
#include <string>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/resources/Json.h"
#include "game/content/Equipment.h"
#include "game/content/GamePlace.h"
#include "game/content/Monster.h"
#include "game/content/NPC.h"
#include "game/content/Skill.h"
#include "game/content/GoodsItem.h"
#include "game/core/GameHooks.h"
#include "game/core/GlobalCtrl.h"
#include "game/player/BagItem.h"
#include "game/player/EquipmentObject.h"
#include "game/player/Player.h"
#include "game/content/EventCondition.h"
#include "game/story/GamePlot.h"
#include "game/story/GameTrigger.h"
#include "game/story/StoryError.h"

namespace {

// The highest field index read below is 5, so eight leaves room; a check that reads further must
// keep within this.
constexpr size_t kMaxFields = 8;

// The fields of one alternative; fields past kMaxFields are never read by any kind.
struct Split {
    // Views into the condition text, not copies: the text must outlive the Split, and the Split
    // must outlive what fields() returns.
    std::array<std::string_view, kMaxFields> f;
    size_t n = 0;
    GameCondition::Fields fields() const { return {f.data(), n}; }
};

// Cuts at each '/', so "0/玩家等级/>/10" gives four fields. Empty fields are kept: "a//b" gives three,
// and an empty text gives one empty field, so field 0 exists whatever the input.
Split SplitFields(std::string_view s) {
    Split out;
    size_t start = 0;
    while (out.n < kMaxFields) {
        size_t at = s.find('/', start);
        if (at == std::string_view::npos) {
            out.f[out.n++] = s.substr(start);
            break;
        }
        out.f[out.n++] = s.substr(start, at - start);
        start = at + 1;
    }
    return out;
}

// Puts the fields back together for an error message; fields dropped by SplitFields do not show up
// in it.
std::string Joined(GameCondition::Fields strs) {
    std::string s;
    for (size_t i = 0; i < strs.size(); ++i) {
        if (i) s += '/';
        s += strs[i];
    }
    return s;
}

// Must run before a field is read by index, since the reads themselves do not check the count. It
// guards the number of fields, not their content: an empty field counts.
void Need(GameCondition::Fields strs, size_t n) {
    if (strs.size() < n) throw StoryError("条件<" + Joined(strs) + ">缺少字段");
}

// Relies on the caller having checked that field i exists. Text that is no integer throws instead
// of passing as 0, so a typing error in a table cannot quietly change a comparison.
int ToInt(GameCondition::Fields strs, size_t i) {
    int v = 0;
    if (!engine::cell::ParseInt(strs[i], v))
        throw StoryError("条件<" + Joined(strs) + ">的<" + std::string(strs[i]) + ">不是整数");
    return v;
}

// The tips are for unknown names and ids. They do not stop the check, so each caller still has to
// return a result after showing one.
void Tip(const std::string& text) { GlobalCtrl::ShowCenterTips(text, 2, false); }
void TipKey(std::string_view key) { Tip("错误：条件字符串<" + std::string(key) + ">不存在"); }
void TipMode(std::string_view mode) { Tip("错误error：条件字符串<" + std::string(mode) + ">不存在"); }
void TipNPC() { Tip("错误Error：NPCID不存在, not exist"); }

// is_transparent here, together with std::equal_to<> in KeyMap, lets find take a string_view
// directly; without both, a lookup would need a std::string built from the field.
struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
template <typename V>
using KeyMap = std::unordered_map<std::string, V, Hash, std::equal_to<>>;

// The pointer leads into the map itself. That holds because the key tables are static and stay
// unchanged once built.
template <typename V>
const V* Find(const KeyMap<V>& map, std::string_view key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

int Trunc(double v) { return GameCondition::TruncToInt(v); }

// ---- kind 0 ----
const KeyMap<std::function<int()>>& PlayerValueKeys() {
    // Built on the first call and kept. The table stores getters, not values, so each check reads
    // the state of that moment.
    static const KeyMap<std::function<int()>> keys = [] {
        KeyMap<std::function<int()>> k;
        const char* const attributes[5] = {"物理", "水系", "火系", "雷系", "暗系"};
        // Makes four keys for each attribute, twenty in all. The index is also the number passed
        // to GetImmune and GetMaster, so reordering the names would make keys read another
        // attribute: i = 2 ties "玩家总火系抗性" to GetImmune(2, true). It is captured by value because
        // the getters outlive the loop.
        for (int i = 0; i < 5; ++i) {
            std::string a = attributes[i];
            k["玩家总" + a + "抗性"] = [i] { return Trunc(Player::GetImmune(i, true)); };
            k["玩家自身" + a + "抗性"] = [i] { return Trunc(Player::GetImmune(i, false)); };
            k["玩家总" + a + "适性"] = [i] { return Trunc(Player::GetMaster(i, true)); };
            k["玩家自身" + a + "适性"] = [i] { return Trunc(Player::GetMaster(i, false)); };
        }
        // In these pairs the 总 key passes true and the 自身 key false; where there is no such getter
        // call, the 自身 key reads the field in Player::m_info.
        k["玩家总毒抗性"] = [] { return Trunc(Player::GetPoisonResist(true)); };
        k["玩家自身毒抗性"] = [] { return Trunc(Player::GetPoisonResist(false)); };
        k["玩家总意志"] = [] { return Trunc(Player::GetWill(true)); };
        k["玩家自身意志"] = [] { return Trunc(Player::GetWill(false)); };
        k["玩家总敏捷"] = [] { return Trunc(Player::GetAgility(true)); };
        k["玩家自身敏捷"] = [] { return Trunc(Player::GetAgility(false)); };
        k["玩家总智力"] = [] { return Trunc(Player::GetIntellect(true)); };
        k["玩家自身智力"] = [] { return Trunc(Player::GetIntellect(false)); };
        k["玩家总生命上限"] = [] { return Trunc(Player::GetHPLimit(true)); };
        k["玩家自身生命上限"] = [] { return Trunc(Player::m_info.m_hpLimit); };
        k["玩家总魔力上限"] = [] { return Trunc(Player::GetMPLimit(true)); };
        k["玩家自身魔力上限"] = [] { return Trunc(Player::m_info.m_mpLimit); };
        k["玩家总攻击力"] = [] {
            // The call needs a variable in this place; what it holds afterwards is dropped, as the
            // condition wants just the number.
            bool critical = false;
            return Trunc(Player::GetAttackVal(true, critical, true, true, true));
        };
        k["玩家自身攻击力"] = [] { return Trunc(Player::m_info.m_attackVal); };
        k["玩家总防御力"] = [] { return Trunc(Player::GetDefenceVal(true, true, true)); };
        k["玩家自身防御力"] = [] { return Trunc(Player::m_info.m_defenceVal); };
        k["玩家等级"] = [] { return (int)Player::m_info.m_level; };
        k["玩家职业等级"] = [] { return (int)Player::m_careerLevel; };
        k["玩家体力"] = [] { return Player::GetStrength(); };
        k["玩家金币"] = [] { return Player::GetMoney(); };
        k["玩家魔石数量"] = [] { return Player::GetMagicStone(); };
        k["玩家剩余命数"] = [] { return Player::GetLife(); };
        k["玩家冒险评分"] = [] { return Player::m_adventureScore; };
        k["已过天数"] = [] { return Player::m_day; };
        k["当前年份"] = [] { return Player::GetCurrentYear(); };
        k["当前月份"] = [] { return Player::GetCurrentMonth(); };
        k["当前日"] = [] { return Player::GetCurrentDay(); };
        k["当天随机数A(0-9)"] = [] { return Player::m_dayRandomA; };
        k["当天随机数B(0-99)"] = [] { return Player::m_dayRandomB; };
        // Reads the roll last made by EventCondition::ExecuteRandom without making a new one. Rows
        // that do not ask for a refresh therefore test the same number, so one roll can be split
        // into ranges across several rows.
        k["EC随机数(0-99)"] = [] { return EventCondition::m_eventRandomVal; };
        k["当前Trigger的已触发次数"] = [] {
            // Outside a trigger the count reads as 0, so a condition on it can still be compared.
            return GlobalCtrl::m_curTrigger ? GlobalCtrl::m_curTrigger->m_triggerNum : 0;
        };
        k["神之试炼通关次数"] = [] { return Player::m_godTrailNum; };
        k["大峡谷防守胜利次数"] = [] { return Player::m_canyonDefenceNum; };
        k["当前购买物品的总价格"] = [] { return GlobalCtrl::m_costMoney; };
        k["当前赠送礼物价格"] = [] { return GlobalCtrl::GetItemPrice(GlobalCtrl::m_sendGiftID); };
        // The rarity value counts from 0 and the stars from 1: a value of 2 reads as 3 stars.
        k["当前赠送礼物☆数"] = [] { return (int)GlobalCtrl::GetItemRare(GlobalCtrl::m_sendGiftID) + 1; };
        return k;
    }();
    return keys;
}

// ---- kind 1 ----
// Empty optional: the alternative is false (its tip was shown).
using TextValue = std::function<std::optional<std::string>()>;

// Uses the same two constants for every yes / no key, so the operand in a table must be spelt
// exactly like them.
std::string YesNo(bool b) { return std::string(b ? GameCondition::kYes : GameCondition::kNo); }

// True at the first free slot. A bag with no slots at all has no free one and gives false.
template <typename Slot>
bool HasEmptySlot(const Player::Bag<Slot>& bag) {
    for (const auto& slot : bag) {
        // Bags of ids mark a free slot with an empty string, the others with a null-like slot. The
        // choice is made at compile time because a std::string cannot be tested with '!'.
        if constexpr (std::is_same_v<Slot, std::string>) {
            if (slot.empty()) return true;
        } else if (!slot) {
            return true;
        }
    }
    return false;
}

// No range check: the callers below pass the fixed slots 0 for the weapon and 1 for the armour.
// Null means nothing is worn there, which YesNo turns into no.
const EquipmentObject* Worn(int slot) { return Player::m_wearingEquip[slot]; }

// Tries the dictionaries in turn and the first that has the id decides. An id found in none gives
// an empty text, which equals none of the kind names, so a "!=" test against a kind holds.
std::string GiftKind(const std::string& id) {
    if (auto it = GlobalCtrl::m_dicEquipment.find(id); it != GlobalCtrl::m_dicEquipment.end()) {
        static const char* const names[4] = {"武器", "护甲", "鞋", "饰品"};
        int t = (int)it->second->m_type;
        // A type outside the name table gives an empty text instead of reading past the array.
        return t >= 0 && t < 4 ? names[t] : "";
    }
    if (GlobalCtrl::m_dicDrug.count(id)) return "药水";
    if (GlobalCtrl::m_dicEnhanceMaterial.count(id)) return "强化材料";
    if (auto it = GlobalCtrl::m_dicSpecialItem.find(id); it != GlobalCtrl::m_dicSpecialItem.end()) {
        static const char* const names[7] = {"", "鱼饵", "鱼", "种子", "肥料", "杀虫剂", "美食"};
        int t = (int)it->second->m_type;
        // Type 0 and types past the table have no gift kind and give an empty text.
        return t >= 1 && t <= 6 ? names[t] : "";
    }
    return "";
}

// Null for an unknown id, an empty one included unless the dictionary has such a key; every caller
// has to test the result.
std::shared_ptr<NPC> FindNPC(const std::string& id) {
    auto it = GlobalCtrl::m_dicNPC.find(id);
    return it == GlobalCtrl::m_dicNPC.end() ? nullptr : it->second;
}

const KeyMap<TextValue>& PlayerOptionKeys() {
    // Like the number table, built once with getters that read the state when asked. An empty
    // optional makes the alternative false whatever its operator, unlike an empty text, which is
    // still compared.
    static const KeyMap<TextValue> keys = [] {
        KeyMap<TextValue> k;
        k["UI关闭结果"] = []() -> std::optional<std::string> {
            // Only mode 1 counts as confirmed; every other value reads as cancelled.
            return GlobalCtrl::m_eventUIEndMode == 1 ? "确定" : "取消";
        };
        k["作弊"] = []() -> std::optional<std::string> { return YesNo(Player::m_isCheat); };
        k["玩家装备了武器"] = []() -> std::optional<std::string> { return YesNo(Worn(0)); };
        k["玩家装备了护甲"] = []() -> std::optional<std::string> { return YesNo(Worn(1)); };
        // Tests the slot before looking at the piece, so bare hands answer no and the null is not
        // followed.
        k["玩家装备了附魔武器"] = []() -> std::optional<std::string> {
            return YesNo(Worn(0) && Worn(0)->m_magic != EquipMagic::None);
        };
        k["玩家装备了附魔护甲"] = []() -> std::optional<std::string> {
            return YesNo(Worn(1) && Worn(1)->m_magic != EquipMagic::None);
        };
        k["玩家装备了属性武器"] = []() -> std::optional<std::string> {
            return YesNo(Worn(0) && Worn(0)->m_battleAttribute != BattleAttribute::Physic);
        };
        k["武器背包有空间"] = []() -> std::optional<std::string> { return YesNo(HasEmptySlot(Player::m_bagWeapon)); };
        k["护甲背包有空间"] = []() -> std::optional<std::string> { return YesNo(HasEmptySlot(Player::m_bagArmor)); };
        k["鞋背包有空间"] = []() -> std::optional<std::string> { return YesNo(HasEmptySlot(Player::m_bagShoes)); };
        k["饰品背包有空间"] = []() -> std::optional<std::string> { return YesNo(HasEmptySlot(Player::m_bagRings)); };
        k["特殊物品背包有空间"] = []() -> std::optional<std::string> {
            return YesNo(HasEmptySlot(Player::m_bagSpecialItem));
        };
        k["材料背包有空间"] = []() -> std::optional<std::string> {
            return YesNo(HasEmptySlot(Player::m_bagEnhanceMaterial));
        };
        k["药水背包有空间"] = []() -> std::optional<std::string> { return YesNo(HasEmptySlot(Player::m_bagDrug)); };
        k["玩家未拜师"] = []() -> std::optional<std::string> { return YesNo(Player::m_masterID.empty()); };
        k["玩家未结婚"] = []() -> std::optional<std::string> { return YesNo(Player::m_coupleID.empty()); };
        k["游戏已通关"] = []() -> std::optional<std::string> { return YesNo(Player::m_gameState == 1); };
        k["大峡谷防守胜利"] = []() -> std::optional<std::string> { return YesNo(Player::m_canyonState == 1); };
        k["当前队伍已满员"] = []() -> std::optional<std::string> { return YesNo(Player::m_listFellow.size() >= 3); };
        k["当前NPC超出组队等级上限"] = []() -> std::optional<std::string> {
            // Without a current NPC there is nothing to weigh: the NPC tip, and false.
            auto npc = FindNPC(Player::m_curNPC);
            if (!npc) {
                TipNPC();
                return std::nullopt;
            }
            // Summed in 64 bits so that adding int levels cannot overflow. An NPC of level 30 with
            // fellows of 20 and 25 makes 75; a limit of 75 still admits the NPC, as the test is
            // strictly greater. Fellow ids without an NPC add nothing.
            long long levels = npc->m_info.m_level;
            for (const std::string& id : Player::m_listFellow)
                if (auto fellow = FindNPC(id)) levels += fellow->m_info.m_level;
            return YesNo(levels > Player::GetFellowLevelLimit());
        };
        k["游戏难度"] = []() -> std::optional<std::string> {
            return Player::GetDifficultyStr(Player::m_difficulty, true, false);
        };
        k["玩家职业"] = []() -> std::optional<std::string> { return Player::GetCareerStr(Player::m_career, true); };
        k["玩家性别"] = []() -> std::optional<std::string> {
            return std::string(Player::m_gender == NPCGender::Male ? "男" : "女");
        };
        k["当前季节"] = []() -> std::optional<std::string> { return Player::GetCurrentSeason(true); };
        k["当前节日"] = []() -> std::optional<std::string> { return Player::GetCurrentFestival(); };
        k["当前赠送礼物类型"] = []() -> std::optional<std::string> { return GiftKind(GlobalCtrl::m_sendGiftID); };
        return k;
    }();
    return keys;
}

// ---- kinds 2 and 3 ----
const KeyMap<int (*)(const NPC&)>& NPCValueKeys() {
    // Plain function pointers are enough here, since the getters capture nothing and get the NPC
    // as an argument. ChosenNPC has already ruled out null before one is called.
    static const KeyMap<int (*)(const NPC&)> keys = {
        {"NPC等级", [](const NPC& n) { return (int)n.m_info.m_level; }},
        {"NPC职业等级", [](const NPC& n) { return (int)n.m_careerLevel; }},
        {"NPC好感度", [](const NPC& n) { return (int)n.m_favor; }},
        {"NPC反感度", [](const NPC& n) { return (int)n.m_disfavor; }},
        {"NPC关系值", [](const NPC& n) { return (int)n.GetRelationship(); }},
        {"NPC今日闲谈次数", [](const NPC& n) { return (int)n.m_talkNum; }},
        {"NPC今日送礼次数", [](const NPC& n) { return (int)n.m_sendGiftNum; }},
        {"NPC今日特殊交互次数", [](const NPC& n) { return (int)n.m_specialInteractNum; }},
        {"NPC今日请求技能次数", [](const NPC& n) { return (int)n.m_askForSkillNum; }},
        {"NPC累计请求技能次数", [](const NPC& n) { return (int)n.m_askForSkillTotalNum; }},
        {"NPC累计已交互次数", [](const NPC& n) { return (int)n.m_interactNum; }},
    };
    return keys;
}

// Linear search that works for lists whose elements compare with a string_view; an empty list
// gives false.
template <typename List>
bool InList(const List& list, std::string_view id) {
    for (const auto& s : list)
        if (s == id) return true;
    return false;
}

const KeyMap<std::string (*)(const NPC&)>& NPCOptionKeys() {
    static const KeyMap<std::string (*)(const NPC&)> keys = {
        {"NPC种族", [](const NPC& n) { return GlobalCtrl::GetRaceStr(n.m_race, true); }},
        {"NPC职业", [](const NPC& n) { return n.GetCareerStr(true); }},
        {"NPC性别", [](const NPC& n) { return std::string(n.m_gender == NPCGender::Male ? "男" : "女"); }},
        {"NPC关系",
         [](const NPC& n) {
             // The order decides for an NPC who is both: the spouse test comes first, so the key
             // reads "配偶" and a test for "师父" fails.
             if (n.m_id == Player::m_coupleID) return std::string("配偶");
             if (n.m_id == Player::m_masterID) return std::string("师父");
             return std::string("无");
         }},
        {"NPC在队伍中", [](const NPC& n) { return YesNo(InList(Player::m_listFellow, n.m_id)); }},
        {"NPC今天有出现", [](const NPC& n) { return YesNo(n.m_isShow); }},
    };
    return keys;
}

// The NPC a kind 2 or 3 alternative names: who "0" is the current NPC, anything else the
// id in the field after it. Null (with the tip) when there is no such NPC.
std::shared_ptr<NPC> ChosenNPC(GameCondition::Fields strs) {
    // Field 4 says who is meant, so five fields are needed to read it and a sixth only when an id
    // follows. "2/NPC好感度/>/50/0" asks the current NPC; with "1/ID" in place of the last "0" it
    // asks the NPC with that id.
    Need(strs, 5);
    std::string id;
    if (strs[4] == "0") {
        id = Player::m_curNPC;
    } else {
        Need(strs, 6);
        id = std::string(strs[5]);
    }
    auto npc = FindNPC(id);
    if (!npc) TipNPC();
    return npc;
}

// A skill may be in the bag or among the worn ones, so both lists are searched.
bool OwnsSkill(std::string_view id) {
    return InList(Player::m_bagSkill, id) || InList(Player::m_wearingSkill, id);
}

}  // namespace

// Drops the fraction towards zero, 2.9 to 2 and -2.9 to -2, and holds larger values at the int
// limits, because converting an out-of-range double to int is undefined. NaN goes first: it fails
// both limit tests and would otherwise reach the conversion.
int GameCondition::TruncToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= (double)INT_MAX) return INT_MAX;
    if (v <= (double)INT_MIN) return INT_MIN;
    return (int)std::trunc(v);
}

// An operator that matches none of these gives false without a tip, so a misspelt one makes the
// condition fail silently.
bool GameCondition::JudgeTwoValue(int a, std::string_view op, int b) {
    if (op == "=") return a == b;
    if (op == "!=") return a != b;
    if (op == "<") return a < b;
    if (op == ">") return a > b;
    if (op == kGreaterEqual) return a >= b;
    if (op == kLessEqual) return a <= b;
    return false;
}

// Texts have no order here: only equality and its opposite are known, and "<" or ">" gives false
// even for texts that look like numbers.
bool GameCondition::JudgeTwoValue(std::string_view a, std::string_view op, std::string_view b) {
    if (op == "=") return a == b;
    if (op == "!=") return a != b;
    return false;
}

// An empty list holds, which is how an entry without conditions is allowed. The first false item
// ends the walk, so later items are not read and show no tips and throw no errors.
bool GameCondition::MeetCondition(const std::vector<std::string>& listCondition) {
    for (const std::string& item : listCondition)
        if (!MeetItem(item)) return false;
    return true;
}

// Tries the alternatives from left to right and stops at the first that holds. A broken
// alternative throws at once, so those after it are not tried. Together with the list above, the
// items "A|B" and "C" mean (A or B) and C.
bool GameCondition::MeetItem(std::string_view item) {
    size_t start = 0;
    for (;;) {
        size_t at = item.find('|', start);
        // After the last '|' the rest of the item is taken; when nothing follows it, the
        // alternative is empty and goes through the empty-condition rule.
        std::string_view alt = item.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
        if (MeetCondition(alt)) return true;
        if (at == std::string_view::npos) return false;
        start = at + 1;
    }
}

bool GameCondition::MeetCondition(std::string_view condition) {
    // An empty condition shows a tip but counts as met, so a blank cell entry does not block what
    // it guards. This differs from an empty list, which holds without a tip.
    if (condition.empty()) {
        Tip("错误：空条件");
        return true;
    }
    // The Split has to stay a named local: strs points into its array and is used until the check
    // returns.
    Split s = SplitFields(condition);
    Fields strs = s.fields();
    // A first field that is no integer throws; a number without a case is simply false.
    switch (ToInt(strs, 0)) {
        case 0: return MeetPlayerValue(strs);
        case 1: return MeetPlayerOption(strs);
        case 2: return MeetNPCValue(strs);
        case 3: return MeetNPCOption(strs);
        case 4: return MeetPlayerSkill(strs);
        case 5: return MeetPlayerItem(strs);
        case 6: return MeetPlotState(strs);
        case 8: return MeetMonsterValue(strs);
        case 9: return MeetPlaceState(strs);
        default: return false;  // 7 and unlisted kinds: false, no tip
    }
}

// Field 1 is the key, 2 the operator, 3 the number. At level 12, "0/玩家等级/>/10" reads 12 and 12 >
// 10 holds.
bool GameCondition::MeetPlayerValue(Fields strs) {
    Need(strs, 4);
    // Parsed before the key is looked up, so a bad number is reported even when the key is unknown
    // as well.
    int operand = ToInt(strs, 3);
    int value = 0;
    if (const auto* read = Find(PlayerValueKeys(), strs[1])) value = (*read)();
    else TipKey(strs[1]);
    return JudgeTwoValue(value, strs[2], operand);
}

bool GameCondition::MeetPlayerOption(Fields strs) {
    Need(strs, 4);
    std::string value;
    if (const auto* read = Find(PlayerOptionKeys(), strs[1])) {
        std::optional<std::string> v = (*read)();
        // The getter had nothing to weigh and has shown its own tip; returning here keeps a "!="
        // from holding against an empty text.
        if (!v) return false;
        value = std::move(*v);
    } else {
        TipKey(strs[1]);
    }
    // Both sides are compared as text, letter for letter, so the operand has to match the getter's
    // wording.
    return JudgeTwoValue(std::string_view(value), strs[2], strs[3]);
}

// Same layout as the player's values with the NPC choice from field 4 on. The fields are checked
// here first because the operand is read before ChosenNPC makes its own check.
bool GameCondition::MeetNPCValue(Fields strs) {
    Need(strs, 5);
    int operand = ToInt(strs, 3);
    auto npc = ChosenNPC(strs);
    // Without an NPC the condition is false for every operator, "!=" included.
    if (!npc) return false;
    int value = 0;
    if (const auto* read = Find(NPCValueKeys(), strs[1])) value = (*read)(*npc);
    else TipKey(strs[1]);
    return JudgeTwoValue(value, strs[2], operand);
}

// Works like MeetNPCValue but leaves field 3 as text, so it may hold any word.
bool GameCondition::MeetNPCOption(Fields strs) {
    Need(strs, 5);
    auto npc = ChosenNPC(strs);
    if (!npc) return false;
    std::string value;
    if (const auto* read = Find(NPCOptionKeys(), strs[1])) value = (*read)(*npc);
    else TipKey(strs[1]);
    return JudgeTwoValue(std::string_view(value), strs[2], strs[3]);
}

// Field 1 is the mode and field 2 the skill id, which must be in the skill dictionary. There is no
// operator: the mode alone fixes the test.
bool GameCondition::MeetPlayerSkill(Fields strs) {
    Need(strs, 3);
    std::string id(strs[2]);
    if (!GlobalCtrl::m_dicSkill.count(id)) {
        Tip("错误error：条件技能ID<" + id + ">不存在");
        return false;
    }
    // -1 marks a skill the player does not have, so mode 0 covers both not owned and level 0,
    // while modes 1 and 2 need it owned.
    int level = OwnsSkill(id) ? Player::GetSkillLevel(id) : -1;
    std::string_view mode = strs[1];
    if (mode == "0") return level <= 0;
    if (mode == "1") return level >= 1 && level <= 9;
    if (mode == "2") return level == 10;
    // Looks just at whether the skill has a training cooldown entry; the level and owning it play
    // no part.
    if (mode == "3") return !Player::m_dicSkillTrainCD.count(id);
    TipMode(mode);
    return false;
}

bool GameCondition::MeetPlayerItem(Fields strs) {
    Need(strs, 4);
    // Parsed for every mode, so mode 2, which does not use the number, still needs an integer in
    // field 3.
    int n = ToInt(strs, 3);
    std::string_view id = strs[2];
    std::string_view mode = strs[1];
    if (mode == "0") {
        // Counts worn pieces, not distinct items: two of the same ring satisfy a count of 2. Free
        // slots are null and passed over, and a count of 0 holds with nothing worn.
        int worn = 0;
        for (const EquipmentObject* eo : Player::m_wearingEquip)
            if (eo && eo->m_equip && eo->m_equip->m_id == id) ++worn;
        return worn >= n;
    }
    if (mode == "1") return Player::GetItemNum(std::string(id)) >= n;
    if (mode == "2") return id == GlobalCtrl::m_sendGiftID;
    TipMode(mode);
    return false;
}

// Field 1 is the mode and field 2 the plot id. Modes 0 and 1 ask whether the plot can start or is
// running; modes 2 and 3 compare its stored result with 0 and 1.
bool GameCondition::MeetPlotState(Fields strs) {
    Need(strs, 3);
    std::string id(strs[2]);
    auto it = GlobalCtrl::m_dicPlot.find(id);
    if (it == GlobalCtrl::m_dicPlot.end()) {
        Tip("错误error：剧情ID<" + id + ">不存在, not exist");
        return false;
    }
    std::string_view mode = strs[1];
    if (mode == "0") return it->second->CanActive();
    if (mode == "1") return InList(Player::m_listExecutingPlot, id);
    // A plot without a stored result fails modes 2 and 3 alike, so "not 0" must not be read as 1.
    auto result = Player::m_dicPlotResult.find(id);
    if (mode == "2") return result != Player::m_dicPlotResult.end() && result->second == 0;
    if (mode == "3") return result != Player::m_dicPlotResult.end() && result->second == 1;
    TipMode(mode);
    return false;
}

// The monster id stands in field 4, after the operand, with no who field as in the NPC kinds.
bool GameCondition::MeetMonsterValue(Fields strs) {
    Need(strs, 5);
    int operand = ToInt(strs, 3);
    std::string id(strs[4]);
    if (!GlobalCtrl::m_dicMonster.count(id)) {
        Tip("错误Error：MonsterID<" + id + ">不存在, not exist");
        return false;
    }
    int value = 0;
    std::string_view key = strs[1];
    if (key == "野怪被击败次数") {
        auto it = Player::m_dicKillNum.find(id);
        // A monster not yet killed has no entry and counts as 0. Using find instead of [] keeps
        // the check from adding entries to the player's data.
        value = it == Player::m_dicKillNum.end() ? 0 : it->second;
    } else if (key == "野怪在当前场景中的数量") {
        // The kill count comes from the player's data, but the number present now has to be asked
        // through the hook.
        value = GameHooks::Ask(GameHooks::Get().monstersInScene, 0, id);
    } else {
        TipKey(key);
    }
    return JudgeTwoValue(value, strs[2], operand);
}

bool GameCondition::MeetPlaceState(Fields strs) {
    Need(strs, 3);
    std::string id(strs[2]);
    auto it = GlobalCtrl::m_dicPlace.find(id);
    if (it == GlobalCtrl::m_dicPlace.end()) {
        Tip("错误error：地点ID<" + id + ">不存在, not exist");
        return false;
    }
    std::string_view mode = strs[1];
    // IsLock runs the place's own condition list through MeetConditionSafe, so this check enters
    // the condition code again. A broken condition in that list is logged there and the place
    // reads as locked; it does not throw out of this check.
    if (mode == "0") return it->second->IsLock();
    if (mode == "1") return !it->second->IsLock();
    if (mode == "2") return !InList(Player::m_listVisitedPlace, id);
    if (mode == "3") return InList(Player::m_listVisitedPlace, id);
    TipMode(mode);
    return false;
}

// For callers that must go on when a table is wrong: the error is logged after the owner named in
// where, and the condition counts as false. Only StoryError is caught; other exceptions pass
// through. EventCondition::ExecuteList uses the throwing form instead, so its own caller decides
// what a broken row does.
bool GameCondition::MeetConditionSafe(const std::vector<std::string>& listCondition, std::string_view where) {
    try {
        return MeetCondition(listCondition);
    } catch (const StoryError& e) {
        engine::LogError(std::string(where) + ": " + e.what());
        return false;
    }
}
