#pragma once
// Named methods that animation clips call on the behaviours of their object. A class
// registers the methods its clips may call, in its .cpp:
//
//   ZARN_ANIM_EVENT(M_WolfCtrl, ExecuteAttack);   // void ExecuteAttack()
//   ZARN_ANIM_EVENT(M_WolfCtrl, GenEffect);       // void GenEffect(int type)
//
// A method registered on a base class reaches every derived class (virtual methods go to
// the override); a derived class may register the same name again to take it over.
// A method without a parameter ignores the event's integer; one with an int gets it (0
// when the event gives none).
#include <functional>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace engine {

class Behaviour;
class Object;

class AnimEvents {
public:
    using Call = std::function<void(Behaviour*, int)>;

    template <typename T, typename C, typename R>
    static void Register(const char* name, R (C::*m)()) {
        static_assert(std::is_base_of_v<C, T>);
        Add<T>(name, [m](Behaviour* b, int) {
            if (auto* t = dynamic_cast<T*>(b)) (t->*m)();
        });
    }
    template <typename T, typename C, typename R>
    static void Register(const char* name, R (C::*m)(int)) {
        static_assert(std::is_base_of_v<C, T>);
        Add<T>(name, [m](Behaviour* b, int arg) {
            if (auto* t = dynamic_cast<T*>(b)) (t->*m)(arg);
        });
    }

    template <typename T, typename C, typename R>
    static void Register(const char* name, R (C::*m)() const) {
        static_assert(std::is_base_of_v<C, T>);
        Add<T>(name, [m](Behaviour* b, int) {
            if (auto* t = dynamic_cast<T*>(b)) (t->*m)();
        });
    }
    template <typename T, typename C, typename R>
    static void Register(const char* name, R (C::*m)(int) const) {
        static_assert(std::is_base_of_v<C, T>);
        Add<T>(name, [m](Behaviour* b, int arg) {
            if (auto* t = dynamic_cast<T*>(b)) (t->*m)(arg);
        });
    }

    // Calls `name` on every active, enabled behaviour of `obj` that has it (an exception
    // is logged with the object's name). False when none has it.
    static bool Send(Object& obj, const std::string& name, int arg);
    // Whether this behaviour's class (or a base) registered `name`.
    static bool Has(const Behaviour* b, const std::string& name);

    struct Entry {
        const std::type_info* type;
        bool (*isA)(const Behaviour*);
        void (*thrower)();           // throws a T*
        bool (*catches)(void (*)());  // whether a thrown pointer converts to T*
        Call call;
    };

private:
    template <typename T>
    static void Add(const char* name, Call call) {
        Entry e;
        e.type = &typeid(T);
        e.isA = [](const Behaviour* b) { return dynamic_cast<const T*>(b) != nullptr; };
        e.thrower = [] { throw static_cast<T*>(nullptr); };
        e.catches = [](void (*thrower)()) {
            try {
                thrower();
            } catch (T*) {
                return true;
            } catch (...) {
            }
            return false;
        };
        e.call = std::move(call);
        AddEntry(name, std::move(e));
    }
    static void AddEntry(const char* name, Entry e);
    static const Call* Resolve(const Behaviour* b, const std::string& name);
};

}  // namespace engine

#define ZARN_ANIM_EVENT_CAT2(a, b) a##b
#define ZARN_ANIM_EVENT_CAT(a, b) ZARN_ANIM_EVENT_CAT2(a, b)
// At namespace scope in the class's .cpp.
#define ZARN_ANIM_EVENT(Class, Method)                                                   \
    static const bool ZARN_ANIM_EVENT_CAT(zarn_anim_event_, __LINE__) = [] {             \
        ::engine::AnimEvents::Register<Class>(#Method, &Class::Method);                  \
        return true;                                                                     \
    }()
