/*
 * Stores one replaceable callback per talking screen and forwards each open request to it. Every
 * accessor returns a reference to its own static, so assigning through it installs the screen for
 * later callers.
 */
#include "game/core/TalkHooks.h"

#include "engine/core/Log.h"

std::function<void(const std::string&)>& TalkHooks::ConversationHook() {
    static std::function<void(const std::string&)> hook;
    return hook;
}
std::function<void(const std::shared_ptr<NPC>&)>& TalkHooks::InteractHook() {
    static std::function<void(const std::shared_ptr<NPC>&)> hook;
    return hook;
}
std::function<void(const std::shared_ptr<NPC>&)>& TalkHooks::EscapeHook() {
    static std::function<void(const std::shared_ptr<NPC>&)> hook;
    return hook;
}
// There is no forwarding call for this hook here, so a caller must test it first: calling an empty
// std::function throws std::bad_function_call.
std::function<MissionTagCtrl*(MissionTagCtrl*, engine::Vector3, const std::string&)>& TalkHooks::MissionTagHook() {
    static std::function<MissionTagCtrl*(MissionTagCtrl*, engine::Vector3, const std::string&)> hook;
    return hook;
}

namespace {
// The flag belongs to the calling function, so each absent screen gets its own single log line.
void Missing(bool& logged, const char* screen) {
    if (logged) return;
    logged = true;
    engine::LogInfo(std::string(screen) + " is not in this build: nothing opens");
}
}  // namespace

void TalkHooks::ShowConversation(const std::string& convID) {
    static bool logged = false;
    if (ConversationHook()) ConversationHook()(convID);
    else Missing(logged, "UI_ConversationUI");
}

void TalkHooks::OpenInteract(const std::shared_ptr<NPC>& npc) {
    static bool logged = false;
    if (InteractHook()) InteractHook()(npc);
    else Missing(logged, "UI_InteractUI");
}

void TalkHooks::OpenEscape(const std::shared_ptr<NPC>& npc) {
    static bool logged = false;
    if (EscapeHook()) EscapeHook()(npc);
    else Missing(logged, "UI_EscapeUI");
}
