// The content build: GlobalCtrl's members that read every table and build its
// dictionaries. It lives with the story because the story's tables are the highest it builds.
#include <exception>

#include "engine/core/App.h"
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
#include "game/content/GoodsItem.h"
#include "game/content/ModManager.h"
#include "game/content/Monster.h"
#include "game/content/NPC.h"
#include "game/content/NPCOption.h"
#include "game/content/Skill.h"
#include "game/content/Summon.h"
#include "game/core/GlobalCtrl.h"
#include "game/story/Conversation.h"
#include "game/story/DialogOption.h"
#include "game/story/GameEvent.h"
#include "game/story/GameMission.h"
#include "game/story/GamePlot.h"
#include "game/story/GameTitle.h"
#include "game/story/GameTrigger.h"
#include "game/world/GameCanyon.h"

// Holds the worker only between its start and the join; an empty pointer means there is nothing to
// wait for.
std::unique_ptr<std::thread> GlobalCtrl::m_threadInitJson;
// Tells that the build is over, not that it succeeded: it is also raised after a content error, so
// m_contentError has to be checked as well.
std::atomic<bool> GlobalCtrl::m_finishInitJson{false};
std::optional<ContentError> GlobalCtrl::m_contentError;
std::vector<ContentError> GlobalCtrl::m_contentWarnings;

namespace {
// A table build still running stops before the tables it fills are put back.
const bool kBuildStopped = (engine::Statics::OnReset([] {
                                GlobalCtrl::StopInitThread();
                                // Lowered only after the worker has been joined, because a build
                                // near its end could otherwise raise the flag again.
                                GlobalCtrl::m_finishInitJson.store(false);
                            }),
                            true);
// Last resort for programs that end without App::Shutdown (the tools, tests): a worker
// still joinable at exit would abort the program.
struct InitThreadJoiner {
    ~InitThreadJoiner() { GlobalCtrl::StopInitThread(); }
} g_initThreadJoiner;
}  // namespace

// ---------------------------------------------------------------------------------------
// Loading and building the tables

const std::vector<GlobalCtrl::TableSource>& GlobalCtrl::GetTableSources() {
    // Pairs each table's name with the static document it is parsed into. A table missing from
    // this list is never read, and its InitAll would work on whatever its document already holds.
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
    // Tables are replaced one at a time. When one fails, the earlier ones already hold new data
    // and the later ones keep their old contents.
    for (const TableSource& s : GetTableSources()) {
        std::optional<std::string> text = read(s.name);
        if (!text) throw ContentError(s.name, -1, "", "", "the table file is missing or unreadable");
        std::string error;
        engine::JsonDocument doc = engine::JsonDocument::Parse(*text, &error);
        if (!doc.IsValid()) throw ContentError(s.name, -1, "", "", "not valid JSON (" + error + ")");
        // The holder is overwritten only after the text was found, parsed and seen to be an array,
        // so a bad table never replaces its own previous document.
        if (!doc.Root().IsArray()) throw ContentError(s.name, -1, "", "", "the table is not an array of rows");
        *s.holder = std::move(doc);
    }
}

size_t GlobalCtrl::GetTableRowCount(const TableSource& source) {
    engine::JsonValue root = source.holder->Root();
    // A document that is not an array, such as one not loaded yet, counts as zero rows.
    return root.IsArray() ? root.Size() : 0;
}

namespace {
void RecordBuildError(const ContentError& e) {
    // The first error is kept, as later ones may only follow from it; each one is still logged.
    if (!GlobalCtrl::m_contentError) GlobalCtrl::m_contentError = e;
    ModManager::m_state = 3;
    engine::LogError(std::string("content build failed: ") + e.what());
}
}  // namespace

void GlobalCtrl::InitAllDictionary(bool isDeleteMod) {
    // Waits for an earlier build to finish without asking it to stop, since the documents it reads
    // are about to be replaced.
    JoinInitThread();
    m_contentError.reset();
    try {
        // Reading and parsing happen on the calling thread; only the building of dictionaries may
        // move to the worker.
        ReadTables([](const std::string& name) { return engine::Resources::LoadText("Json/" + name); });
    } catch (const ContentError& e) {
        RecordBuildError(e);
        // The flag is raised on failure too, so code waiting for it does not wait forever. No
        // build starts, and the dictionaries keep what they had.
        m_finishInitJson.store(true, std::memory_order_release);
        return;
    }
    if (isDeleteMod) {
        // Built on the calling thread, so the dictionaries are ready, or the error recorded, when
        // this returns.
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
    // These are plain objects written by the building thread. Another thread may read them only
    // after seeing m_finishInitJson true with an acquire load.
    m_contentError.reset();
    m_contentWarnings.clear();
    const char* step = "";
    try {
        for (const auto& [name, build] : steps) {
            // Tested before each step, so a stop request that arrives during one step prevents the
            // next. The exception goes to its own handler, which leaves the finish flag alone.
            if (g_stopContentBuild.load(std::memory_order_relaxed)) throw ContentBuildStopped{};
            // Noted before the call, so an exception that carries no table name is reported under
            // the step that threw it.
            step = name;
            build();
        }
        step = "content checks";
        // Run once all dictionaries are built, so a check can compare entries of different tables.
        // If a step fails, the checks are skipped.
        for (void (*check)() : ContentChecks()) check();
    } catch (const ContentBuildStopped&) {
        return;  // the program is quitting: nothing failed and nothing is finished
    } catch (const ContentError& e) {
        // Placed ahead of the general handlers so that the error keeps its own table and row
        // details instead of being rewrapped under the step name.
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
    // A function-local static exists from its first use, so static initialisers in other sources
    // can add checks whatever order they run in.
    static std::vector<void (*)()> checks;
    return checks;
}

void GlobalCtrl::StopInitThread() {
    // With no worker, the stop request is never raised and this does nothing, so repeated calls at
    // shutdown and at exit are harmless.
    if (!m_threadInitJson) return;
    g_stopContentBuild.store(true, std::memory_order_relaxed);
    JoinInitThread();
    // Lowered again after the join; left raised, it would end the next build before its first
    // step. Relaxed order is enough, because the join itself synchronises the two threads.
    g_stopContentBuild.store(false, std::memory_order_relaxed);
}

void GlobalCtrl::JoinInitThread() {
    // The member is emptied before the wait, so a nested or later call finds no worker to join a
    // second time.
    std::unique_ptr<std::thread> worker = std::move(m_threadInitJson);
    if (worker && worker->joinable()) {
        // A thread that joins itself gets an exception. Detaching instead lets the thread object
        // be destroyed, which would end the program if it were still joinable.
        if (worker->get_id() == std::this_thread::get_id())
            worker->detach();
        else
            worker->join();
    }
}
