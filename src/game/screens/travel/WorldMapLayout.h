#pragma once
// Where each demo place sits on the painted world map. The map screen places its markers
// from this table and the art tool paints the land, roads and place pictures to match, so
// the two never drift apart. Positions are shares of the map (0..1, origin lower left).
#include <string_view>

namespace worldmap {

// What a place's picture shows.
enum class Terrain { Town, Harbour, Meadow, Forest, Marsh, Highland, Outpost, Fortress, Canyon, Temple, Castle };

struct MapPlace {
    const char* id;
    float u, v;
    Terrain terrain;
};

inline constexpr MapPlace kPlaces[] = {
    {"GP1001", 0.30f, 0.46f, Terrain::Town},     {"GP1002", 0.85f, 0.50f, Terrain::Harbour},
    {"GP1003", 0.43f, 0.30f, Terrain::Meadow},   {"GP1004", 0.20f, 0.70f, Terrain::Forest},
    {"GP1005", 0.56f, 0.16f, Terrain::Marsh},    {"GP1006", 0.60f, 0.70f, Terrain::Highland},
    {"GP1007", 0.74f, 0.80f, Terrain::Outpost},  {"GP1008", 0.40f, 0.84f, Terrain::Fortress},
    {"GP1009", 0.67f, 0.36f, Terrain::Canyon},   {"GP1010", 0.13f, 0.22f, Terrain::Temple},
    {"GP1023", 0.89f, 0.86f, Terrain::Castle},
};

// The map's size on the screen (canvas units at 1920x1080) and its pictures' pixels.
inline constexpr float kMapWidth = 1380, kMapHeight = 980;
inline constexpr int kPictureSize = 150;  // each place picture is square

inline const MapPlace* Find(std::string_view id) {
    for (const MapPlace& p : kPlaces)
        if (id == p.id) return &p;
    return nullptr;
}

}  // namespace worldmap
