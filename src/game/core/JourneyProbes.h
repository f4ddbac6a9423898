#pragma once
// Play-script probes for a new player's journey through the world: walk to the nearest
// monster or to a piece of furniture the way the navigation screen walks the hero, count
// the monsters within a shooter's reach, deal the blows that fell the hero, tell how much
// strength is missing, and count the chests lying around.
void RegisterJourneyProbes();
