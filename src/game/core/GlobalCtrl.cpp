#include "game/core/GlobalCtrl.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/App.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/resources/Resources.h"
#include "game/content/Drug.h"
#include "game/content/EnhanceMaterial.h"
#include "game/content/Equipment.h"
#include "game/content/GamePlace.h"
#include "game/content/GamePool.h"
#include "game/content/GameTips.h"
#include "game/content/GameValue.h"
#include "game/content/ModManager.h"
#include "game/content/Monster.h"
#include "game/content/NPC.h"
#include "game/content/NPCOption.h"
#include "game/content/Skill.h"
#include "game/content/GoodsItem.h"
#include "game/content/Summon.h"
#include "game/content/TextInfo.h"
#include "game/player/Player.h"
#include "game/story/Conversation.h"
#include "game/story/DialogOption.h"
#include "game/story/GameEvent.h"
#include "game/story/GameMission.h"
#include "game/story/GamePlot.h"
#include "game/story/GameTitle.h"
#include "game/story/GameTrigger.h"
#include "game/world/GameCanyon.h"

Language GlobalCtrl::m_language = Language::English;
bool GlobalCtrl::m_unlockVeryHard = false;
float GlobalCtrl::m_screenScale = 1;
Dic<Equipment> GlobalCtrl::m_dicEquipment;
Dic<Drug> GlobalCtrl::m_dicDrug;
Dic<EnhanceMaterial> GlobalCtrl::m_dicEnhanceMaterial;
Dic<SpecialItem> GlobalCtrl::m_dicSpecialItem;
Dic<Skill> GlobalCtrl::m_dicSkill;
Dic<Summon> GlobalCtrl::m_dicSummon;
Dic<Monster> GlobalCtrl::m_dicMonster;
Dic<NPC> GlobalCtrl::m_dicNPC;
Dic<NPCOption> GlobalCtrl::m_dicNPCOption;
Dic<GamePlace> GlobalCtrl::m_dicPlace;
Dic<GamePool> GlobalCtrl::m_dicPool;
Dic<GameMission> GlobalCtrl::m_dicMission;
Dic<GamePlot> GlobalCtrl::m_dicPlot;
Dic<Conversation> GlobalCtrl::m_dicConversation;
Dic<GameEvent> GlobalCtrl::m_dicEvent;
Dic<DialogOption> GlobalCtrl::m_dicDialogOption;
Dic<GameTrigger> GlobalCtrl::m_dicTrigger;
Dic<GameTitle> GlobalCtrl::m_dicTitle;
std::vector<std::shared_ptr<GameTips>> GlobalCtrl::m_listTips;
std::vector<std::shared_ptr<GameTitle>> GlobalCtrl::m_listTitle;
std::vector<std::shared_ptr<NPC>> GlobalCtrl::m_tmpListNPC;
std::vector<std::string> GlobalCtrl::m_tmpListStr;
std::vector<std::string> GlobalCtrl::m_tmpListStr2;
std::vector<int> GlobalCtrl::m_tmpListInt;
std::vector<std::string> GlobalCtrl::m_listNumStr;
std::vector<std::string> GlobalCtrl::m_listNumStrNegative;
bool GlobalCtrl::m_forceTimeGoing = false;
bool GlobalCtrl::m_isInUI = false;
bool GlobalCtrl::m_isOutOfUI = false;
int GlobalCtrl::m_eventUIEndMode = 0;
bool GlobalCtrl::m_curConditionResult = false;
std::string GlobalCtrl::m_sendGiftID;
int GlobalCtrl::m_costMoney = 0;
std::shared_ptr<GameTrigger> GlobalCtrl::m_curTrigger;
std::unique_ptr<std::thread> GlobalCtrl::m_threadInitJson;
std::atomic<bool> GlobalCtrl::m_finishInitJson{false};
std::optional<ContentError> GlobalCtrl::m_contentError;
std::vector<ContentError> GlobalCtrl::m_contentWarnings;

