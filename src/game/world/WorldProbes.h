#pragma once
// What play scripts can read of the current place: the probes "place" (its id, empty
// while loading) and "loadProgress" (the loading steps shown: "10,60,70,90"), and the
// dumper "world" (the place, heroes, live monsters, chests and NPC bodies); with an
// argument, "travel" starts loading a place (a developer way to reach it from a script).
#include <string>

void RegisterWorldProbes();
// The "world" dump's JSON text.
std::string DumpWorldJson();
