#include "game/core/TalkHooks.h"

#include "engine/core/Log.h"

std::function<void(const std::string&)> TalkHooks::m_showConversation;
std::function<void(const std::shared_ptr<NPC>&)> TalkHooks::m_openInteract;
std::function<void(const std::shared_ptr<NPC>&)> TalkHooks::m_openEscape;
std::function<MissionTagCtrl*(MissionTagCtrl*, engine::Vector3, const std::string&)> TalkHooks::m_placeMissionTag;

namespace {
void Missing(bool& logged, const char* screen) {
    if (logged) return;
    logged = true;
    engine::LogInfo(std::string(screen) + " is not in this build: nothing opens");
}
}  // namespace

void TalkHooks::ShowConversation(const std::string& convID) {
    static bool logged = false;
    if (m_showConversation) m_showConversation(convID);
    else Missing(logged, "UI_ConversationUI");
}

void TalkHooks::OpenInteract(const std::shared_ptr<NPC>& npc) {
    static bool logged = false;
    if (m_openInteract) m_openInteract(npc);
    else Missing(logged, "UI_InteractUI");
}

void TalkHooks::OpenEscape(const std::shared_ptr<NPC>& npc) {
    static bool logged = false;
    if (m_openEscape) m_openEscape(npc);
    else Missing(logged, "UI_EscapeUI");
}
