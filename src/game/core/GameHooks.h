#pragma once
// How a lower folder of the game makes a higher one act without including it (the
// folders' ladder is in the README). The higher folder sets its hook from a static
// initialiser in one of its own files; the game is one shared library loaded whole, so
// every hook is set before main or a test starts. A hook nobody set does nothing.
//     static const bool kHooked = (GameHooks::Get().dayCrops = &CropsOneDay, true);
#include <functional>
#include <vector>

namespace engine {
class Transform;
}

struct GameHooks {
    // The player's daily update, in this order: the taken missions count a day down and
    // the expired ones fail (story), then the farms grow and the plots show it (world).
    std::function<void()> dayMissions;
    std::function<void()> dayCrops;
    // The local hero's body, for what stands beside it or follows it; null when there is
    // no hero (hero).
    std::function<engine::Transform*()> heroTransform;
    // The hero's worn weapon changed: its glow is made anew (screens: the bag).
    std::function<void()> weaponChanged;
    // Player::Init cleared the player for a new game: the story recycles the taken
    // missions and forgets the triggers' run-time state (story).
    std::function<void()> playerCleared;
    // Something the HUD shows changed (money, missions, the day): it refreshes (hero).
    std::function<void()> hudChanged;
    // Every time a screen closes: held controls let go (the hero's move, turn and attack
    // controls).
    std::vector<std::function<void()>> hide;
    // The game camera stands still while this holds: a story event runs (story).
    std::function<bool()> cameraHeld;
    // The tables were built anew (a mod loaded or removed): events queued for the old
    // tables must not run on the new ones (story).
    std::vector<std::function<void()>> contentReplaced;
    // Once per run, before the room's first network object is made: the monsters' bodies
    // and their calls between room members.
    std::vector<std::function<void()>> roomBodies;

    static GameHooks& Get() {
        static GameHooks hooks;
        return hooks;
    }
    // The transform heroTransform gives, or null when no hook is set.
    static engine::Transform* Hero() {
        const auto& h = Get().heroTransform;
        return h ? h() : nullptr;
    }
    static void Call(const std::function<void()>& hook) {
        if (hook) hook();
    }
    static void Run(const std::vector<std::function<void()>>& hooks) {
        for (const auto& h : hooks)
            if (h) h();
    }
};
