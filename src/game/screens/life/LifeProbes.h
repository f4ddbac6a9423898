#pragma once
// Play-script probes for the home's beds, boxes, plots and fishing spots: stand the hero
// beside one, use it as the HUD's interact button does, put items in the bag, and read the
// player dump and the farm records.
void RegisterLifeProbes();
