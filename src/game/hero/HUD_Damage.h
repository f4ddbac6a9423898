#pragma once
// Floating damage and status texts over a unit: the text rises, grows in, drifts and fades
// on real time while it follows its unit; texts close together over one unit start in
// lanes beside and above each other. Alone they are pooled; in a room each text is a network
// object that its owner streams (texts, colour, world point) to the other members.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/net/NetBehaviour.h"
#include "engine/resources/Templates.h"

namespace engine {
class RectTransform;
class Text;
class CanvasGroup;
namespace net {
class StateWriter;
class StateReader;
}  // namespace net
}  // namespace engine

class HUD_Damage : public engine::net::NetBehaviour {
public:
    ZARN_BEHAVIOUR(HUD_Damage)
    engine::RectTransform* m_transform = nullptr;
    engine::RectTransform* m_transformMove = nullptr;  // the rising, growing child
    std::array<engine::Text*, 2> m_text{};              // 0 damage (coloured here), 1 status
    float m_fadeTime = 2;
    float m_leftTime = 2;
    engine::CanvasGroup* m_canvasGroup = nullptr;
    engine::Transform* m_followTransform = nullptr;
    engine::Weak<engine::Object> m_follow;  // reads empty once the unit is destroyed
    float m_followHeight = 0;
    engine::Vector3 m_worldPos;  // a copy's point, from the stream
    static std::vector<HUD_Damage*> m_listHUDDamage;  // parked texts (single-player)

    // A text over `parent`: style `type` (0 damage, 1 status) shows `str` at `fontSize`,
    // `height` above the unit, for `duration` seconds. Null when it cannot be made.
    static HUD_Damage* GetOne(engine::Transform* parent, const std::string& str, int fontSize, float height, int type,
                              float duration);
    void Show(float height);
    void Recycle();

    void Update() override;
    void OnNetworkCreated(engine::net::NetObject& net, bool own) override;
    void OnDestroy() override;
    void WriteState(engine::net::StateWriter& w);
    void ReadState(engine::net::StateReader& r);

private:
    void StartTweens(engine::Vector3 start, float drift);
};
