#pragma once
// How a lower folder of the game makes a higher one act without including it (the
// folders' ladder is in the README). The higher folder sets its hook from a static
// initialiser in one of its own files; the game is one shared library loaded whole, so
// every hook is set before main or a test starts. A hook nobody set does nothing.
//     static const bool kHooked = (GameHooks::Get().dayCrops = &CropsOneDay, true);
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

class GamePlace;
namespace engine {
class Object;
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
    // Whether `o` is the local hero's body or a part of it (hero).
    std::function<bool(const engine::Object* o)> isLocalHero;
    // The hero's hit points ran out: the local hero starts dying (hero).
    std::function<void()> heroDown;
    // The hero aims by itself (the auto-aim setting; hero).
    std::function<bool()> heroAutoAim;
    // The hero rose a level: the show over its body, before the numbers change (hero).
    std::function<void()> heroLevelUp;
    // The local hero and its pet stand at `pos` (a door; hero).
    std::function<void(engine::Vector3 pos)> heroMoved;
    // Indoors or out changed: the HUD shows the parts for it (hero).
    std::function<void()> outdoorChanged;
    // The titles a new hero level or career level may earn (story).
    std::function<void()> levelTitles;
    std::function<void()> careerTitles;
    // How many bodies of the monster row `id` the scene holds, those dying included
    // (monsters).
    std::function<int(const std::string& id)> monstersInScene;
    // The hero's worn weapon changed: its glow is made anew (screens: the bag).
    std::function<void()> weaponChanged;
    // An item changed in the bag: the open bag screen redraws (screens: the bag).
    std::function<void()> bagChanged;
    // The loading screen takes the hero to `place` (at its first point, alone), now or
    // right after the load under way; `loading` tells whether a load runs (screens: travel).
    std::function<void(const std::shared_ptr<GamePlace>& place, bool afterCurrent)> loadPlace;
    std::function<bool()> loading;
    // The hero's death ran its course: the goddess offers a new life (screens: menus).
    std::function<void()> heroDied;
    // The room's members in the order the room screen showed them, empty when it did not
    // (screens: menus).
    std::function<const std::vector<int>&()> roomOrder;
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
    // The value of a hook that answers, or `otherwise` when no hook is set.
    template <typename R, typename... A, typename... V>
    static R Ask(const std::function<R(A...)>& hook, R otherwise, V&&... args) {
        return hook ? hook(std::forward<V>(args)...) : otherwise;
    }
    static void Call(const std::function<void()>& hook) {
        if (hook) hook();
    }
    static void Run(const std::vector<std::function<void()>>& hooks) {
        for (const auto& h : hooks)
            if (h) h();
    }
};
