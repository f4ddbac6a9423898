/*
 * Parses animation state tables from template data and plays them. Parse checks the data and
 * builds a read-only controller, Reset starts an animator in its default state, SetParam picks
 * transitions, and Advance moves clip time, fires events and follows the timed step to the next
 * state. New states are set by Enter, which bumps a serial so that Advance can tell when an event
 * handler changed the state beneath it. Enabled animators share one list that UpdateAll walks;
 * leaving it empties a slot instead of shifting the rest. Events reach behaviours by method name
 * through a registry that caches its choice per class.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>

#include "engine/anim/AnimEvents.h"
#include "engine/core/App.h"
#include "engine/core/Holes.h"
#include "engine/core/Log.h"
#include "engine/core/Reused.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

// ---- named event methods ----

namespace {
// The Call pointers in resolved point into the vectors of byName, so the two must change together:
// AddEntry drops the whole cache whenever it adds an entry.
struct EventRegistry {
    std::unordered_map<std::string, std::vector<AnimEvents::Entry>> byName;
    // dynamic class -> name -> the entry chosen for it (null: none has it); looked up by the
    // name as given, without a copy of it per event
    std::map<std::type_index, std::map<std::string, const AnimEvents::Call*, std::less<>>> resolved;
    // Holds "object name/function" keys, so a missing receiver is logged once per pair and not on
    // each loop of a clip; objects of the same name share one warning.
    std::unordered_set<std::string> warned;
};
EventRegistry& Events() {
    // Created on first use and not destroyed, so it can be filled by static initialisers and read
    // until the process ends.
    static EventRegistry& r = *new EventRegistry;
    return r;
}
}  // namespace

void AnimEvents::AddEntry(const char* name, Entry e) {
    auto& r = Events();
    r.byName[name].push_back(std::move(e));
    // The push may have moved the entries that cached pointers refer to, and the new entry may
    // suit a class better than the cached choice, or suit one cached as having none.
    r.resolved.clear();
}

// Finds the method called name for the dynamic class of b, from the cache when it can. b must not
// be null, since typeid looks at the object itself; Has checks that first.
const AnimEvents::Call* AnimEvents::Resolve(const Behaviour* b, const std::string& name) {
    auto& r = Events();
    auto& ofClass = r.resolved[std::type_index(typeid(*b))];
    if (auto it = ofClass.find(name); it != ofClass.end()) return it->second;
    const Call* chosen = nullptr;
    auto list = r.byName.find(name);
    if (list != r.byName.end()) {
        std::vector<const Entry*> fits;
        for (auto& e : list->second)
            if (e.isA(b)) fits.push_back(&e);
        // The most derived class wins: the one whose pointer converts to all the others.
        for (const Entry* c : fits) {
            // With entries for a class A and for B derived from A, a B object fits both. A fails
            // the test because A does not convert to B, while B converts to A and is chosen.
            bool derivesFromAll = true;
            for (const Entry* o : fits)
                if (o != c && !o->catches(c->thrower)) derivesFromAll = false;
            if (derivesFromAll) {
                chosen = &c->call;
                break;
            }
        }
        // No class converts to all the others, as when a behaviour inherits from two unrelated
        // registered classes; the entry registered last is taken.
        if (!chosen && !fits.empty()) chosen = &fits.back()->call;
    }
    // A null result is stored too, so a class without the method is searched once and not at each
    // event.
    ofClass.emplace(name, chosen);
    return chosen;
}

bool AnimEvents::Has(const Behaviour* b, const std::string& name) { return b && Resolve(b, name) != nullptr; }

// Returns whether some behaviour has the method, not whether one ran: a disabled behaviour still
// counts as a receiver, so it causes no missing receiver warning.
bool AnimEvents::Send(Object& obj, const std::string& name, int arg) {
    Reused<std::pair<Behaviour*, const Call*>> kept;  // a handler may send another event
    std::vector<std::pair<Behaviour*, const Call*>>& targets = *kept;
    // The targets are gathered before the first call, so a handler that adds components does not
    // disturb a walk over the component list.
    for (auto& c : obj.components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get()))
            if (const Call* call = Resolve(b, name)) targets.emplace_back(b, call);
    if (targets.empty()) return false;
    for (auto& [b, call] : targets) {
        // Asked right before each call, so a behaviour that an earlier handler of this same event
        // disabled is passed over.
        if (!b->isActiveAndEnabled()) continue;
        World::Call(b, name.c_str(), [b = b, call = call, arg] { (*call)(b, arg); });
    }
    return true;
}

// ---- controller ----

int Animator::StringToHash(std::string_view name) {
    // 32-bit FNV-1a: xor the byte, then multiply, wrapping modulo 2^32. Reading bytes as unsigned
    // keeps those above 127 from being sign-extended. Changing any of this changes the hashes
    // callers may hold.
    uint32_t h = 2166136261u;
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    return (int)h;
}

int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return (int)i;
    return -1;
}

int AnimatorController::FindStateByHash(int hash) const {
    // Parse refuses equal names but does not compare hashes; should two names collide, the state
    // listed first is found.
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].hash == hash) return (int)i;
    return -1;
}

namespace {
// The limits are inclusive: 256 states pass and 257 are refused. The transition limit is checked
// against the "transitions" list alone, without the ones made from "animState".
constexpr size_t kMaxStates = 256, kMaxEvents = 64, kMaxTransitions = 1024;
}  // namespace

// Stops at the first fault and returns null with the reason in error; the half-built controller is
// dropped. States take two passes, names and then contents.
std::shared_ptr<const AnimatorController> AnimatorController::Parse(JsonValue d, std::string& error) {
    auto c = std::make_shared<AnimatorController>();
    auto fail = [&](std::string why) {
        error = std::move(why);
        return nullptr;
    };
    if (!d.IsObject()) return fail("the animator is not an object");
    JsonValue states = d.Get("states");
    if (!states.IsArray() || states.Size() == 0) return fail("the animator has no \"states\"");
    if (states.Size() > kMaxStates) return fail("too many states");
    if (d.Has("fade") && (!d.Get("fade").ReadFloat(c->defaultFade) || c->defaultFade < 0)) return fail("bad \"fade\"");
    for (auto& [name, value] : d.Get("parameters").Members()) {
        int v;
        if (!cell::ParseInt(value.Text(), v)) return fail("parameter \"" + std::string(name) + "\" is not an integer");
        c->parameters.emplace_back(std::string(name), v);
    }
    // Having the parameter at 0 from the start means that setting it to 0 on a fresh animator is
    // no change. Without the entry, SetParam would add it, call back and look for a transition.
    if (std::none_of(c->parameters.begin(), c->parameters.end(), [](auto& p) { return p.first == "AnimState"; }))
        c->parameters.emplace_back("AnimState", 0);

    // Names first, so "next" and transitions may name later states.
    for (size_t i = 0; i < states.Size(); ++i) {
        JsonValue s = states[i];
        if (!s.IsObject() || s.Get("name").Text().empty()) return fail("state " + std::to_string(i) + " has no name");
        AnimStateDef st;
        st.name = s.Get("name").Str();
        if (c->FindState(st.name) >= 0) return fail("state \"" + st.name + "\" appears twice");
        st.hash = Animator::StringToHash(st.name);
        c->states.push_back(std::move(st));
    }
    std::vector<std::string> anyStates;  // "animState" shorthands, in state order
    for (size_t i = 0; i < states.Size(); ++i) {
        JsonValue s = states[i];
        // The reference stays good because the first pass added all the states and this one does
        // not grow the vector.
        AnimStateDef& st = c->states[i];
        const std::string where = "state \"" + st.name + "\": ";
        st.clip = s.Has("clip") ? s.Get("clip").Str() : st.name;
        // A length must be above 0, since normalizedTime and Advance divide by it.
        if (s.Has("length") && (!s.Get("length").ReadFloat(st.length) || st.length <= 0)) return fail(where + "bad \"length\"");
        st.loop = s.Get("loop").BoolOr(true);
        // Speed 0 is allowed and holds the state still: Advance then returns before events and
        // before "next".
        if (s.Has("speed") && (!s.Get("speed").ReadFloat(st.speed) || st.speed < 0)) return fail(where + "bad \"speed\"");
        if (s.Has("next")) {
            st.next = c->FindState(s.Get("next").Text());
            if (st.next < 0) return fail(where + "\"next\" names no state");
            // Clip time is not wrapped, so a looping state may stay for several passes: with
            // length 0.8 and exitTime 2.5 it leaves once its time reaches 2.0 seconds.
            if (s.Has("exitTime") && (!s.Get("exitTime").ReadFloat(st.exitTime) || st.exitTime <= 0))
                return fail(where + "bad \"exitTime\"");
            if (s.Has("fade") && (!s.Get("fade").ReadFloat(st.nextFade) || st.nextFade < 0)) return fail(where + "bad \"fade\"");
        }
        JsonValue events = s.Get("events");
        if (events.IsValid() && !events.IsArray()) return fail(where + "\"events\" is not a list");
        if (events.Size() > kMaxEvents) return fail(where + "too many events");
        for (size_t k = 0; k < events.Size(); ++k) {
            JsonValue e = events[k];
            AnimEventDef ev;
            if (!e.IsObject() || e.Get("function").Text().empty()) return fail(where + "an event has no \"function\"");
            ev.function = e.Get("function").Str();
            // Compared with the length read above, or the default of 1 second when the state gives
            // none, so "length" has to be read before the events.
            if (!e.Get("time").ReadFloat(ev.time) || ev.time < 0 || ev.time > st.length)
                return fail(where + "event \"" + ev.function + "\" has a time outside its clip");
            if (e.Has("int") && !cell::ParseInt(e.Get("int").Text(), ev.intParameter))
                return fail(where + "event \"" + ev.function + "\" has a bad \"int\"");
            st.events.push_back(std::move(ev));
        }
        // Advance fires a pass in list order, so the list must follow time; the stable sort keeps
        // events of equal time in the order they were written.
        std::stable_sort(st.events.begin(), st.events.end(), [](auto& a, auto& b) { return a.time < b.time; });
        // The shorthand leaves from at -1, any state. These come before the entries of
        // "transitions", so for the same value a shorthand wins over a written transition from
        // "Any".
        if (s.Has("animState")) {
            AnimTransitionDef t;
            if (!cell::ParseInt(s.Get("animState").Text(), t.value)) return fail(where + "bad \"animState\"");
            t.to = (int)i;
            c->transitions.push_back(t);
        }
    }
    JsonValue trans = d.Get("transitions");
    if (trans.IsValid() && !trans.IsArray()) return fail("\"transitions\" is not a list");
    if (trans.Size() > kMaxTransitions) return fail("too many transitions");
    for (size_t i = 0; i < trans.Size(); ++i) {
        JsonValue t = trans[i];
        AnimTransitionDef td;
        const std::string where = "transition " + std::to_string(i) + ": ";
        if (!t.IsObject()) return fail(where + "not an object");
        // The word "Any" is tested before the state names, so a state of that name cannot be given
        // as a source.
        std::string from = t.Has("from") ? t.Get("from").Str() : "Any";
        if (from != "Any") {
            td.from = c->FindState(from);
            if (td.from < 0) return fail(where + "\"from\" names no state");
        }
        td.to = c->FindState(t.Get("to").Text());
        if (td.to < 0) return fail(where + "\"to\" names no state");
        // When "animState" is present, "parameter" and "value" are not read, and the parameter
        // keeps its default name.
        if (t.Has("animState")) {
            if (!cell::ParseInt(t.Get("animState").Text(), td.value)) return fail(where + "bad \"animState\"");
        } else {
            td.parameter = t.Has("parameter") ? t.Get("parameter").Str() : "AnimState";
            if (!cell::ParseInt(t.Get("value").Text(), td.value)) return fail(where + "bad \"value\"");
        }
        // Left out, the fade stays at -1 and the controller's default applies; a written 0 is kept
        // and means a hard cut.
        if (t.Has("fade") && (!t.Get("fade").ReadFloat(td.fade) || td.fade < 0)) return fail(where + "bad \"fade\"");
        c->transitions.push_back(td);
    }
    // Without "default" the index stays 0, the first state listed.
    if (d.Has("default")) {
        c->defaultState = c->FindState(d.Get("default").Text());
        if (c->defaultState < 0) return fail("\"default\" names no state");
    }
    return c;
}

// ---- the animator ----

namespace {
std::vector<Animator*>& Listed() {
    static auto& list = *new std::vector<Animator*>;  // outlives the animators destroyed at exit
    return list;
}
// The name getters return references, so the empty answer needs an object that outlives the call.
const std::string kEmpty;
}  // namespace

Animator::~Animator() {
    auto& l = Listed();
    // The slot is cleared only if it still holds this animator, so a stale index cannot remove
    // another one.
    if (m_listed && m_slot < l.size() && l[m_slot] == this) l[m_slot] = nullptr;
}

void Animator::SetController(std::shared_ptr<const AnimatorController> c) {
    m_controller = std::move(c);
    // m_state and m_previous are indices into the old controller's states and mean nothing in the
    // new one.
    Reset();
}

void Animator::Reset() {
    m_params.clear();
    m_state = m_previous = -1;
    m_time = m_previousTime = m_fadeTime = m_fadeDuration = 0;
    m_initialised = true;
    if (!m_controller) return;
    // The defaults are copied straight in, so onIntegerChanged is not called for a reset.
    m_params = m_controller->parameters;
    Enter(m_controller->defaultState, 0);
}

void Animator::OnEnable() {
    auto& l = Listed();
    m_slot = l.size();
    l.push_back(this);
    m_listed = true;
    // The reset for having been disabled happens on the way back in; until then the getters still
    // report the old state.
    if (!keepStateOnDisable || !m_initialised) Reset();
}

void Animator::OnDisable() {
    auto& l = Listed();
    // Erasing would shift the animators behind it, making their m_slot wrong and upsetting
    // UpdateAll if a handler disables this one during the walk. The hole is closed at the next
    // UpdateAll.
    if (m_listed && m_slot < l.size() && l[m_slot] == this) l[m_slot] = nullptr;
    m_listed = false;
}

int* Animator::Param(const std::string& name) {
    for (auto& p : m_params)
        if (p.first == name) return &p.second;
    return nullptr;
}

int Animator::GetInteger(const std::string& name) const {
    for (auto& p : m_params)
        if (p.first == name) return p.second;
    return 0;
}

void Animator::SetInteger(const std::string& name, int value) { SetParam(name, value, true); }
void Animator::ApplyRemoteInteger(const std::string& name, int value) { SetParam(name, value, false); }

// Stores the value, reports it, then looks for a transition. An unknown name is added as a new
// parameter and counts as a change, even with value 0.
void Animator::SetParam(const std::string& name, int value, bool notify) {
    int* p = Param(name);
    if (!p) {
        m_params.emplace_back(name, value);
        p = &m_params.back().second;
    } else if (*p == value) {
        // An equal value does nothing at all. If value 4 started an attack that went back to idle
        // through "next", setting 4 again does not attack again; the parameter must take another
        // value in between.
        return;
    } else {
        *p = value;
    }
    // Called with the value already stored and before the transition is chosen, so a state change
    // made by the callback is the one the search starts from.
    if (notify && onIntegerChanged) onIntegerChanged(*this, name, value);
    if (!m_controller || m_state < 0) return;
    const AnimTransitionDef* pick = nullptr;
    // A transition from the current state beats those from any state, wherever they stand in the
    // list.
    for (auto& t : m_controller->transitions)
        if (t.from == m_state && t.parameter == name && t.value == value) {
            pick = &t;
            break;
        }
    if (!pick)
        for (auto& t : m_controller->transitions)
            if (t.from < 0 && t.parameter == name && t.value == value && t.to != m_state) {
                pick = &t;
                break;
            }
    // A negative fade stands for the controller's default, 0 for a cut.
    if (pick) Enter(pick->to, pick->fade >= 0 ? pick->fade : m_controller->defaultFade);
}

bool Animator::HasState(std::string_view name) const { return m_controller && m_controller->FindState(name) >= 0; }
bool Animator::HasState(int layer, int hash) const {
    return layer == 0 && m_controller && m_controller->FindStateByHash(hash) >= 0;
}

const std::string& Animator::currentStateName() const {
    return m_state >= 0 ? m_controller->states[m_state].name : kEmpty;
}
int Animator::currentStateHash() const { return m_state >= 0 ? m_controller->states[m_state].hash : 0; }
const std::string& Animator::clipName() const { return m_state >= 0 ? m_controller->states[m_state].clip : kEmpty; }
float Animator::clipLength() const { return m_state >= 0 ? m_controller->states[m_state].length : 0; }
bool Animator::clipLoops() const { return m_state >= 0 && m_controller->states[m_state].loop; }
float Animator::normalizedTime() const { return m_state >= 0 ? m_time / m_controller->states[m_state].length : 0; }
const std::string& Animator::previousStateName() const {
    return m_previous >= 0 && m_controller ? m_controller->states[m_previous].name : kEmpty;
}
float Animator::fadeWeight() const {
    // With a fade of 0.2 seconds, 0.05 seconds in gives weight 0.25.
    if (!isInTransition() || m_fadeDuration <= 0) return 1;
    return std::clamp(m_fadeTime / m_fadeDuration, 0.0f, 1.0f);
}

// An index out of range changes nothing, the serial included.
void Animator::Enter(int state, float fadeSeconds, float normalizedStart) {
    if (!m_controller || state < 0 || state >= (int)m_controller->states.size()) return;
    // Must run before m_state is overwritten. A cut keeps no old pose; a fade started during
    // another one blends from the state that was current and drops the older one.
    m_previous = fadeSeconds > 0 ? m_state : -1;
    m_previousTime = m_time;
    m_fadeTime = 0;
    m_fadeDuration = fadeSeconds;
    m_state = state;
    // Half of a 2 second clip starts at 1.0 second. A negative start counts as 0, while one above
    // 1 is kept, as time is not wrapped.
    m_time = std::max(0.0f, normalizedStart) * m_controller->states[state].length;
    ++m_serial;
}

void Animator::Play(std::string_view state, float normalizedTime) {
    int s = m_controller ? m_controller->FindState(state) : -1;
    if (s < 0) {
        LogWarning("animator of " + object()->Path() + " has no state \"" + std::string(state) + "\"");
        return;
    }
    // Starts the state over even if it is already current, which also tells a running Advance to
    // stop.
    Enter(s, 0, std::isfinite(normalizedTime) ? normalizedTime : 0);
}

void Animator::CrossFade(std::string_view state, float normalizedDuration) {
    // The fraction is of the state being left: 0.25 of a 2 second clip fades for 0.5 seconds. With
    // no current state the length is 0 and the change is a cut.
    float len = m_state >= 0 ? m_controller->states[m_state].length : 0;
    CrossFadeInFixedTime(state, std::isfinite(normalizedDuration) ? std::max(0.0f, normalizedDuration) * len : 0);
}

void Animator::CrossFadeInFixedTime(std::string_view state, float seconds) {
    int s = m_controller ? m_controller->FindState(state) : -1;
    if (s < 0) {
        LogWarning("animator of " + object()->Path() + " has no state \"" + std::string(state) + "\"");
        return;
    }
    Enter(s, std::isfinite(seconds) ? std::max(0.0f, seconds) : 0);
}

void Animator::Advance(float dt) {
    // Written as a negated comparison so that NaN is refused along with zero and negative steps.
    if (!m_controller || m_state < 0 || !(dt > 0)) return;
    const float step = dt * std::max(0.0f, speed);
    if (m_previous >= 0) {
        m_fadeTime += step;
        // The old state plays on at its own speed while it fades, whereas the fade itself follows
        // the animator's speed alone.
        m_previousTime += step * m_controller->states[m_previous].speed;
        if (m_fadeTime >= m_fadeDuration) m_previous = -1;
    }
    const AnimStateDef& st = m_controller->states[m_state];
    const float from = m_time, to = m_time + step * st.speed;
    // Stored before the events run, so handlers see the time at the end of the step and a state
    // they enter keeps its own start time.
    m_time = to;
    if (to <= from) return;
    // Events in [from, to): each pass of the clip over an event's time fires it once.
    const unsigned serial = m_serial;
    Object* obj = object();
    if (!st.events.empty()) {
        // With length 1 and a step from 1.9 to 2.1, passes 1 and 2 are searched: an event at 0.95
        // fires at 1.95 and one at 0 fires at 2.0. A clip that does not loop has pass 0 alone, so
        // its events do not repeat.
        long first = st.loop ? (long)std::floor(from / st.length) : 0;
        long last = st.loop ? (long)std::floor(to / st.length) : 0;
        // Events of later passes are dropped, though the clip time has already moved by the whole
        // step.
        last = std::min(last, first + 64);  // a huge step on a tiny clip
        for (long k = first; k <= last; ++k)
            for (const AnimEventDef& e : st.events) {
                float at = (float)k * st.length + e.time;
                // Including the start and excluding the end gives an event on the border of two
                // steps to the second one alone.
                if (at < from || at >= to) continue;
                if (!AnimEvents::Send(*obj, e.function, e.intParameter)) {
                    if (Events().warned.insert(obj->name() + "/" + e.function).second)
                        LogWarning("animation event \"" + e.function + "\" of " + obj->Path() + " has no receiver");
                }
                // A handler changed the state, or the object left play: the rest waits.
                if (m_serial != serial || !isActiveAndEnabled() || obj->IsDestroyPending()) return;
            }
    }
    // The time past the exit point is not carried over: leaving at 1.03 still starts the next
    // state at 0. One step follows "next" once at most.
    if (st.next >= 0 && m_time / st.length >= st.exitTime)
        Enter(st.next, st.nextFade >= 0 ? st.nextFade : m_controller->defaultFade);
}

void Animator::UpdateAll(float dt) {
    auto& l = Listed();
    // Done before the walk and even at time scale 0, so slots stay put during the walk and holes
    // do not pile up while paused.
    CloseHoles(l, &Animator::m_slot);  // left by animators that went away
    if (!(dt > 0)) return;
    // Animators enabled by handlers are appended past n and wait for the next frame. Indices are
    // used because an append may move the list's storage.
    size_t n = l.size();
    for (size_t i = 0; i < n && i < l.size(); ++i) {
        Animator* a = l[i];
        if (a && a->isActiveAndEnabled()) a->Advance(dt);
    }
}

void Animator::Install() {
    App::AddHook(FramePhase::Animate, [] { UpdateAll(Time::deltaTime); });
}

// ---- template data ----

namespace {
// The constant exists for its initialiser, which registers the reader when the program loads.
const bool g_reader = [] {
    Templates::RegisterComponentReader("animator", [](Object& obj, JsonValue data) {
        std::string error;
        auto c = AnimatorController::Parse(data, error);
        // Thrown before the component is added, so bad data leaves no animator on the object.
        if (!c) throw std::runtime_error(error);
        obj.AddComponent<Animator>()->SetController(std::move(c));
    });
    return true;
}();
}  // namespace

}  // namespace engine
