#pragma once
// What the HUD can pick as an interaction target: NPC bodies and interactables.
class NPC;
namespace engine {
class Outline;
}

class CommonInteract {
public:
    virtual ~CommonInteract() = default;
    // The NPC behind the target, or null for an object that is not an NPC.
    virtual NPC* GetNPC() = 0;
    // The icon of the HUD's interact button: 0 an NPC, 1-5 the interactable kinds.
    virtual int GetSpriteIndex() = 0;
    virtual void ExecuteInteract() = 0;
    // The outline the world update lights while the target is picked.
    virtual engine::Outline* GetHighlighter() = 0;
};