namespace {
// A table build still running stops before the tables it fills are put back.
const bool kBuildStopped = (engine::Statics::OnReset([] {
                                GlobalCtrl::StopInitThread();
                                GlobalCtrl::m_finishInitJson.store(false);
                            }),
                            true);
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(GlobalCtrl::m_language, GlobalCtrl::m_unlockVeryHard,
                                                 GlobalCtrl::m_screenScale, GlobalCtrl::m_dicEquipment,
                                                 GlobalCtrl::m_dicDrug, GlobalCtrl::m_dicEnhanceMaterial,
                                                 GlobalCtrl::m_dicSpecialItem, GlobalCtrl::m_dicSkill,
                                                 GlobalCtrl::m_dicSummon, GlobalCtrl::m_dicMonster,
                                                 GlobalCtrl::m_dicNPC, GlobalCtrl::m_dicNPCOption,
                                                 GlobalCtrl::m_dicPlace, GlobalCtrl::m_dicPool,
                                                 GlobalCtrl::m_dicMission, GlobalCtrl::m_dicPlot,
                                                 GlobalCtrl::m_dicConversation, GlobalCtrl::m_dicEvent,
                                                 GlobalCtrl::m_dicDialogOption, GlobalCtrl::m_dicTrigger,
                                                 GlobalCtrl::m_dicTitle, GlobalCtrl::m_listTips,
                                                 GlobalCtrl::m_listTitle, GlobalCtrl::m_tmpListNPC,
                                                 GlobalCtrl::m_tmpListStr, GlobalCtrl::m_tmpListStr2,
                                                 GlobalCtrl::m_tmpListInt, GlobalCtrl::m_listNumStr,
                                                 GlobalCtrl::m_listNumStrNegative, GlobalCtrl::m_forceTimeGoing,
                                                 GlobalCtrl::m_isInUI, GlobalCtrl::m_isOutOfUI,
                                                 GlobalCtrl::m_eventUIEndMode, GlobalCtrl::m_curConditionResult,
                                                 GlobalCtrl::m_sendGiftID, GlobalCtrl::m_costMoney,
                                                 GlobalCtrl::m_curTrigger, GlobalCtrl::m_contentError,
                                                 GlobalCtrl::m_contentWarnings);

// Last resort for programs that end without App::Shutdown (the tools, tests): a worker
// still joinable at exit would abort the program.
struct InitThreadJoiner {
    ~InitThreadJoiner() { GlobalCtrl::StopInitThread(); }
} g_initThreadJoiner;
}  // namespace

const std::string& TextInfo::GetStr() const {
    switch (GlobalCtrl::m_language) {
        case Language::English: return m_strEn;
        case Language::ChineseTc: return m_strTc;
        default: return m_str;
    }
}

// ---------------------------------------------------------------------------------------
// Loading and building the tables

const std::vector<GlobalCtrl::TableSource>& GlobalCtrl::GetTableSources() {
    static const std::vector<TableSource> sources{
        {"Equipment", &Equipment::m_jsonData},
        {"EquipmentEC", &Equipment::m_jsonDataEC},
        {"Drug", &Drug::m_jsonData},
        {"DrugSynthesis", &Drug::m_jsonDataSynthesis},
        {"EnhanceMaterial", &EnhanceMaterial::m_jsonData},
        {"GamePlace", &GamePlace::m_jsonData},
        {"NPC", &NPC::m_jsonData},
        {"NPCEC", &NPC::m_jsonDataEC},
        {"Monster", &Monster::m_jsonData},
        {"MonsterEC", &Monster::m_jsonDataEC},
        {"Summon", &Summon::m_jsonData},
        {"Skill", &Skill::m_jsonData},
        {"SpecialItem", &SpecialItem::m_jsonData},
        {"SpecialItemEC", &SpecialItem::m_jsonDataEC},
        {"Mission", &GameMission::m_jsonData},
        {"Plot", &GamePlot::m_jsonData},
        {"PlotEC", &GamePlot::m_jsonDataEC},
        {"ConversationInfo", &Conversation::m_jsonDataConversation},
        {"Conversation", &Conversation::m_jsonDataDialog},
        {"DialogEC", &Conversation::m_jsonDataEC},
        {"DialogOption", &DialogOption::m_jsonData},
        {"DialogOptionEC", &DialogOption::m_jsonDataEC},
        {"NPCOption", &NPCOption::m_jsonData},
        {"NPCOptionEC", &NPCOption::m_jsonDataEC},
        {"GameTrigger", &GameTrigger::m_jsonData},
        {"GameTriggerEC", &GameTrigger::m_jsonDataEC},
        {"GameTips", &GameTips::m_jsonData},
        {"GameTitle", &GameTitle::m_jsonData},
        {"GameCanyon", &GameCanyon::m_jsonData},
        {"GameValue", &GameValue::m_jsonData},
        {"Pool", &GamePool::m_jsonData},
        {"GameEvent", &GameEvent::m_jsonData},
        {"GameEventCC", &GameEvent::m_jsonDataCC},
    };
    return sources;
}

