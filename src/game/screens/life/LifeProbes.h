#pragma once
// Play-script probes for the home's beds, boxes, plots and fishing spots: stand the hero
// beside one, use it as the HUD's interact button does, put items in the bag, and read the
// player dump and the farm records.
#include <string>

class InteractCtrl;

void RegisterLifeProbes();

// A live interactable by its own name or its group's ("HomeBed" or "HomeBedMark").
InteractCtrl* FindInteractable(const std::string& name);
