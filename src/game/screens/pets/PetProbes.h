#pragma once
// Play-script probes of the pet: "pet" (its element and whether its body is out, or
// "none") and "petKills" (monsters its shots finished).
void RegisterPetProbes();
