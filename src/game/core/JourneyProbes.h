#pragma once
// Play-script probes for a new player's journey through the world: walk to the nearest
// monster the way the navigation screen walks the hero, and count the chests lying around.
void RegisterJourneyProbes();
