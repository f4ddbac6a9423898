#pragma once
// Things a canvas draws: images, raw images (render textures) and texts. Each is also a
// pointer target when `raycastTarget` is set (a fully transparent image still catches
// pointers: invisible touch areas are images with alpha 0).
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/render/Renderer2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextLayout.h"
#include "engine/render/Texture.h"
#include "engine/resources/Templates.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// What a graphic draws into.
struct UIDrawContext {
    DrawList* list = nullptr;
    float targetHeight = 0;  // screen y (up) becomes target y (down) as height - y
    float alpha = 1;         // canvas groups above
    Clip clip;               // target pixels
};

class Graphic : public Behaviour {
public:
    ~Graphic() override;
    Color color = Color::White();
    bool raycastTarget = true;
    // Multiplies `color` when drawn; widgets set it for their pressed/disabled look.
    Color tint = Color::White();

    RectTransform* rectTransform() const;
    void Awake() override;

    // Pushes the graphic's quads.
    virtual void Draw(UIDrawContext& ctx);
    // Whether a screen point hits the graphic (its rectangle; images may test alpha).
    virtual bool HitTest(Vector2 screen) const;
    // Screen bounds (pixels, y up) that hold everything Draw pushes; the draw walk skips
    // a graphic whose bounds miss its clip, such as rows scrolled out of view.
    virtual Rect DrawBounds();
    // How far past its rectangle (its own units) Draw may reach; infinity when anywhere.
    // Lets the draw walk pass over whole subtrees out of view without asking each graphic.
    virtual float DrawOutset() { return 0; }

protected:
    mutable RectTransform* m_rect = nullptr;  // components are never removed: safe to keep
    Color DrawColor(const UIDrawContext& ctx) const;
    // The rectangle in target pixels when the graphic is not rotated; false otherwise,
    // with the four target corners (top-left, top-right, bottom-right, bottom-left).
    bool TargetRect(const UIDrawContext& ctx, Rect& rect, Vector2 corners[4]) const;
};

class Image : public Graphic {
public:
    ZARN_BEHAVIOUR(Image)
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Fill origins: horizontal 0 left, 1 right; vertical 0 bottom, 1 top;
    // radial 0 bottom, 1 right, 2 top, 3 left.

    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1;
    bool fillClockwise = true;
    bool fillCenter = true;
    bool preserveAspect = false;  // the sprite keeps its aspect inside the rectangle
    // The sprite keeps its aspect and covers the whole rectangle, cropped equally at the
    // two sides that overflow (backgrounds of any window shape). Simple images only.
    bool coverAspect = false;
    // Pointers pass where the sprite's alpha is below this (0: the whole rectangle hits).
    float alphaHitTestMinimumThreshold = 0;

    // Loads the sprite by resource path ("Image/Icon"); a missing one leaves it null.
    void SetSprite(std::string_view path);
    // The rectangle's size becomes the sprite's size in pixels.
    void SetNativeSize();

    void Draw(UIDrawContext& ctx) override;
    bool HitTest(Vector2 screen) const override;

private:
    void DrawFilled(UIDrawContext& ctx, const Vector2 corners[4], Color c);
};

// Shows a texture, typically a render texture a camera draws into.
class RawImage : public Graphic {
public:
    ZARN_BEHAVIOUR(RawImage)
    std::shared_ptr<Texture> texture;
    Rect uvRect{0, 0, 1, 1};
    void Draw(UIDrawContext& ctx) override;
};

class Text : public Graphic {
public:
    ZARN_BEHAVIOUR(Text)
    const std::string& text() const { return m_text; }
    void SetText(std::string t) { m_text = std::move(t); }

    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    HorizontalOverflow horizontalOverflow = HorizontalOverflow::Wrap;
    VerticalOverflow verticalOverflow = VerticalOverflow::Truncate;
    float lineSpacing = 1;

    // The size the text wants: the unwrapped width, and the height wrapped at the
    // rectangle's width (canvas units).
    float preferredWidth();
    float preferredHeight();
    // The laid-out text at the rectangle's current size.
    const TextLayoutResult& Layout();
    TextStyle Style() const;

    void Draw(UIDrawContext& ctx) override;
    // Glyphs may reach past the rectangle (overflow, a wide glyph, centred lines).
    Rect DrawBounds() override;
    float DrawOutset() override;
    void OnEnable() override;
    void OnDisable() override;
    ~Text() override;
    // Marks for the next layout every shown text whose reach changed by a field alone (a
    // font size, an overflow): the layout keeps the bounds of what did not change.
    static void MarkChangedReaches();

private:
    size_t m_liveSlot = (size_t)-1;  // in the list of shown texts
    float m_reach = 0;               // DrawOutset when last looked at
    std::string m_text;
    TextLayoutCache m_cache;
    Rect m_ink;  // bounds of the cached layout's glyphs, layout units from the top-left
};

}  // namespace engine
