#pragma once
// Play-script probes of the item screens: improve a bag piece as the enhancing and
// enchanting screens will (so a script can show such a piece before those screens exist).
void RegisterItemsProbes();
