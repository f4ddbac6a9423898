/*
 * Builds UI objects in two ways: from template data and from code. RegisterComponentReaders hands
 * Templates one function per component name; each adds or finds its component on the object and
 * fills in the fields it knows from JSON. Readers that need a rectangle go through EnsureRect, so
 * a separate RectTransform entry may come before or after them. The Create functions assemble
 * objects directly and build on each other: CreateButton calls CreateImage, which calls
 * CreateRect. The readers have to be registered before a template that uses these names is loaded.
 */
#include "engine/ui/UI.h"

#include "engine/core/Log.h"
#include "engine/resources/Json.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Templates.h"

namespace engine::ui {

// --- template readers -----------------------------------------------------------------

namespace {
TextAnchor ReadAnchor(std::string_view s, TextAnchor fallback) {
    // The position in this list is cast to TextAnchor, so the order must match the enum:
    // MiddleCenter is index 4. A name not listed yields the fallback.
    static const char* names[] = {"UpperLeft",  "UpperCenter",  "UpperRight", "MiddleLeft", "MiddleCenter",
                                  "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
    for (int i = 0; i < 9; ++i)
        if (s == names[i]) return (TextAnchor)i;
    return fallback;
}

RectTransform* EnsureRect(Object& o) {
    // Reuses a rectangle already there, so an object described by several entries still gets a
    // single RectTransform.
    if (auto* r = RectTransform::Of(&o)) return r;
    return o.AddComponent<RectTransform>();
}

void ReadGraphic(Graphic& g, JsonValue d) {
    d.Get("color").ReadColor(g.color);
    d.Get("raycastTarget").ReadBool(g.raycastTarget);
}
}  // namespace

void RegisterComponentReaders() {
    Templates::RegisterComponentReader("RectTransform", [](Object& o, JsonValue d) {
        RectTransform* r = EnsureRect(o);
        Vector2 v;
        // Starts from the current anchors so that a template may give one corner alone: on a new
        // rectangle, anchorMin 0,0 by itself leaves anchorMax at 0.5,0.5.
        Vector2 amin = r->anchorMin(), amax = r->anchorMax();
        if (d.Get("anchorMin").ReadVec2(v)) amin = v;
        if (d.Get("anchorMax").ReadVec2(v)) amax = v;
        r->SetAnchors(amin, amax);
        if (d.Get("pivot").ReadVec2(v)) r->SetPivot(v);
        if (d.Get("sizeDelta").ReadVec2(v)) r->SetSizeDelta(v);
        // The position goes last because it is the pivot's offset from a point that the anchors
        // and pivot decide.
        if (d.Get("anchoredPosition").ReadVec2(v)) r->SetAnchoredPosition(v);
    });
    Templates::RegisterComponentReader("Canvas", [](Object& o, JsonValue d) {
        EnsureRect(o);
        auto* c = o.AddComponent<Canvas>();
        int order = 0;
        if (cell::ParseInt(d.Get("sortOrder").Text(), order)) c->SetSortOrder(order);
        d.Get("overrideSorting").ReadBool(c->overrideSorting);
    });
    Templates::RegisterComponentReader("CanvasScaler", [](Object& o, JsonValue d) {
        auto* s = o.AddComponent<CanvasScaler>();
        d.Get("referenceResolution").ReadVec2(s->referenceResolution);
        d.Get("matchWidthOrHeight").ReadFloat(s->matchWidthOrHeight);
    });
    Templates::RegisterComponentReader("CanvasGroup", [](Object& o, JsonValue d) {
        auto* g = o.AddComponent<CanvasGroup>();
        d.Get("alpha").ReadFloat(g->alpha);
        d.Get("interactable").ReadBool(g->interactable);
        d.Get("blocksRaycasts").ReadBool(g->blocksRaycasts);
        d.Get("ignoreParentGroups").ReadBool(g->ignoreParentGroups);
    });
    Templates::RegisterComponentReader("GraphicRaycaster", [](Object& o, JsonValue) { o.AddComponent<GraphicRaycaster>(); });
    Templates::RegisterComponentReader("RectMask", [](Object& o, JsonValue) {
        EnsureRect(o);
        o.AddComponent<RectMask>();
    });
    Templates::RegisterComponentReader("Image", [](Object& o, JsonValue d) {
        EnsureRect(o);
        auto* img = o.AddComponent<Image>();
        ReadGraphic(*img, d);
        if (d.Has("sprite")) img->SetSprite(d.Get("sprite").Text());
        std::string_view type = d.Get("type").Text();
        // A type or fill method not named here leaves the component's default in place.
        if (type == "Sliced") img->type = Image::Type::Sliced;
        else if (type == "Filled") img->type = Image::Type::Filled;
        std::string_view fill = d.Get("fillMethod").Text();
        if (fill == "Vertical") img->fillMethod = Image::FillMethod::Vertical;
        else if (fill == "Radial360") img->fillMethod = Image::FillMethod::Radial360;
        cell::ParseInt(d.Get("fillOrigin").Text(), img->fillOrigin);
        d.Get("fillAmount").ReadFloat(img->fillAmount);
        d.Get("preserveAspect").ReadBool(img->preserveAspect);
        d.Get("alphaHitTestMinimumThreshold").ReadFloat(img->alphaHitTestMinimumThreshold);
    });
    Templates::RegisterComponentReader("Text", [](Object& o, JsonValue d) {
        EnsureRect(o);
        auto* t = o.AddComponent<Text>();
        ReadGraphic(*t, d);
        t->SetText(d.Get("text").Str());
        cell::ParseInt(d.Get("fontSize").Text(), t->fontSize);
        // The current alignment serves as the fallback, so a misspelt name changes nothing.
        t->alignment = ReadAnchor(d.Get("alignment").Text(), t->alignment);
        d.Get("richText").ReadBool(t->richText);
    });
    Templates::RegisterComponentReader("Button", [](Object& o, JsonValue d) {
        auto* b = o.AddComponent<Button>();
        bool v = true;
        if (d.Get("interactable").ReadBool(v)) b->SetInteractable(v);
    });
    Templates::RegisterComponentReader("Toggle", [](Object& o, JsonValue d) {
        auto* t = o.AddComponent<Toggle>();
        bool v = false;
        // Listeners are not told, since this is the starting state and not a change by the user.
        if (d.Get("isOn").ReadBool(v)) t->SetIsOnWithoutNotify(v);
    });
    Templates::RegisterComponentReader("Slider", [](Object& o, JsonValue d) {
        auto* s = o.AddComponent<Slider>();
        float lo = 0, hi = 1, v = 0;
        d.Get("minValue").ReadFloat(lo);
        d.Get("maxValue").ReadFloat(hi);
        // Range and rounding are set before the value, because Slider::Clamp uses the limits in
        // force at that moment. A value of 7 with a range of 0 to 10 must not meet a narrower
        // earlier range.
        s->SetRange(lo, hi);
        bool whole = false;
        if (d.Get("wholeNumbers").ReadBool(whole)) s->SetWholeNumbers(whole);
        if (d.Get("value").ReadFloat(v)) s->SetValueWithoutNotify(v);
    });
}

// --- builders -------------------------------------------------------------------------

Object* CreateCanvas(const std::string& name, int sortOrder, Transform* parent) {
    Object* o = Object::Create(name, parent);
    o->AddComponent<RectTransform>();
    auto* s = o->AddComponent<CanvasScaler>();
    s->referenceResolution = {1920, 1080};
    auto* c = o->AddComponent<Canvas>();
    c->SetSortOrder(sortOrder);
    o->AddComponent<GraphicRaycaster>();
    // Lays out at once, after the scaler has its reference resolution, so children built next find
    // a sized canvas without waiting for a UI pass.
    c->Layout();
    return o;
}

RectTransform* CreateRect(const std::string& name, Transform* parent, Vector2 pos, Vector2 size, Vector2 anchor) {
    Object* o = Object::Create(name, parent);
    auto* r = o->AddComponent<RectTransform>();
    // Equal anchors span nothing, so the size delta is the full size. In a 1920x1080 parent,
    // anchor 0.5,1 with position 0,-50 and size 200,60 centres the rectangle at 960,1030, measured
    // from the lower left.
    r->SetAnchors(anchor, anchor);
    r->SetSizeDelta(size);
    r->SetAnchoredPosition(pos);
    return r;
}

RectTransform* CreateStretched(const std::string& name, Transform* parent) {
    Object* o = Object::Create(name, parent);
    auto* r = o->AddComponent<RectTransform>();
    r->Stretch();
    return r;
}

Image* CreateImage(const std::string& name, Transform* parent, Vector2 pos, Vector2 size, Color color) {
    RectTransform* r = CreateRect(name, parent, pos, size);
    auto* img = r->object()->AddComponent<Image>();
    img->color = color;
    return img;
}

Text* CreateText(const std::string& name, Transform* parent, const std::string& text, int fontSize, Vector2 pos,
                 Vector2 size) {
    RectTransform* r = CreateRect(name, parent, pos, size);
    auto* t = r->object()->AddComponent<Text>();
    t->SetText(text);
    t->fontSize = fontSize;
    t->alignment = TextAnchor::MiddleCenter;
    return t;
}

Button* CreateButton(const std::string& name, Transform* parent, const std::string& label, Vector2 pos, Vector2 size) {
    Image* img = CreateImage(name, parent, pos, size);
    auto* b = img->object()->AddComponent<Button>();
    b->targetGraphic = img;
    // An empty label creates no child at all, so code looking for the "Text" child must expect it
    // to be absent.
    if (!label.empty()) {
        Object* t = Object::Create("Text", &img->transform());
        t->AddComponent<RectTransform>()->Stretch();
        auto* text = t->AddComponent<Text>();
        text->SetText(label);
        text->fontSize = 32;
        text->alignment = TextAnchor::MiddleCenter;
        // CreateImage was given no colour and defaults to white, which the black label stands out
        // against.
        text->color = Color::Black();
    }
    return b;
}

}  // namespace engine::ui
