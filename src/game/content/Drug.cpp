/*
 * Builds the potion definitions and the synthesis recipes from two JSON tables and answers queries
 * on them. InitAll fills GlobalCtrl::m_dicDrug and then calls InitSynthesis for the recipe map;
 * each map is cleared first, so a reload starts afresh. GetSynthesisResult finds a recipe, draws
 * from its weighted results and checks the draw against the loaded potions, so both maps must be
 * filled before it is called. The remaining methods turn one definition's fields into its price,
 * picture path and text.
 */
#include "game/content/Drug.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "game/content/RowRules.h"
#include "game/content/TableRow.h"
#include "game/core/GlobalCtrl.h"

engine::OrderedMap<std::string, std::vector<std::string>> Drug::m_dicDrugSynthesis;
// Scratch lists for GetSynthesisResult, shared by all calls, so only one call may run at a time.
// Entry i of m_tmpListInt is the weight of entry i here.
std::vector<std::string> Drug::m_tmpListStr;
std::vector<int> Drug::m_tmpListInt;
engine::JsonDocument Drug::m_jsonData;
engine::JsonDocument Drug::m_jsonDataSynthesis;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(Drug::m_dicDrugSynthesis, Drug::m_tmpListStr, Drug::m_tmpListInt,
                                                 Drug::m_jsonData, Drug::m_jsonDataSynthesis);
}  // namespace

void Drug::InitAll() {
    GlobalCtrl::m_dicDrug.clear();
    ForEachRow(m_jsonData, "Drug", [](const TableRow& r) {
        auto d = std::make_shared<Drug>();
        d->m_id = r.Str("id");
        d->m_name = r.Info("name");
        d->m_description = r.Info("description");
        d->m_iconID = r.Str("icon");
        d->m_sortType = r.Int("sortType");
        d->m_rare = RowEnumOrWarn<ItemRare>(r, "rare", 0, 4);
        d->m_price = r.Int("price");
        d->m_type = RowEnumOrWarn<DrugType>(r, "type", 0, 1);  // using it does nothing
        d->m_canSynthesis = r.Bool("canSynthesis");
        d->m_duration = r.Float("duration");
        d->m_hpRecovery = r.Float("hpRecovery");
        d->m_mpRecovery = r.Float("mpRecovery");
        d->m_hpRecoveryPercent = r.Float("hpRecoveryPercent");
        d->m_mpRecoveryPercent = r.Float("mpRecoveryPercent");
        d->m_attackVal = r.Float("attackVal");
        d->m_defenceVal = r.Float("defenceVal");
        d->m_exp = r.Int("exp");
        d->m_expLevelLimit = r.Int("expLevelLimit");
        d->m_hpLimit = r.Float("hpLimit");
        d->m_hpLimitLimit = r.Float("hpLimitLimit");
        d->m_mpLimit = r.Float("mpLimit");
        d->m_mpLimitLimit = r.Float("mpLimitLimit");
        d->m_attackValForever = r.Float("attackValForever");
        d->m_attackValForeverLimit = r.Float("attackValForeverLimit");
        d->m_defenceValForever = r.Float("defenceValForever");
        d->m_defenceValForeverLimit = r.Float("defenceValForeverLimit");
        // Columns count from 1 and the arrays from 0: "master1" fills m_master[0] and
        // "immuneLimit5" fills m_immuneLimit[4].
        for (int i = 0; i < 5; ++i) {
            std::string n = std::to_string(i + 1);
            d->m_master[i] = r.Float("master" + n);
            d->m_masterLimit[i] = r.Float("masterLimit" + n);
            d->m_immune[i] = r.Float("immune" + n);
            d->m_immuneLimit[i] = r.Float("immuneLimit" + n);
        }
        d->m_poisonResist = r.Float("poisonResist");
        d->m_poisonResistLimit = r.Float("poisonResistLimit");
        // A timed recovery spreads over the duration: a zero duration would divide by zero.
        bool recovers = d->m_hpRecovery > 1 || d->m_hpRecoveryPercent > 0.01f || d->m_mpRecovery > 1 ||
                        d->m_mpRecoveryPercent > 0.01f;
        // The negated test catches a NaN duration as well as zero and negative ones. A Temp potion
        // with hpRecovery 50 and duration 0 fails here; one that carries only attackVal passes
        // with any duration.
        if (d->m_type == DrugType::Temp && recovers && !(d->m_duration > 0))
            r.Fail("duration", "a timed recovery potion needs a duration above 0");
        // emplace does not overwrite, so the first row with an id keeps its place in the
        // dictionary.
        if (!GlobalCtrl::m_dicDrug.emplace(d->m_id, d).second) r.Fail("id", "duplicate id");
    });
    InitSynthesis();
}

