/*
 * Creates a child object with the marker component and fixes its tint and size once, from the
 * monster's demon and boss flags at that moment.
 */
#include "game/hero/MiniMapTagCtrl.h"

#include "game/content/Monster.h"

MiniMapTagCtrl* MiniMapTagCtrl::GenOne(const Monster& monster, engine::Transform* parent) {
    engine::Object* o = engine::Object::Create("MiniMapTag", parent);
    auto* tag = o->AddComponent<MiniMapTagCtrl>();
    tag->m_color = monster.m_isDemon ? engine::Color(1, 0, 0, 0.5f) : engine::Color(1, 0.5f, 1, 0.5f);
    if (monster.m_isBoss) o->transform().SetLocalScale(engine::Vector3::One() * 15);
    return tag;
}
