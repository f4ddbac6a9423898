#pragma once
// The set of live objects and the walk of behaviour callbacks. Internal to the engine:
// game code uses Object, Behaviour and App.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

class Object;
class Behaviour;

class World {
public:
    static void Register(std::shared_ptr<Object> obj);
    // Every object in the order it was made; a destroyed one leaves a null hole until the
    // holes are half the list, so freeing a few objects does not walk them all.
    static const std::vector<std::shared_ptr<Object>>& Objects();
    static size_t ObjectCount();

    // Behaviour list in the order behaviours were enabled; disabled ones leave holes
    // that are compacted after each walk (and when they are half the list), so handlers
    // may add or remove freely and a removal costs O(1).
    static void AddEnabled(Behaviour* b);
    static void RemoveEnabled(Behaviour* b);

    // The per-frame passes; each walks its own list of the enabled behaviours whose class
    // has the callback, in the order they were enabled.
    enum Pass : uint8_t { FixedPass = 1, UpdatePass = 2, LatePass = 4 };
    // Takes a behaviour out of a pass for good: its class has no such callback.
    static void LeavePass(Behaviour* b, Pass pass);

    static void RunStarts();
    static void RunUpdate();
    static void RunFixedUpdate();
    static void RunLateUpdate();
    static void BroadcastFocus(bool focused);
    static void BroadcastQuit();

    static void QueueDestroy(Object* obj);
    static void ProcessDestroys();
    // Destroys (now) every root not kept across loads.
    static void DestroyUnkept();
    // Destroys everything now (tests, shutdown).
    static void Clear();
    static size_t EnabledCount();

    // Calls f, logging any exception with the object's path and the callback's name.
    static void Guard(Behaviour* b, const char* callback, const std::function<void()>& f);
    template <typename F>
    static void Call(Behaviour* b, const char* callback, F&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            LogFailure(b, callback, e.what());
        } catch (...) {
            LogFailure(b, callback, "unknown exception");
        }
    }
    static void LogFailure(Behaviour* b, const char* callback, const char* what);

    // Finishes destroying one object's subtree (callbacks, unlink); used by both paths.
    static void DestroyNow(Object* obj);

private:
    static void CompactNow();
    static void DropFromPass(int k, Behaviour* b);
    static void CompactPass(int k);
    template <typename F>
    static void WalkPass(int k, F&& f);
    static void MarkDestroyed(Object* o);
    static void CallOnDestroy(Object* o);
    static void EraseDestroyed();
};

}  // namespace engine
