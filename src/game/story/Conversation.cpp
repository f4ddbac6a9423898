#include "game/story/Conversation.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/core/Statics.h"

#include "game/core/GlobalCtrl.h"
#include "game/player/Player.h"
#include "game/story/DialogOption.h"
#include "game/story/GameCondition.h"

engine::JsonDocument Conversation::m_jsonDataConversation;
engine::JsonDocument Conversation::m_jsonDataDialog;
engine::JsonDocument Conversation::m_jsonDataEC;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(Conversation::m_jsonDataConversation, Conversation::m_jsonDataDialog,
                                                 Conversation::m_jsonDataEC);
}  // namespace

void Conversation::InitAll() {
    auto& dic = GlobalCtrl::m_dicConversation;
    dic.clear();
    ForEachRow(m_jsonDataConversation, "ConversationInfo", [&](const TableRow& r) {
        auto conv = std::make_shared<Conversation>();
        conv->m_id = r.Str("id");
        if (!dic.emplace(conv->m_id, conv).second) r.Fail("id", "duplicate id");
    });
    ForEachRow(m_jsonDataDialog, "Conversation", [&](const TableRow& r) {
        std::string convID = r.Str("id");
        auto it = dic.find(convID);
        if (it == dic.end()) r.Fail("id", "no conversation \"" + convID + "\" in ConversationInfo");
        OneDialog line;
        line.m_speakerType = r.Int("speakerType");
        line.m_npcID = r.Str("npcID");
        line.m_dialog = r.Info("dialog");
        line.m_else = r.Bool("else");
        line.m_conditionLevel = r.Int("conditionLevel");
        // A level outside the arrays never plays; say so here, where the cell is known.
        if (line.m_conditionLevel < 0 || line.m_conditionLevel >= kMaxConditionLevel)
            r.Warn("conditionLevel", "must be 0.." + std::to_string(kMaxConditionLevel - 1) + "; the line never plays");
        line.m_listCondition = r.List("condition");
        line.m_listOption = r.List("option");
        it.value()->m_listDialog.push_back(std::move(line));
    });
    ForEachRow(m_jsonDataEC, "DialogEC", [&](const TableRow& r) {
        std::string convID = r.Str("convID");
        auto it = dic.find(convID);
        if (it == dic.end()) r.Fail("convID", "no conversation \"" + convID + "\"");
        int index = r.Int("index");
        auto& lines = it.value()->m_listDialog;
        if (index < 0 || index >= (int)lines.size())
            r.Fail("index", "line " + std::to_string(index) + " is outside conversation \"" + convID + "\" (" +
                                std::to_string(lines.size()) + " lines)");
        lines[index].m_listEC.push_back(EventCondition::FromRow(r));
    });
}

void Conversation::ClearConditionResult() {
    m_levelConditionComplete.fill(false);
    m_levelConditionResult.fill(false);
}

bool Conversation::JumpDialog(int index) {
    if (index < 0 || index >= (int)m_listDialog.size()) return true;
    return !m_listDialog[index].MeetCondition(*this);
}

bool OneDialog::MeetCondition(Conversation& conversation) const {
    const int k = m_conditionLevel;
    if (k < 0 || k >= Conversation::kMaxConditionLevel) return false;
    auto& result = conversation.m_levelConditionResult;
    auto& complete = conversation.m_levelConditionComplete;
    if (m_else) {
        // The branch before this one was taken: skip this one and everything under it.
        if (result[k]) {
            result[k] = false;
            return false;
        }
        if (complete[k]) return false;
    }
    for (int j = 0; j < k; ++j)
        if (!result[j]) return false;
    // A broken condition in a table counts as false here: the dialogue goes on.
    bool r = GameCondition::MeetConditionSafe(m_listCondition, "Conversation " + conversation.m_id);
    result[k] = r;
    complete[k] = r;
    if (!m_else)
        for (int j = k + 1; j < Conversation::kMaxConditionLevel; ++j) result[j] = complete[j] = false;
    return r;
}

std::string OneDialog::GetFinalDialog() const {
    std::string text = m_dialog.GetStr();
    static const std::string kKey = "PLAYERNAME";
    // The name is the player's own text: it must not open or close a colour span.
    const std::string name = GlobalCtrl::EscapeRichText(Player::m_playerName);
    for (size_t at = text.find(kKey); at != std::string::npos; at = text.find(kKey, at + name.size()))
        text.replace(at, kKey.size(), name);
    return text;
}

void OneDialog::GetListOption(std::vector<std::shared_ptr<DialogOption>>& listOption) const {
    listOption.clear();
    for (const std::string& id : m_listOption) {
        auto it = GlobalCtrl::m_dicDialogOption.find(id);
        if (it == GlobalCtrl::m_dicDialogOption.end() || !it->second) continue;
        const auto& option = it->second;
        if (GameCondition::MeetConditionSafe(option->m_listCondition, "DialogOption " + id)) listOption.push_back(option);
    }
}

std::string Conversation::ChooseConversation(std::vector<ConversationCondition>& listCC, int type) {
    // Each entry that holds stands weight times in the draw; the draw walks the weights
    // instead of building that list, so a large weight costs no memory.
    std::vector<ConversationCondition*> held;
    int64_t total = 0;
    for (ConversationCondition& cc : listCC) {
        bool holds = GameCondition::MeetCondition(cc.m_listCondition);
        GlobalCtrl::m_curConditionResult = holds;
        if (!holds || cc.m_weight <= 0) continue;
        held.push_back(&cc);
        total = std::min<int64_t>(total + cc.m_weight, INT_MAX);
    }
    if (held.empty()) {
        GlobalCtrl::ShowCenterTips("无法跳转任何对话", 2, false);
        return "";
    }
    // The queue's values reach 1 inclusive, which would name the place past the last.
    int64_t r = std::clamp<int64_t>(Player::GetRandomVal((int)total), 0, total - 1);
    ConversationCondition* chosen = held.back();
    for (ConversationCondition* cc : held) {
        if (r < cc->m_weight) {
            chosen = cc;
            break;
        }
        r -= cc->m_weight;
    }
    if (type == 1) chosen->m_weight = 1;
    return chosen->m_conversationID;
}

void Conversation::CheckOptionIDs() {
    if (!m_jsonDataDialog.Root().IsArray()) return;  // no lines read (the conversation walk failed on it)
    ForEachRow(m_jsonDataDialog, "Conversation", [](const TableRow& r) {
        for (const std::string& id : r.List("option"))
            if (!GlobalCtrl::m_dicDialogOption.count(id))
                r.Warn("option", "no dialogue option \"" + id + "\"; it is never offered");
    });
}
