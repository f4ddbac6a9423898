#pragma once
// What play scripts may ask of travel: "strength"; with an argument, "openScreen" opens one
// of the travel screens the HUD's buttons open ("BigMap", "MiniMap", "Transfer",
// "Navigate", "Team", "Potion") and answers "open" or "refused", and "heroAtPoint" answers
// whether the hero stands on the current place's teleport point of that name; "autoWalk"
// tells whether the hero walks by itself, and "nearNPC" (an NPC id) whether it stands
// within 3 units of that NPC.
void RegisterTravelProbes();
