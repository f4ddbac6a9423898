#pragma once
// The ground decal that shows a skill's range: a circle, a line or a fan, white while the
// hero previews a skill and red when a monster warns of one. Local decals are pooled and
// kept across scene loads; a monster's decal in a co-op room is the network object
// "SkillRangeNet", whose shape, radius and placement every copy follows.
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/net/NetBehaviour.h"
#include "engine/resources/Templates.h"

namespace engine {
class Decal;
class Texture;
namespace net {
class StateWriter;
class StateReader;
}  // namespace net
}  // namespace engine

// A decal's look: the picture projected on the ground and its tint.
struct DecalMaterial {
    std::shared_ptr<engine::Texture> texture;
    engine::Color color{1, 1, 1, 1};
};

class SkillRangeCtrl : public engine::net::NetBehaviour {
public:
    ZARN_BEHAVIOUR(SkillRangeCtrl)

    // ---- set in the template ----
    DecalMaterial m_matLine, m_matCircle, m_matFan;  // the hero's previews
    DecalMaterial m_matCircleRed, m_matFanRed;       // monsters' warnings
    engine::Decal* m_projector = nullptr;            // size = half the extent, aspect = width / length
    engine::Transform* m_transform = nullptr;

    // The stream: 0 red circle, 1 red fan, and the radius.
    int m_networkType = 0;
    float m_networkRadius = 0;

    // Parked decals, taken from the front and returned to the back.
    static std::vector<SkillRangeCtrl*> m_listSkillRangeCtrl;

    // An active decal, shape unchanged: in a room a monster's is a new network object owned
    // by this client, otherwise a parked decal or a new kept one. Null when none can be made.
    static SkillRangeCtrl* GetOne(bool isMonster);
    // Destroys a network decal (its owner only); parks a local one, never twice.
    void Recycle();

    void SetCircle(float radius);
    void SetLine(float length, float width);
    void SetFan(float radius);
    void SetCircleRed(float radius);
    void SetFanRed(float radius);

    void WriteState(engine::net::StateWriter& w);
    void ReadState(engine::net::StateReader& r);
    void OnNetworkCreated(engine::net::NetObject& net, bool own) override;
    void OnDestroy() override;

    // Builds the decal object of the templates "SkillRange" and "SkillRangeNet".
    static engine::Object* Create(engine::Transform* parent);

private:
    void Apply(const DecalMaterial& mat, float size, float aspect);
};
