#pragma once
// Play-script probes of the record screens: the held titles, opening each record screen
// or card directly, and filling the records for a look at full screens.
void RegisterRecordsProbes();
