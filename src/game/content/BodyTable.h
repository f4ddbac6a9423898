#pragma once
// The body of each look (assets/Looks/Bodies.json): its footprint radius, its height, its
// hit circle and its core marker, measured once on its packaged model (tools/
// zarn-body-sizes) and committed, so the sizes that the rules read are the same whether
// or not the art set is installed.
//
//   {"bodies": {"Goblin": {"radius": 0.32, "height": 1.1,
//                          "circle": [0, 0.5, 0.24], "core": [0, 0.66, 0.3]}}}
// Points are on the body: x right, y up, z forward, world units. An entry with a value
// out of bounds is refused with a log line naming it; its kind keeps the default body.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/resources/Json.h"

struct BodySize {
    float radius = 0.4f;
    float height = 1.8f;
    engine::Vector3 circle{0, 1, 0.3f};
    engine::Vector3 core{0, 1.1f, 0.3f};

    // Shots fly about one unit over the ground (a hero's bow and staff), so a body's collider
    // reaches at least this high however small its model is: a toad is still hit by an arrow.
    static constexpr float kMinColliderHeight = 1.5f;

    // Bounds of a sane body: from a beetle to the demon king.
    static constexpr float kMinRadius = 0.15f, kMaxRadius = 3.0f;
    static constexpr float kMinHeight = 0.3f, kMaxHeight = 12.0f;
};

class BodyTable {
public:
    // The body of a look, or null when the table has no sound entry of that name.
    static const BodySize* Find(std::string_view look);
    // Every entry's name, sound or refused.
    static std::vector<std::string> Names();
    // Reads one entry; false with what is wrong ("radius 0 is not within 0.15..3").
    static bool Read(engine::JsonValue entry, BodySize& out, std::string& problem);
    // The table's text instead of Looks/Bodies (tests); "" reads the file again.
    static void SetTextForTests(std::string text);
};
