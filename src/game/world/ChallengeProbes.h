#pragma once
// What play scripts can read of the canyon defence and the god trial:
//   "canyon"          "none", "wave N", "holding" (the outcome waits for a clear field),
//                     "won", "lost" or "ended" (it had no waves);
//   "canyonTargetHP"  the target's HP rounded up, or "none";
//   "canyonBar"       the target's HP bar: "none", "off" (parked off-screen) or "shown P%", P rounded down;
//   "canyonWins", "trialsCleared"   the player's counters;
//   "trial"           "none", "stage N" (N stages started) or "ended";
//   "trialBosses"     bosses of the current stage still alive;
// the dumper "challenge" (all of the above at once), and with an argument "heroLevelUp",
// which raises the hero to a level through the experience fights pay (a developer way
// past the hours of play a challenge asks of a new hero).
void RegisterChallengeProbes();
