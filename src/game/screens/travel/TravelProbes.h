#pragma once
// What play scripts may ask of travel: "strength"; with an argument, "openScreen" opens one
// of the travel screens the HUD's buttons open ("BigMap", "MiniMap", "Transfer",
// "Navigate", "Team", "Potion") and answers "open" or "refused", and "heroAtPoint" answers
// whether the hero stands on the current place's teleport point of that name.
void RegisterTravelProbes();