void GlobalCtrl::ReadTables(const std::function<std::optional<std::string>(const std::string& name)>& read) {
    for (const TableSource& s : GetTableSources()) {
        std::optional<std::string> text = read(s.name);
        if (!text) throw ContentError(s.name, -1, "", "", "the table file is missing or unreadable");
        std::string error;
        engine::JsonDocument doc = engine::JsonDocument::Parse(*text, &error);
        if (!doc.IsValid()) throw ContentError(s.name, -1, "", "", "not valid JSON (" + error + ")");
        if (!doc.Root().IsArray()) throw ContentError(s.name, -1, "", "", "the table is not an array of rows");
        *s.holder = std::move(doc);
    }
}

size_t GlobalCtrl::GetTableRowCount(const TableSource& source) {
    engine::JsonValue root = source.holder->Root();
    return root.IsArray() ? root.Size() : 0;
}

namespace {
void RecordBuildError(const ContentError& e) {
    if (!GlobalCtrl::m_contentError) GlobalCtrl::m_contentError = e;
    ModManager::m_state = 3;
    engine::LogError(std::string("content build failed: ") + e.what());
}
}  // namespace

void GlobalCtrl::InitAllDictionary(bool isDeleteMod) {
    JoinInitThread();
    m_contentError.reset();
    try {
        ReadTables([](const std::string& name) { return engine::Resources::LoadText("Json/" + name); });
    } catch (const ContentError& e) {
        RecordBuildError(e);
        m_finishInitJson.store(true, std::memory_order_release);
        return;
    }
    if (isDeleteMod) {
        InitAllDictionaryThread();
    } else {
        // Whatever way the program ends (Escape, the window closed, a cancelled login, the
        // frame limit), the worker stops before the tables and the log it uses go away.
        engine::App::AddHook(engine::FramePhase::Shutdown, &GlobalCtrl::StopInitThread);
        m_threadInitJson = std::make_unique<std::thread>(&GlobalCtrl::InitAllDictionaryThread);
    }
}

void GlobalCtrl::InitAllDictionaryThread() {
    // The steps in their fixed order: NPCs join their places, so places come first.
    static const std::pair<const char*, void (*)()> steps[] = {
        {"Equipment", &Equipment::InitAll},
        {"Drug", &Drug::InitAll},
        {"EnhanceMaterial", &EnhanceMaterial::InitAll},
        {"GamePlace", &GamePlace::InitAll},
        {"NPC", &NPC::InitAll},
        {"Monster", &Monster::InitAll},
        {"Summon", &Summon::InitAll},
        {"Skill", &Skill::InitAll},
        {"SpecialItem", &SpecialItem::InitAll},
        {"Mission", &GameMission::InitAll},
        {"Plot", &GamePlot::InitAll},
        {"Conversation", &Conversation::InitAll},
        {"DialogOption", &DialogOption::InitAll},
        {"NPCOption", &NPCOption::InitAll},
        {"GameTrigger", &GameTrigger::InitAll},
        {"GameTips", &GameTips::InitAll},
        {"GameTitle", &GameTitle::InitAll},
        {"GameCanyon", &GameCanyon::InitAll},
        {"GameValue", &GameValue::InitAll},
        {"Pool", &GamePool::InitAll},
        {"GameEvent", &GameEvent::InitAll},
        {"number texts", &GlobalCtrl::InitListNumStr},
    };
    m_contentError.reset();
    m_contentWarnings.clear();
    const char* step = "";
    try {
        for (const auto& [name, build] : steps) {
            if (g_stopContentBuild.load(std::memory_order_relaxed)) throw ContentBuildStopped{};
            step = name;
            build();
        }
        step = "content checks";
        for (void (*check)() : ContentChecks()) check();
    } catch (const ContentBuildStopped&) {
        return;  // the program is quitting: nothing failed and nothing is finished
    } catch (const ContentError& e) {
        RecordBuildError(e);
    } catch (const std::exception& e) {
        RecordBuildError(ContentError(step, -1, "", "", e.what()));
    } catch (...) {
        RecordBuildError(ContentError(step, -1, "", "", "unknown error"));
    }
    // Last write of the build: everything above is visible to whoever sees the flag.
    m_finishInitJson.store(true, std::memory_order_release);
}

