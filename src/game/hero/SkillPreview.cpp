/*
 * Looks up a skill's range in a fixed table and keeps a ground decal of that shape by the hero
 * while a button is held. Down ends the old preview, loads the slot's skill ID and level values
 * into the statics, takes a decal from SkillRangeCtrl and sizes it; UpdateSkillPreview then places
 * and turns it, and Up gives it back. All buttons share these statics, so the values must be
 * loaded before a row is sized, and a non-null m_skillRangeCtrl is what marks a preview as held.
 */
#include "game/hero/SkillPreview.h"

#include <cmath>

#include "engine/core/Statics.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "game/content/Skill.h"
#include "game/core/GameSetting.h"
#include "game/core/GlobalCtrl.h"
#include "game/hero/PlayerCtrl.h"
#include "game/hero/SkillRangeCtrl.h"
#include "game/hero/UI_GameUI.h"
#include "game/player/Player.h"

using engine::Quaternion;
using engine::Vector3;

std::string SkillPreview::m_skillID;
float SkillPreview::m_valueA = 0;
float SkillPreview::m_valueB = 0;
float SkillPreview::m_valueC = 0;
SkillRangeCtrl* SkillPreview::m_skillRangeCtrl = nullptr;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(SkillPreview::m_skillID, SkillPreview::m_valueA,
                                                 SkillPreview::m_valueB, SkillPreview::m_valueC,
                                                 SkillPreview::m_skillRangeCtrl);
}  // namespace

ZARN_REGISTER_BEHAVIOUR(SkillPreview);

namespace {

enum class Shape { Circle, Line, Fan };
enum class Val { Fixed, A, B };  // a size from the row, or the skill's table value A or B
enum class Anchor { Hero, Ahead4, Ahead6, Ahead1_2 };
// Unchanged is used by the circle rows alone, which look the same from every side. A pooled decal
// may still carry the rotation of an earlier use, so the line and fan rows name a facing.
enum class Facing { Unchanged, Hero, Arrow, Aim };

// One skill's shape, size and placement. f1 and f2 count only where the matching Val is Fixed, and
// v2 and f2 are read only for a Line.
struct Row {
    const char* id;
    Shape shape;
    Val v1;
    float f1;  // radius or length
    Val v2;
    float f2;  // width of a line
    Anchor anchor;
    Facing facing;
};

// SK1028 has a fixed length and a variable width: with A = 3 it draws a bar 3 wide and 0.5 deep
// that starts 1.2 ahead of the hero.
constexpr Row kRows[] = {
    {"SK1011", Shape::Circle, Val::Fixed, 3, Val::Fixed, 0, Anchor::Ahead4, Facing::Unchanged},
    {"SK1016", Shape::Circle, Val::Fixed, 5, Val::Fixed, 0, Anchor::Hero, Facing::Unchanged},
    {"SK1036", Shape::Circle, Val::Fixed, 5, Val::Fixed, 0, Anchor::Hero, Facing::Unchanged},
    {"SK1038", Shape::Circle, Val::Fixed, 5, Val::Fixed, 0, Anchor::Hero, Facing::Unchanged},
    {"SK1043", Shape::Circle, Val::Fixed, 5, Val::Fixed, 0, Anchor::Hero, Facing::Unchanged},
    {"SK1040", Shape::Circle, Val::Fixed, 8, Val::Fixed, 0, Anchor::Ahead6, Facing::Unchanged},
    {"SK1020", Shape::Circle, Val::Fixed, 10, Val::Fixed, 0, Anchor::Hero, Facing::Unchanged},
    {"SK1052", Shape::Circle, Val::Fixed, 10, Val::Fixed, 0, Anchor::Hero, Facing::Unchanged},
    {"SK1025", Shape::Circle, Val::Fixed, 20, Val::Fixed, 0, Anchor::Hero, Facing::Unchanged},
    {"SK1015", Shape::Circle, Val::A, 0, Val::Fixed, 0, Anchor::Ahead6, Facing::Unchanged},
    {"SK1019", Shape::Circle, Val::A, 0, Val::Fixed, 0, Anchor::Hero, Facing::Unchanged},
    {"SK1037", Shape::Circle, Val::A, 0, Val::Fixed, 0, Anchor::Hero, Facing::Unchanged},
    {"SK1027", Shape::Circle, Val::B, 0, Val::Fixed, 0, Anchor::Ahead4, Facing::Unchanged},
    {"SK1041", Shape::Fan, Val::Fixed, 5, Val::Fixed, 0, Anchor::Hero, Facing::Hero},
    {"SK1050", Shape::Fan, Val::Fixed, 5, Val::Fixed, 0, Anchor::Hero, Facing::Hero},
    {"SK1005", Shape::Line, Val::Fixed, 15, Val::Fixed, 1, Anchor::Hero, Facing::Hero},
    {"SK1030", Shape::Line, Val::Fixed, 15, Val::Fixed, 2, Anchor::Hero, Facing::Arrow},
    {"SK1044", Shape::Line, Val::Fixed, 10, Val::Fixed, 0.1f, Anchor::Hero, Facing::Aim},
    {"SK1046", Shape::Line, Val::Fixed, 10, Val::Fixed, 0.1f, Anchor::Hero, Facing::Aim},
    {"SK1010", Shape::Line, Val::A, 0, Val::Fixed, 1.5f, Anchor::Hero, Facing::Hero},
    {"SK1047", Shape::Line, Val::A, 0, Val::Fixed, 1.5f, Anchor::Hero, Facing::Hero},
    {"SK1031", Shape::Line, Val::B, 0, Val::Fixed, 0.5f, Anchor::Hero, Facing::Aim},
    {"SK1028", Shape::Line, Val::Fixed, 0.5f, Val::A, 0, Anchor::Ahead1_2, Facing::Hero},
};

// Null means the skill has no preview; both callers then stop without touching a decal.
const Row* FindRow(const std::string& id) {
    for (const Row& r : kRows)
        if (id == r.id) return &r;
    return nullptr;
}

// Reads the statics that Down filled, so the result is right only after GetValue has run for the
// current skill.
float Value(Val v, float fixed) {
    switch (v) {
        case Val::A: return SkillPreview::m_valueA;
        case Val::B: return SkillPreview::m_valueB;
        default: return fixed;
    }
}

// A direction with no length on the ground keeps the decal's facing.
void Face(engine::Transform& t, Vector3 dir) {
    dir.y = 0;
    // The limit is on the squared length, so 1e-10 stands for 0.00001 units. NaN passes the first
    // comparison, which is why the finite test is needed as well.
    if (dir.SqrMagnitude() < 1e-10f || !std::isfinite(dir.SqrMagnitude())) return;
    t.SetRotation(Quaternion::LookRotation(dir));
}

}  // namespace

