#pragma once
// Canvases: screen-space layers of UI drawn over the 3D scene by ascending sort order
// (equal orders: the one enabled first below). A canvas inside another draws with it
// unless it overrides sorting, in which case it is a layer of its own.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/resources/Templates.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Canvas : public Behaviour {
public:
    ZARN_BEHAVIOUR(Canvas)
    ~Canvas() override;

    int sortOrder() const { return m_sortOrder; }
    void SetSortOrder(int order) { m_sortOrder = order; }
    // For a canvas inside another: draw as its own layer at its own sort order.
    bool overrideSorting = false;

    bool isRootCanvas() const { return m_isRoot; }
    // Pixels per canvas unit (from the scaler on the same object; 1 without one).
    float scaleFactor() const;
    // The canvas size in canvas units (a root canvas: the screen / scale factor).
    Vector2 size() const;
    // The sort order that decides this canvas's layer (its own, or its parent layer's).
    int effectiveSortOrder() const;
    // The canvas whose layer this canvas draws in (itself for a root or override canvas).
    const Canvas* layer() const;

    void OnEnable() override;
    void OnDisable() override;

    // Places a root canvas on the screen and lays its rectangles out.
    void Layout();

    // Enabled canvases that are layers (root or override), bottom first.
    static std::vector<Canvas*> Layers();
    // The same into `out` (its storage reused, for the per-frame walks).
    static void Layers(std::vector<Canvas*>& out);
    // Every enabled canvas.
    static const std::vector<Canvas*>& All();
    // Lays out every root canvas (the UI's frame hooks call it).
    static void LayoutAll();

private:
    void UpdateRoot();
    int m_sortOrder = 0;
    bool m_isRoot = true;
    unsigned long m_seq = 0;  // enabling order breaks sort-order ties
};

// Scales a root canvas with the screen against a reference resolution.
class CanvasScaler : public Behaviour {
public:
    ZARN_BEHAVIOUR(CanvasScaler)
    Vector2 referenceResolution{1920, 1080};
    // 0 matches the width, 1 the height, between them a blend in log space.
    float matchWidthOrHeight = 0;

    float ScaleFactor(int screenWidth, int screenHeight) const {
        return ScaleFactorFor(screenWidth, screenHeight, referenceResolution, matchWidthOrHeight);
    }
    static float ScaleFactorFor(int screenWidth, int screenHeight, Vector2 reference, float match);
    // The game's rule: match the width (0) when width / height is below `threshold`,
    // else the height (1).
    static float MatchForAspect(int screenWidth, int screenHeight, float threshold = 1.7f);
};

// Fades and gates a subtree: alpha multiplies drawing; interactable gates widgets;
// blocksRaycasts false lets pointers pass through. Groups nest (multiplying, and-ing)
// up to a group that ignores its parents.
class CanvasGroup : public Behaviour {
public:
    ZARN_BEHAVIOUR(CanvasGroup)
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The combined values for an object (walking its groups upwards).
    static float AlphaOf(const Object* obj);
    static bool InteractableOf(const Object* obj);
    static bool BlocksRaycastsOf(const Object* obj);

    void OnEnable() override;
    void OnDisable() override;
    ~CanvasGroup() override;
    // Marks for the next layout every enabled group whose ignoreParentGroups changed: the
    // layout keeps, per subtree, whether a group there ignores the groups above.
    static void MarkChangedRegroups();

private:
    size_t m_liveSlot = (size_t)-1;
    bool m_regroupSeen = false;
};

// Makes the graphics of its canvas (and canvases drawn with it) hittable by pointers.
class GraphicRaycaster : public Behaviour {
public:
    ZARN_BEHAVIOUR(GraphicRaycaster)
};

// Clips drawing and pointer hits of everything under it to its rectangle.
class RectMask : public Behaviour {
public:
    ZARN_BEHAVIOUR(RectMask)
};

}  // namespace engine
