#pragma once
// Floating damage and status texts over a unit: the text rises, grows in, drifts and fades
// on real time while it follows its unit; texts close together over one unit start in
// lanes beside and above each other. Texts are pooled local objects that hold no widgets:
// what changes every frame (the unit's screen point, the time left, the laid-out glyphs) is
// kept in one list in showing order, which one loop counts down and another draws from the
// layer on the HUD canvas, newest on top, so a crowded fight's thousand numbers cost neither
// a thousand callbacks nor a thousand subtrees. In a room a text is also sent to the other
// members as one small call on the unit's network copy (the text, its height over the unit,
// its style), and each member shows it with a pooled text of its own: a text is never a
// network object of its own, so a crowded fight does not use up the room's object ids.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/resources/Templates.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace net {
class NetObject;
}  // namespace net
}  // namespace engine

class HUD_Damage : public engine::Behaviour {
public:
    ZARN_BEHAVIOUR(HUD_Damage)
    // What a text looks like; the numbers travel in the room call.
    enum class Style : int32_t { Damage = 0, Status = 1, Critical = 2 };

    struct Line {
        std::string text;
        int fontSize;
        engine::Color color;
    };
    // 0 damage (red, orange when critical), 1 status (yellow): the style's line holds the
    // text, the other is empty.
    std::array<Line, 2> m_text{Line{"", 32, {1, 0, 0, 1}}, Line{"", 30, {1, 0.9f, 0.4f, 1}}};
    float m_fadeTime = 2;
    engine::Transform* m_followTransform = nullptr;
    engine::Weak<engine::Object> m_follow;  // reads empty once the unit is destroyed
    float m_followHeight = 0;
    static std::vector<HUD_Damage*> m_listHUDDamage;  // parked texts

    // A text over `parent`: style `type` (0 damage, 1 status) shows `str` at `fontSize`,
    // `height` above the unit, for `duration` seconds; a critical damage text is orange. In a
    // room the other members are sent the same text over their copy of the unit. Null when
    // it cannot be made.
    static HUD_Damage* GetOne(engine::Transform* parent, const std::string& str, int fontSize, float height, int type,
                              float duration, bool critical = false);
    void Show(float height);
    void Recycle();

    // Lets the copy of a unit on this member show the texts another member sends over it.
    static void ReceiveOn(engine::net::NetObject& net, engine::Object& unit);
    // What a member's call shows, made safe: a text cut short and escaped (it is shown as rich
    // text and may not open a colour span), sizes, heights and times within bounds, a known
    // style. Null, showing nothing, for values no text has. Past a few hundred at once, the
    // oldest of them ends.
    static HUD_Damage* ShowFromPeer(engine::Transform* unit, std::string_view str, int32_t fontSize, float height,
                             int32_t style, float duration);
    // Texts shown now, parked ones not counted.
    static int LiveCount();
    // Each text shown moves to its unit's screen point and counts its time down (scaled);
    // those whose time is up or whose unit is gone recycle. Once a frame (the texts' holder
    // runs it), not on the frame a text is shown.
    static void StepAll();

    // Where it is now (zero when parked): the unit's screen point (pixels, origin lower left;
    // behind the camera when z < 0, and then not drawn), the rise from there in canvas units,
    // the grow-in scale, the fade, and the time left.
    engine::Vector3 screen() const;
    engine::Vector3 rise() const;
    float scale() const;
    float alpha() const;
    float leftTime() const;

    void Awake() override;
    void OnDestroy() override;

private:
    friend class HUD_DamageLayer;
    static HUD_Damage* Make(engine::Transform* parent, std::string_view str, int fontSize, float height, Style style,
                            float duration);
    void LeaveLayer();
    static void Closeup();  // closes up the list of texts shown and their glyphs
    static void DrawAll(engine::UIDrawContext& ctx, engine::Vector2 unitToPixels, float pixelScale);

    bool m_live = false;
    uint32_t m_shown = 0;  // times shown, to tell one showing from the next
    size_t m_drawSlot = 0;  // its place in the list of texts shown while shown
};

// Draws every damage text shown, in the order they were shown, from the HUD canvas it
// stretches over (made with the first text; hidden with the canvas).
class HUD_DamageLayer : public engine::Graphic {
public:
    ZARN_BEHAVIOUR(HUD_DamageLayer)
    void Draw(engine::UIDrawContext& ctx) override;
};
