#pragma once
// The talking screens (the dialogue, the retreat line, the NPC menu) sit at the top of the
// game. The places, the player model, the story engine and the fellows below them open
// them through these calls, which the screens set as the game library loads. A call with
// no screen behind it (a test built without the screens) logs once and does nothing.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Math.h"

class NPC;
class MissionTagCtrl;

struct TalkHooks {
    // UI_ConversationUI::ShowOne: plays one conversation by id.
    // Each hook lives in a function so a screen may set it from its own static
    // initialiser, whatever order the files start in.
    static std::function<void(const std::string& convID)>& ConversationHook();
    // UI_InteractUI::OpenUI: the NPC's interaction menu.
    static std::function<void(const std::shared_ptr<NPC>& npc)>& InteractHook();
    // UI_EscapeUI::OpenUI: a fellow's retreat line.
    static std::function<void(const std::shared_ptr<NPC>& npc)>& EscapeHook();

    // The HUD's marker over the NPC `npcID`: while it offers a mission or has one to hand
    // in, `current` (or a new marker) placed at `pos`; else `current` put away. Returns the
    // marker now held, null for none. An empty id puts the marker away.
    static std::function<MissionTagCtrl*(MissionTagCtrl* current, engine::Vector3 pos, const std::string& npcID)>&
    MissionTagHook();

    static void ShowConversation(const std::string& convID);
    static void OpenInteract(const std::shared_ptr<NPC>& npc);
    static void OpenEscape(const std::shared_ptr<NPC>& npc);
};
