#pragma once
// What play scripts can read of the game: the current screen, the tips on screen, the
// start-up progress, the music, and the player model's dump.
void RegisterGameProbes();
