/*
 * Runs all tweens from one list, g_tweens. The Tweens factories wrap a getter and a setter into a
 * TweenData through Add, and Update steps each entry once per frame: time, delay, eased fraction,
 * setter, completion. Handles hold just an id and look the entry up on each use, so a handle to a
 * finished tween does nothing. Ending a tween by Kill or Finish merely marks it dead; Update
 * removes dead entries after its walk, which keeps indices steady while callbacks run.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Maps linear progress to eased progress. Each curve gives 0 at 0 and 1 at 1, so a tween ends on
// its target whatever the ease.
float Evaluate(Ease e, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (e) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2 - t);
        // The halves meet at 0.5 and mirror each other: 0.25 gives 0.125 and 0.75 gives 0.875.
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: {
            float u = 1 - t;
            return 1 - u * u * u;
        }
        case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - 4 * (1 - t) * (1 - t) * (1 - t);
        case Ease::InSine: return 1 - std::cos(t * kPi * 0.5f);
        case Ease::OutSine: return std::sin(t * kPi * 0.5f);
        case Ease::InOutSine: return 0.5f * (1 - std::cos(t * kPi));
        // Overshoots before settling: t = 0.5 gives about 1.088, so setters can receive values
        // beyond the target.
        case Ease::OutBack: {
            constexpr float c1 = 1.70158f, c3 = c1 + 1;
            float u = t - 1;
            return 1 + c3 * u * u * u + c1 * u * u;
        }
    }
    return t;
}

namespace {
struct TweenData {
    unsigned long id = 0;
    Weak<Object> target;
    const Object* targetRaw = nullptr;  // for KillTarget (compared, never dereferenced)
    float duration = 0, delay = 0;
    // Counts from creation and includes the delay; Update subtracts the delay to get the running
    // time.
    double elapsed = 0;
    Ease ease = kDefaultEase;
    bool scaled = false;
    bool started = false;
    bool dead = false;
    // Captures the start value; applies the eased fraction 0..1.
    std::function<void()> start;
    std::function<void(float)> apply;
    std::function<void()> complete;
};

// Entries are held by pointer, so a TweenData reference stays valid when a callback adds tweens
// and the vector reallocates.
std::vector<std::unique_ptr<TweenData>> g_tweens;
// Incremented before use, so ids start at 1 and a default handle's 0 matches nothing. KillAll does
// not rewind it, so old handles cannot hit new tweens.
unsigned long g_nextId = 0;

TweenData* Find(unsigned long id) {
    for (auto& t : g_tweens)
        if (t->id == id && !t->dead) return t.get();
    return nullptr;
}

// Marks the tween dead before the callback, so its handle already reads inactive there. The
// callback is moved to a local because it may call KillAll, which destroys the entry while the
// function is still running. Exceptions stop here, so one bad callback does not cut short the walk
// over the other tweens.
void Finish(TweenData& t) {
    t.dead = true;
    if (!t.complete) return;
    auto f = std::move(t.complete);
    try {
        f();
    } catch (const std::exception& e) {
        LogError(std::string("a tween's completion failed: ") + e.what());
    } catch (...) {
        LogError("a tween's completion failed with an unknown exception");
    }
}

bool Alive(const TweenData& t) { return t.target.Get() != nullptr; }

void Begin(TweenData& t) {
    t.started = true;
    if (t.start) t.start();
}

// Builds and registers a tween for any type with +, - and scaling by a float. The start value sits
// in a shared cell because one lambda fills it and the other reads it: from 10 to 30, an eased
// fraction of 0.25 sets 15. A negative or non-finite duration becomes 0, which finishes on the
// first running update.
template <typename V>
TweenHandle Add(Object* owner, std::function<V()> get, std::function<void(V)> set, V to, float duration) {
    auto t = std::make_unique<TweenData>();
    t->id = ++g_nextId;
    t->target.Reset(owner);
    t->targetRaw = owner;
    t->duration = std::isfinite(duration) ? std::max(0.0f, duration) : 0.0f;
    auto from = std::make_shared<V>();
    t->start = [get, from] { *from = get(); };
    t->apply = [set, from, to](float k) { set(*from + (to - *from) * k); };
    Begin(*t);  // the start value is where it is now
    g_tweens.push_back(std::move(t));
    return TweenHandle(g_nextId);
}
}  // namespace

// Also false once the target is destroyed, even before Update has swept the entry.
bool TweenHandle::IsActive() const {
    TweenData* t = Find(m_id);
    return t && Alive(*t);
}

void TweenHandle::Kill(bool complete) {
    TweenData* t = Find(m_id);
    if (!t) return;
    if (complete && Alive(*t)) {
        // A tween still waiting out its delay has to capture its start now, since apply computes
        // from it.
        if (!t->started) Begin(*t);
        t->apply(1);
        Finish(*t);
    }
    t->dead = true;
}

TweenHandle& TweenHandle::SetEase(Ease e) {
    if (TweenData* t = Find(m_id)) t->ease = e;
    return *this;
}

TweenHandle& TweenHandle::SetScaledTime(bool scaled) {
    if (TweenData* t = Find(m_id)) t->scaled = scaled;
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (TweenData* t = Find(m_id)) {
        // Clearing the flag makes Update capture again when the delay ends, replacing the value
        // Add took.
        t->delay = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
        // The start value is taken when the delay ends.
        if (t->delay > 0 && t->elapsed == 0) t->started = false;
    }
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> f) {
    if (TweenData* t = Find(m_id)) t->complete = std::move(f);
    return *this;
}

void Tweens::Install() {
    App::AddHook(FramePhase::Late, [] { Update(); });
}

TweenHandle Tweens::MoveLocal(Transform& tf, Vector3 to, float duration) {
    // The lambdas keep a bare pointer; tying the tween to the transform's object lets the liveness
    // check stop it before the pointer is used.
    Transform* p = &tf;
    return Add<Vector3>(tf.object(), [p] { return p->localPosition(); }, [p](Vector3 v) { p->SetLocalPosition(v); }, to,
                        duration);
}

TweenHandle Tweens::MoveLocalY(Transform& tf, float y, float duration) {
    Transform* p = &tf;
    return Add<float>(
        tf.object(), [p] { return p->localPosition().y; },
        [p](float v) {
            // x and z are read afresh on each step, so something else may move them while this
            // tween drives y.
            Vector3 lp = p->localPosition();
            p->SetLocalPosition({lp.x, v, lp.z});
        },
        y, duration);
}

TweenHandle Tweens::Move(Transform& tf, Vector3 to, float duration) {
    Transform* p = &tf;
    return Add<Vector3>(tf.object(), [p] { return p->position(); }, [p](Vector3 v) { p->SetPosition(v); }, to, duration);
}

TweenHandle Tweens::MoveAnchored(RectTransform& r, Vector2 to, float duration) {
    RectTransform* p = &r;
    return Add<Vector2>(r.object(), [p] { return p->anchoredPosition(); }, [p](Vector2 v) { p->SetAnchoredPosition(v); },
                        to, duration);
}

TweenHandle Tweens::Scale(Transform& tf, Vector3 to, float duration) {
    Transform* p = &tf;
    return Add<Vector3>(tf.object(), [p] { return p->localScale(); }, [p](Vector3 v) { p->SetLocalScale(v); }, to,
                        duration);
}

TweenHandle Tweens::Fade(CanvasGroup& g, float alpha, float duration) {
    CanvasGroup* p = &g;
    return Add<float>(g.object(), [p] { return p->alpha; }, [p](float v) { p->alpha = v; }, alpha, duration);
}

TweenHandle Tweens::Fade(Graphic& g, float alpha, float duration) {
    Graphic* p = &g;
    return Add<float>(g.object(), [p] { return p->color.a; }, [p](float v) { p->color.a = v; }, alpha, duration);
}

TweenHandle Tweens::Float(Object* owner, std::function<float()> get, std::function<void(float)> set, float to,
                          float duration) {
    // An empty function would throw when called, so bad arguments give an inactive handle instead.
    if (!owner || !get || !set) return {};
    return Add<float>(owner, std::move(get), std::move(set), to, duration);
}

int Tweens::KillTarget(const Object* target, bool complete) {
    int n = 0;
    for (size_t i = 0; i < g_tweens.size(); ++i) {
        TweenData& t = *g_tweens[i];
        // The liveness test matters because a new object may get the address of a destroyed one,
        // whose tweens are not yet swept.
        if (t.dead || t.targetRaw != target || !Alive(t)) continue;
        TweenHandle(t.id).Kill(complete);
        ++n;
    }
    return n;
}

// Values stay where they are and no completion runs.
void Tweens::KillAll() { g_tweens.clear(); }

size_t Tweens::Count() {
    size_t n = 0;
    for (auto& t : g_tweens)
        if (!t->dead && Alive(*t)) ++n;
    return n;
}

void Tweens::Update() {
    // Tweens added by callbacks during the walk start next frame.
    size_t count = g_tweens.size();
    // The second bound covers a callback that empties the list through KillAll.
    for (size_t i = 0; i < count && i < g_tweens.size(); ++i) {
        TweenData& t = *g_tweens[i];
        if (t.dead) continue;
        if (!Alive(t)) {
            t.dead = true;
            continue;
        }
        double dt = t.scaled ? Time::deltaTime : Time::unscaledDeltaTime;
        t.elapsed += dt;
        if (t.elapsed < t.delay) continue;
        if (!t.started) Begin(t);
        // Time past the delay counts at once: with a delay of 0.5, a duration of 1 and 0.2 s
        // frames, the third frame has run 0.1, so k is 0.1 and OutQuad gives 0.19.
        double run = t.elapsed - t.delay;
        // A hair of slack so that n frames of 1/n seconds finish in the n-th frame.
        float k = t.duration <= 0 || run >= t.duration - 1e-6 ? 1.0f : (float)(run / t.duration);
        t.apply(Evaluate(t.ease, k));
        if (k >= 1) Finish(t);
    }
    std::erase_if(g_tweens, [](const std::unique_ptr<TweenData>& t) { return t->dead; });
}

namespace {
// Each test case starts from this as a fresh process has it (engine/core/Statics.h).
const bool kFreshStatics = (Statics::OnReset(&Tweens::KillAll), true);
}  // namespace

}  // namespace engine
