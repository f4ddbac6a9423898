#pragma once
// Tweens: a value moved from where it is to a target over a duration, with easing. They
// run on real (unscaled) time unless told otherwise, so they go on while the world is
// paused, and advance once per frame after LateUpdate. A tween whose target object is
// destroyed ends silently; Kill ends one early (optionally jumping to the end).
//
//   Tweens::MoveLocal(tf, {0, 100, 0}, 2).SetEase(Ease::OutQuad).OnComplete([] { ... });
#include <functional>

#include "engine/core/Math.h"

namespace engine {

class Object;
class Transform;
class RectTransform;
class CanvasGroup;
class Graphic;

enum class Ease {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InSine, OutSine, InOutSine,
    OutBack,
};
float Evaluate(Ease ease, float t);
constexpr Ease kDefaultEase = Ease::OutQuad;

class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(unsigned long id) : m_id(id) {}
    unsigned long id() const { return m_id; }
    bool IsActive() const;
    // Ends the tween; with `complete` it jumps to the end value and calls its callback.
    void Kill(bool complete = false);

    TweenHandle& SetEase(Ease e);
    // Scaled time instead of real time (stops at time scale 0).
    TweenHandle& SetScaledTime(bool scaled = true);
    TweenHandle& SetDelay(float seconds);
    TweenHandle& OnComplete(std::function<void()> f);
    explicit operator bool() const { return IsActive(); }

private:
    unsigned long m_id = 0;
};

class Tweens {
public:
    // Adds the Late frame hook.
    static void Install();

    static TweenHandle MoveLocal(Transform& t, Vector3 to, float duration);
    static TweenHandle MoveLocalY(Transform& t, float y, float duration);
    static TweenHandle Move(Transform& t, Vector3 worldTo, float duration);
    static TweenHandle MoveAnchored(RectTransform& r, Vector2 to, float duration);
    static TweenHandle Scale(Transform& t, Vector3 to, float duration);
    static TweenHandle Fade(CanvasGroup& g, float alpha, float duration);
    static TweenHandle Fade(Graphic& g, float alpha, float duration);
    // Any float, read and written through functions, tied to `owner`'s lifetime.
    static TweenHandle Float(Object* owner, std::function<float()> get, std::function<void(float)> set, float to,
                             float duration);

    // Ends every tween of an object (on its transform or components). Returns how many.
    static int KillTarget(const Object* target, bool complete = false);
    static void KillAll();
    static size_t Count();

    // Advances every tween; the frame hook calls it.
    static void Update();
};

}  // namespace engine
