/*
 * Gives play scripts named probes into the story state and one way to act on it. The probes look
 * up triggers, plots and the event queue at the moment they are asked and answer in short fixed
 * words or numbers; "queueEvent" is the one that changes something. The "story" dumper puts the
 * same state and the fellows into one JSON object, built by hand from Quoted and List.
 */
#include "game/story/StoryProbes.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/resources/Json.h"
#include "engine/script/PlayScript.h"
#include "game/core/GlobalCtrl.h"
#include "game/player/Player.h"
#include "game/story/GameEvent.h"
#include "game/story/GameTrigger.h"

namespace {
std::string Quoted(const std::string& s) { return "\"" + engine::JsonEscape(s) + "\""; }

// The comma goes before each element but the first: a and b give ["a","b"], and an empty list
// gives [].
std::string List(const std::vector<std::string>& list) {
    std::string s = "[";
    for (size_t i = 0; i < list.size(); ++i) s += (i ? "," : "") + Quoted(list[i]);
    return s + "]";
}

std::string DumpStoryJson() {
    std::vector<std::string> queue;
    // A null entry is written as an empty id, so the dump keeps the queue's length and order.
    for (const auto& e : GameEvent::m_queueEvent) queue.push_back(e ? e->m_id : "");
    std::string s = "{\"queue\":" + List(queue);
    s += ",\"executing\":" + std::string(GameEvent::m_isExecuting ? "true" : "false");
    s += ",\"plotsRunning\":" + List(Player::m_listExecutingPlot);
    s += ",\"plotResults\":{";
    bool first = true;
    for (const auto& [id, result] : Player::m_dicPlotResult) {
        s += (first ? "" : ",") + Quoted(id) + ":" + std::to_string(result);
        first = false;
    }
    s += "},\"triggersFired\":{";
    // Reset for the second object; otherwise its first entry would start with a comma and break
    // the JSON.
    first = true;
    for (const auto& [id, trigger] : GlobalCtrl::m_dicTrigger) {
        // Triggers that have not fired are left out, which keeps the dump short; the "triggerNum"
        // probe still answers "0" for them.
        if (!trigger || trigger->m_triggerNum == 0) continue;
        s += (first ? "" : ",") + Quoted(id) + ":" + std::to_string(trigger->m_triggerNum);
        first = false;
    }
    s += "},\"spentOnce\":" + List(Player::m_listTriggerOnce);
    s += ",\"spentDay\":" + List(Player::m_listTriggerDayOnce);
    s += ",\"spentVisit\":" + List(Player::m_listTriggerPlaceOnce);
    s += ",\"fellows\":" + List(Player::m_listFellow) + "}";
    return s;
}
}  // namespace

void RegisterStoryProbes() {
    using engine::PlayScript;
    PlayScript::RegisterArgProbe("triggerNum", [](const std::string& id) {
        auto it = GlobalCtrl::m_dicTrigger.find(id);
        // "none" means the id has no trigger, while "0" means the trigger exists and has not
        // fired.
        return it == GlobalCtrl::m_dicTrigger.end() || !it->second ? std::string("none")
                                                                    : std::to_string(it->second->m_triggerNum);
    });
    // A plot's state as its conditions read it: "running", "succeeded", "failed" or "not started".
    PlayScript::RegisterArgProbe("plot", [](const std::string& id) {
        const auto& running = Player::m_listExecutingPlot;
        // Tested before the stored result, so a plot that runs again reads "running" even if an
        // earlier run left a result.
        if (std::find(running.begin(), running.end(), id) != running.end()) return std::string("running");
        auto it = Player::m_dicPlotResult.find(id);
        if (it == Player::m_dicPlotResult.end()) return std::string("not started");
        // A stored 1 is success and any other stored value reads as failure.
        return std::string(it->second == 1 ? "succeeded" : "failed");
    });
    PlayScript::RegisterProbe("eventQueue", [] {
        // Two waiting events read "2", or "2+running" while one is being executed.
        return std::to_string(GameEvent::m_queueEvent.size()) + (GameEvent::m_isExecuting ? "+running" : "");
    });
    // Queues a story event of the tables by id, as an NPC option or a trigger would.
    PlayScript::RegisterArgProbe("queueEvent", [](const std::string& id) {
        auto it = GlobalCtrl::m_dicEvent.find(id);
        // An unknown id is answered with "refused" and leaves the queue as it was, so a script can
        // test the answer.
        if (it == GlobalCtrl::m_dicEvent.end() || !it->second) return std::string("refused");
        GameEvent::AddToQueue(it->second);
        return std::string("queued");
    });
    PlayScript::RegisterDumper("story", [] { return DumpStoryJson(); });
}
