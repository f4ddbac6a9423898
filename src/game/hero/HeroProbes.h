#pragma once
// Play-script probes of the hero ("heroTravel", "cameraFollows", "heroAnimState").
void RegisterHeroProbes();