SkillPreview* SkillPreview::Attach(engine::Object* button, int index) {
    if (!button) return nullptr;
    auto* p = button->GetComponent<SkillPreview>();
    // A preview already on the button is reused, so a repeated call only changes its slot.
    if (!p) p = button->AddComponent<SkillPreview>();
    p->m_index = index;
    return p;
}

void SkillPreview::Down() {
    // m_index is a public field, so it is checked before it indexes the covers and the worn
    // skills.
    if (m_index < 0 || m_index >= 6) return;
    if (UI_GameUI* hud = UI_GameUI::m_UI) {
        engine::Image* cover = hud->m_imageSkillCover[m_index];
        // Shown (active and enabled): the skill cannot be used now, so keep what is shown.
        if (cover && cover->isActiveAndEnabled()) return;
    }
    // Comes after the cover test, so pressing a covered button leaves a held preview alone, but
    // before the lookups, so a skill without a row still ends the old one.
    Up();
    m_skillID = Player::m_wearingSkill[m_index];
    auto it = GlobalCtrl::m_dicSkill.find(m_skillID);
    if (it == GlobalCtrl::m_dicSkill.end() || !it->second) return;
    // The table values, without the equipment factors a cast applies.
    it->second->GetValue(Player::GetSkillLevel(m_skillID) - 1, m_valueA, m_valueB, m_valueC);
    const Row* row = FindRow(m_skillID);
    if (!row) return;
    SkillRangeCtrl* decal = SkillRangeCtrl::GetOne(false);
    if (!decal) return;
    // Must be stored before the update below, which does nothing while the pointer is null.
    m_skillRangeCtrl = decal;
    float a = Value(row->v1, row->f1);
    switch (row->shape) {
        case Shape::Circle: decal->SetCircle(a); break;
        case Shape::Fan: decal->SetFan(a); break;
        case Shape::Line: decal->SetLine(a, Value(row->v2, row->f2)); break;
    }
    UpdateSkillPreview();  // in place from the first frame it shows
}

void SkillPreview::Up() {
    if (m_skillRangeCtrl) m_skillRangeCtrl->Recycle();
    // Once recycled, the decal may be handed to another user, so this pointer must not go on
    // moving it.
    m_skillRangeCtrl = nullptr;
}

void SkillPreview::UpdateSkillPreview() {
    if (!m_skillRangeCtrl) return;
    PlayerCtrl* hero = Player::m_playerCtrl.Get();
    const Row* row = FindRow(m_skillID);
    // Without a hero the decal stays where it last lay; it is not given back here.
    if (!hero || !row) return;
    engine::Transform& t = m_skillRangeCtrl->transform();
    const Vector3 pos = hero->transform().position(), fwd = hero->transform().forward();
    switch (row->anchor) {
        case Anchor::Hero: t.SetPosition(pos); break;
        case Anchor::Ahead4: t.SetPosition(pos + fwd * 4); break;
        case Anchor::Ahead6: t.SetPosition(pos + fwd * 6); break;
        case Anchor::Ahead1_2: t.SetPosition(pos + fwd * 1.2f); break;
    }
    switch (row->facing) {
        case Facing::Unchanged: break;
        case Facing::Hero: Face(t, fwd); break;
        case Facing::Arrow:
            Face(t, hero->m_transformArrowBase ? hero->m_transformArrowBase->forward() : fwd);
            break;
        // The aim direction is asked for again on each call, so the line follows a changing aim.
        // Without auto aim it points where the hero faces.
        case Facing::Aim: Face(t, PlayerCtrl::m_isAutoAim ? hero->GetAutoAimVec(false) : fwd); break;
    }
}

void SkillPreview::Update() {
    if (!GameSetting::m_xboxController || m_index < 0 || m_index >= 6) return;
    // Read only after the range test, because kPadKey has six entries.
    const int key = kPadKey[m_index];
    if (engine::Input::GetKeyDown(key)) Down();
    else if (engine::Input::GetKeyUp(key)) Up();
}
