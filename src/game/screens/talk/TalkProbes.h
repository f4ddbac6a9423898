#pragma once
// Play-script probes of talking and missions: walking up to an NPC (or to the first one here
// whose menu lists an option: "walkToNPCOffering"), today's offers, the
// accepted missions with their progress and days ("missionsLeft": how many still want more),
// and an NPC's favour.
void RegisterTalkProbes();