std::vector<void (*)()>& GlobalCtrl::ContentChecks() {
    static std::vector<void (*)()> checks;
    return checks;
}

void GlobalCtrl::StopInitThread() {
    if (!m_threadInitJson) return;
    g_stopContentBuild.store(true, std::memory_order_relaxed);
    JoinInitThread();
    g_stopContentBuild.store(false, std::memory_order_relaxed);
}

void GlobalCtrl::JoinInitThread() {
    std::unique_ptr<std::thread> worker = std::move(m_threadInitJson);
    if (worker && worker->joinable()) {
        if (worker->get_id() == std::this_thread::get_id())
            worker->detach();
        else
            worker->join();
    }
}

// ---------------------------------------------------------------------------------------
// Text helpers

std::vector<std::string> GlobalCtrl::TranStringToList(const std::string& str, char splitChar) {
    std::vector<std::string> out;
    if (str.empty()) return out;
    size_t start = 0;
    while (true) {
        size_t end = str.find(splitChar, start);
        if (end == std::string::npos) {
            out.push_back(str.substr(start));
            break;
        }
        out.push_back(str.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

void GlobalCtrl::InitListNumStr() {
    m_listNumStr.clear();
    m_listNumStrNegative.clear();
    m_listNumStr.reserve(11000);
    m_listNumStrNegative.reserve(11000);
    for (int i = 0; i <= 10000; ++i) {
        m_listNumStr.push_back(std::to_string(i));
        m_listNumStrNegative.push_back(std::to_string(-i));
    }
}

std::string GlobalCtrl::GetNumStr(int num) {
    if (num >= 0 && num <= 10000 && (size_t)num < m_listNumStr.size()) return m_listNumStr[num];
    if (num < 0 && num >= -10000 && (size_t)-num < m_listNumStrNegative.size()) return m_listNumStrNegative[-num];
    return std::to_string(num);
}

std::string GlobalCtrl::GetFloatStr(float val) {
    if (val == 0) return "0";  // also folds -0
    if (std::isnan(val)) return "NaN";
    if (std::isinf(val)) return val > 0 ? "Infinity" : "-Infinity";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", (double)val);
    std::string s = buf;
    size_t e = s.find('e');
    if (e != std::string::npos) s[e] = 'E';
    return s;
}

std::string GlobalCtrl::GetFixed1Str(float val) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.1f", (double)val);
    std::string s = buf;
    if (s == "-0.0") s = "0.0";
    return s;
}

std::string GlobalCtrl::GetTruncStr(float val) {
    if (std::isnan(val)) return "0";
    double t = std::trunc((double)val);
    if (t >= (double)std::numeric_limits<int64_t>::max()) return std::to_string(std::numeric_limits<int64_t>::max());
    if (t <= (double)std::numeric_limits<int64_t>::min()) return std::to_string(std::numeric_limits<int64_t>::min());
    return std::to_string((int64_t)t);
}

// ---------------------------------------------------------------------------------------
// Weighted picks

std::string GlobalCtrl::GetRandomResult(const DicWeight& dicWeight, int multiple) {
    if (dicWeight.empty()) return "";
    m_tmpListStr.clear();
    m_tmpListInt.clear();
    for (const auto& [key, weight] : dicWeight) {
        m_tmpListStr.push_back(key);
        int64_t w = key.empty() ? (int64_t)weight : (int64_t)weight * multiple;
        w = std::clamp<int64_t>(w, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        m_tmpListInt.push_back((int)w);
    }
    return GetRandomResult(m_tmpListStr, m_tmpListInt);
}

std::string GlobalCtrl::GetRandomResult(const std::vector<std::string>& listStr, const std::vector<int>& listWeight) {
    size_t n = std::min(listStr.size(), listWeight.size());
    int64_t total = 0;
    for (size_t i = 0; i < n; ++i) total += listWeight[i];
    // A table of mod weights may sum past what a draw can hold.
    int drawWidth = (int)std::clamp<int64_t>(total, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    int64_t r = Player::GetRandomVal(0, drawWidth);
    int64_t sum = 0;
    for (size_t i = 0; i < n; ++i) {
        sum += listWeight[i];
        if (sum > r) return listStr[i];
    }
    ShowCenterTips("错误Error：没有随机结果，no random result", 2, false);
    return "";
}

// ---------------------------------------------------------------------------------------
// Item lookups

namespace {
template <typename T>
T* Find(const Dic<T>& dic, const std::string& id) {
    auto it = dic.find(id);
    return it == dic.end() ? nullptr : it->second.get();
}
}  // namespace

CommonItem* GlobalCtrl::GetCommonItem(const std::string& itemID) {
    if (auto* e = Find(m_dicEquipment, itemID)) return e;
    if (auto* d = Find(m_dicDrug, itemID)) return d;
    if (auto* m = Find(m_dicEnhanceMaterial, itemID)) return m;
    if (auto* s = Find(m_dicSpecialItem, itemID)) return s;
    if (auto* k = Find(m_dicSkill, itemID)) return k;
    return nullptr;
}

int GlobalCtrl::GetItemPrice(const std::string& itemID) {
    if (auto* e = Find(m_dicEquipment, itemID)) return e->m_price;
    if (auto* d = Find(m_dicDrug, itemID)) return d->m_price;
    if (auto* m = Find(m_dicEnhanceMaterial, itemID)) return m->m_price;
    if (auto* s = Find(m_dicSpecialItem, itemID)) return s->m_price;
    return 0;
}

ItemRare GlobalCtrl::GetItemRare(const std::string& itemID) {
    if (auto* e = Find(m_dicEquipment, itemID)) return e->m_rare;
    if (auto* d = Find(m_dicDrug, itemID)) return d->m_rare;
    if (auto* m = Find(m_dicEnhanceMaterial, itemID)) return m->m_rare;
    if (auto* s = Find(m_dicSpecialItem, itemID)) return s->m_rare;
    return ItemRare::D;
}

// ---------------------------------------------------------------------------------------
// Labels

std::string GlobalCtrl::Lang3(const char* zh, const char* tc, const char* en) {
    switch ((int)m_language) {
        case 0: return zh;
        case 1: return tc;
        case 2: return en;
        default: return "";
    }
}

std::string GlobalCtrl::GetGenderStr(NPCGender gender, bool forceChinese) {
    bool male = gender == NPCGender::Male;
    if (gender != NPCGender::Male && gender != NPCGender::Female) return "";
    if (forceChinese) return male ? "男" : "女";
    return male ? Lang3("男", "男", "Male") : Lang3("女", "女", "Female");
}

std::string GlobalCtrl::GetRaceStr(NPCRace race, bool forceChinese) {
    static const char* const names[5][3] = {
        {"人族", "人族", "Human"},       {"精灵族", "精靈族", "Elf"},          {"魔族", "魔族", "Demon"},
        {"神族", "神族", "Immortal"}, {"亚人族", "亞人族", "Demi Human"},
    };
    int i = (int)race;
    if (i < 0 || i > 4) return "";
    if (forceChinese) return names[i][0];
    return Lang3(names[i][0], names[i][1], names[i][2]);
}

std::string GlobalCtrl::GetRareStr(ItemRare rare) {
    switch (rare) {
        case ItemRare::D: return "★";
        case ItemRare::C: return "★★";
        case ItemRare::B: return "★★★";
        case ItemRare::A: return "★★★★";
        case ItemRare::S: return "★★★★★";
    }
    return "";
}

std::string GlobalCtrl::GetCareerLevelStr(CareerLevel level, bool includeSuffix) {
    static const char* const letters[] = {"E", "D", "C", "B", "A", "S"};
    int i = (int)level;
    if (i < 0 || i > 5) return "";
    std::string s = letters[i];
    if (includeSuffix) s += Lang3("级", "級", "-level");
    return s;
}

std::string GlobalCtrl::GetAttributeStr(BattleAttribute attribute) {
    switch (attribute) {
        case BattleAttribute::Physic: return Lang3("物理", "物理", "Physic");
        case BattleAttribute::Water: return Lang3("水系", "水系", "Water");
        case BattleAttribute::Fire: return Lang3("火系", "火系", "Fire");
        case BattleAttribute::Thunder: return Lang3("雷系", "雷系", "Thunder");
        case BattleAttribute::Dark: return Lang3("暗系", "暗系", "Dark");
    }
    return "";
}

std::string GlobalCtrl::GetPetName(BattleAttribute attribute) {
    switch (attribute) {
        case BattleAttribute::Physic: return Lang3("小龙", "", "");
        case BattleAttribute::Water: return Lang3("水龙", "", "");
        case BattleAttribute::Fire: return Lang3("火龙", "", "");
        case BattleAttribute::Thunder: return Lang3("雷龙", "", "");
        case BattleAttribute::Dark: return Lang3("暗龙", "", "");
    }
    return "";
}

std::string GlobalCtrl::GetEnchantStr(EquipMagic magic) {
    switch (magic) {
        case EquipMagic::Durability: return Lang3("不消耗耐久度", "不消耗耐久度", "Don't cost durability.");
        case EquipMagic::Enhance: return Lang3("强化次数上限 +8", "強化次數上限 +8", "Enhance limitation +8");
        case EquipMagic::WeaponCritical:
            return Lang3("每攻击6次至少暴击1次", "每攻擊6次至少暴擊1次", "Critical hit at least once per 6 attacks.");
        case EquipMagic::WeaponRot:
            return Lang3("攻击时无视对方30%防御力", "攻擊時無視對方30%防禦力",
                         "Ignore 30% defence of enemies while attacking.");
        case EquipMagic::ArmorEvade:
            return Lang3("每受击5次至少闪避1次", "每受擊5次至少閃避1次", "Dodge at least once per 5 hits.");
        case EquipMagic::ArmorThorns:
            return Lang3("受击时反弹给对方4倍防御力的直接伤害", "受擊時反彈給對方4倍防禦力的直接傷害",
                         "Cause (defence×4) direct damage to attacker when being attacked.");
        case EquipMagic::WeaponDamage: return Lang3("每次攻击直接扣除对方千分之一(上限)血量", "", "");
        case EquipMagic::ArmorFellow: return Lang3("自己和所有同伴的防御力提高15点", "", "");
        case EquipMagic::None: return "";
    }
    return "";
}

std::string GlobalCtrl::GetPetSpritePath(BattleAttribute attribute) {
    switch (attribute) {
        case BattleAttribute::Physic: return "Image/PetCG/DragonPhysic";
        case BattleAttribute::Water: return "Image/PetCG/DragonWater";
        case BattleAttribute::Fire: return "Image/PetCG/DragonFire";
        case BattleAttribute::Thunder: return "Image/PetCG/DragonThunder";
        case BattleAttribute::Dark: return "Image/PetCG/DragonDark";
    }
    return "";
}

// ---------------------------------------------------------------------------------------
// Pictures

std::string GlobalCtrl::GetModPicturePath(const std::string& iconID) {
    // The icon name comes from a mod's table: it must stay a plain name inside "Pic/".
    if (!engine::Resources::IsSafeName(iconID)) {
        engine::LogWarning("mod picture refused: icon name \"" + iconID + "\" is not a plain file name");
        return "";
    }
    std::string base = ModManager::m_modPath + "Pic/" + iconID;
    if (engine::FileExists(base + ".png")) return base + ".png";
    if (engine::FileExists(base + ".dat")) return base + ".dat";
    return "";
}

std::string GlobalCtrl::GetItemSpritePath(const std::string& folder, const std::string& iconID,
                                          const std::string& defaultPath) {
    if (iconID.empty()) return defaultPath;
    if (!engine::Resources::IsSafeName(iconID)) {
        engine::LogWarning("icon name \"" + iconID + "\" refused; the default picture is shown");
        return defaultPath;
    }
    if (engine::Resources::Resolve(folder + iconID, {".png"})) return folder + iconID;
    if (ModManager::m_state == 1) {
        std::string mod = GetModPicturePath(iconID);
        if (!mod.empty()) return mod;
    }
    return defaultPath;
}
