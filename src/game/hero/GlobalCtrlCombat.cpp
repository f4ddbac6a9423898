// The damage formula, the fan and line hit shapes, the list of units monsters may target
// and the element effects.
#include <algorithm>
#include <cmath>

#include "engine/core/Statics.h"
#include "game/allies/SummonCtrl.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/NetworkPlayer.h"
#include "game/core/PlayerUnit.h"
#include "game/hero/InstantEffectCtrl.h"
#include "game/hero/PlayerCtrl.h"
#include "game/player/Player.h"
#include "game/monsters/GameCanyonTargetCtrl.h"

std::vector<PlayerUnit*> GlobalCtrl::m_tmpListPlayerUnit;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(GlobalCtrl::m_tmpListPlayerUnit);
}  // namespace

float GlobalCtrl::CalculateDamage(float attackVal, float poisonDamage, float defenceVal, float resist,
                                  float poisonResist) {
    float base = 1;
    if (attackVal >= defenceVal) {
        // A negative defence (after debuffs) must not reach the pole of d / (d + 1):
        // its reduction counts as none, its gap still adds to the attack.
        float d = std::max(defenceVal, 0.0f) * 0.06f;
        base = (110 - std::min(resist, 100.0f)) * (attackVal - defenceVal) * (1 - d / (d + 1)) * 0.01f;
        if (!(base >= 1)) base = 1;
    }
    float poison = 0;
    if (poisonResist < 100) poison = (100 - poisonResist) * poisonDamage * 0.01f;
    // A negative poison value (from a mod table) must not turn the hit into healing.
    if (!(poison > 0)) poison = 0;
    return base + poison;
}

bool GlobalCtrl::JudgeInFanRange(engine::Vector3 pos, float radius, engine::Vector3 fanPos,
                                 engine::Vector3 fanForward, float fanAngle, float fanRadius) {
    engine::Vector3 v = pos - fanPos;
    float sqr = v.SqrMagnitude();
    float reach = radius + fanRadius;
    if (sqr > reach * reach) return false;
    double n = std::sqrt((double)sqr * (double)fanForward.SqrMagnitude());
    double angle = 0;
    if (n >= 1e-15) {
        double cosA = std::clamp((double)engine::Vector3::Dot(v, fanForward) / n, -1.0, 1.0);
        angle = std::acos(cosA) * 57.29578;
    }
    return angle <= fanAngle;
}

bool GlobalCtrl::JudgeInLineRange(engine::Vector3 pos, float radius, engine::Vector3 linePos,
                                  engine::Vector3 lineForward, float lineLength, float lineWidth) {
    float reach = radius + lineLength;
    if ((pos - linePos).SqrMagnitude() > reach * reach) return false;
    engine::Vector3 end = linePos + lineForward * lineLength;
    return PointDisToLine(linePos, end, pos) <= radius + lineWidth;
}

float GlobalCtrl::PointDisToLine(engine::Vector3 linEnd1, engine::Vector3 linEnd2, engine::Vector3 pnt) {
    auto dis = [](engine::Vector3 p, engine::Vector3 q) {
        double dx = (double)p.x - q.x, dz = (double)p.z - q.z;
        return std::sqrt(dx * dx + dz * dz);
    };
    double a = dis(linEnd1, linEnd2);
    if (a <= 0.001) return 0;
    double b = dis(linEnd2, pnt);
    if (b <= 0.001) return 0;
    double c = dis(linEnd1, pnt);
    if (c <= 0.001) return 0;
    if (b * b >= a * a + c * c) return (float)c;
    if (c * c >= a * a + b * b) return (float)b;
    double p = (a + b + c) / 2;
    // Rounding can make the product slightly negative for a point on the segment's axis;
    // that point is on the line, not off it.
    double s = std::max(p * (p - a) * (p - b) * (p - c), 0.0);
    return (float)(2 * std::sqrt(s) / a);
}

float GlobalCtrl::PointLength(float x1, float y1, float x2, float y2) {
    return std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2));
}

const std::vector<PlayerUnit*>& GlobalCtrl::GetListPlayerUnit() {
    m_tmpListPlayerUnit.clear();
    for (SummonCtrl* summon : m_listSummonCtrl)
        if (summon) m_tmpListPlayerUnit.push_back(summon);
    if (NetworkPlayer::m_isMultiPlayer) {
        // A hero whose copy has gone leaves an empty handle until its list entry goes.
        for (const auto& hero : NetworkPlayer::m_listPlayerCtrl)
            if (PlayerCtrl* p = hero.Get()) m_tmpListPlayerUnit.push_back(p);
    } else if (PlayerCtrl* hero = Player::m_playerCtrl.Get()) {
        m_tmpListPlayerUnit.push_back(hero);
    }
    if (GameCanyonTargetCtrl::m_targetCtrl) m_tmpListPlayerUnit.push_back(GameCanyonTargetCtrl::m_targetCtrl);
    return m_tmpListPlayerUnit;
}

namespace {
const char* const kHitEffect[] = {"HitPhysic", "HitWater", "HitFire", "HitThunder", "HitDark"};
const char* const kRainEffect[] = {"RainPhysic", "RainWater", "RainFire", "RainThunder", "RainDark"};

}  // namespace

std::string GlobalCtrl::GetElementEffectName(BattleAttribute battleAttribute, bool rain) {
    int i = (int)battleAttribute;
    if (i < 0 || i > 4) return "";  // the element can come from a peer
    return (rain ? kRainEffect : kHitEffect)[i];
}

void GlobalCtrl::GenHitEffect(BattleAttribute battleAttribute, engine::Vector3 pos) {
    std::string name = GetElementEffectName(battleAttribute, false);
    if (!name.empty()) InstantEffectCtrl::GenOne(name, nullptr, pos, -1);
}

void GlobalCtrl::GenRainEffect(BattleAttribute battleAttribute, engine::Vector3 pos) {
    std::string name = GetElementEffectName(battleAttribute, true);
    if (!name.empty()) InstantEffectCtrl::GenOne(name, nullptr, pos, -1);
}
