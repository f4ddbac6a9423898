#pragma once
// The hero's state stream in a room, field by field in the order its owner writes them each
// network tick: one shape for the hero, and for the tools and benchmarks that speak as one.
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/net/NetObject.h"

struct HeroStream {
    float speed = 1;          // the animator's
    int32_t animState = 0;    // "AnimState"
    int32_t element = 0;      // BattleAttribute
    bool thorns = false;      // the worn armour rebounds
    float defence = 0;
    float invisibleTime = 0;
    bool emperor = false;     // holds the title "GT1004"
    engine::Vector3 position;
    engine::Quaternion rotation = engine::Quaternion::Identity();
    float attack = 0;         // what the receivers bound its damage calls by

    static constexpr size_t kFields = 10;

    void Write(engine::net::StateWriter& w) const {
        w.Write(speed);
        w.Write(animState);
        w.Write(element);
        w.Write(thorns);
        w.Write(defence);
        w.Write(invisibleTime);
        w.Write(emperor);
        w.Write(position);
        w.Write(rotation);
        w.Write(attack);
    }
    // False, with the fields half read, when the stream has another shape.
    bool Read(engine::net::StateReader& r) {
        speed = r.Next<float>();
        animState = r.Next<int32_t>();
        element = r.Next<int32_t>();
        thorns = r.Next<bool>();
        defence = r.Next<float>();
        invisibleTime = r.Next<float>();
        emperor = r.Next<bool>();
        position = r.Next<engine::Vector3>();
        rotation = r.Next<engine::Quaternion>();
        attack = r.Next<float>();
        return r.Ok();
    }
};