void Drug::InitSynthesis() {
    m_dicDrugSynthesis.clear();
    ForEachRow(m_jsonDataSynthesis, "DrugSynthesis", [](const TableRow& r) {
        // The ids are joined in row order, so rows for A + B and B + A make two keys, "AB" and
        // "BA", and do not count as duplicates of each other.
        std::string key = r.Str("drugID1") + r.Str("drugID2");
        // "P1/3;P2/1" is stored as the entries "P1/3" and "P2/1"; the weights stay text until a
        // draw needs them.
        std::vector<std::string> results = GlobalCtrl::TranStringToList(r.Str("result"), ';');
        if (!m_dicDrugSynthesis.emplace(key, std::move(results)).second)
            r.Fail("drugID2", "duplicate potion pair \"" + r.Str("drugID1") + "\" + \"" + r.Str("drugID2") + "\"");
    });
}

std::string Drug::GetSynthesisResult(const std::string& drugID1, const std::string& drugID2) {
    auto it = m_dicDrugSynthesis.find(drugID1 + drugID2);
    // The order given is tried first, so a recipe written for that order wins; the swap lets a
    // single row serve both orders.
    if (it == m_dicDrugSynthesis.end()) it = m_dicDrugSynthesis.find(drugID2 + drugID1);
    if (it == m_dicDrugSynthesis.end()) return drugID1;
    // The lists still hold the previous draw, which would otherwise mix into this one.
    m_tmpListStr.clear();
    m_tmpListInt.clear();
    for (const std::string& entry : it->second) {
        // For "P1/30" the slash is at index 2: the text after it gives the weight 30 and the text
        // before it the id "P1".
        size_t slash = entry.find('/');
        int weight = 0;
        if (slash == std::string::npos || !engine::cell::ParseInt(std::string_view(entry).substr(slash + 1), weight)) {
            // Read only now, so a broken entry is skipped here rather than at load.
            engine::LogWarning("DrugSynthesis: result entry \"" + entry + "\" of \"" + drugID1 + "\" + \"" + drugID2 +
                               "\" is not a potion id, '/' and a weight");
            continue;
        }
        m_tmpListStr.push_back(entry.substr(0, slash));
        m_tmpListInt.push_back(weight);
    }
    // When every entry was skipped there is nothing to draw from, so the first potion comes back
    // as if there were no recipe.
    if (m_tmpListStr.empty()) return drugID1;
    std::string result = GlobalCtrl::GetRandomResult(m_tmpListStr, m_tmpListInt);
    // Recipe rows are not checked against the potion table at load, so an id that names no potion
    // is caught here.
    return GlobalCtrl::m_dicDrug.contains(result) ? result : drugID1;
}

// A price of 15 at a factor of 0.5 is 7.5 and comes out as 7.
int Drug::GetPrice(float factor) const { return (int)std::trunc(m_price * factor); }

std::string Drug::GetSpritePath() const {
    return GlobalCtrl::GetItemSpritePath("Image/DrugIcon/", m_iconID, "Image/Default/Potion");
}

std::string Drug::GetRareStr() const { return GlobalCtrl::GetRareStr(m_rare); }

std::string Drug::GetDescription() const {
    std::string s;
    if (m_canSynthesis) s = GlobalCtrl::m_language == Language::English ? "[Synthesis Material]\n" : "[合成材料]\n";
    return s + m_description.GetStr();
}
