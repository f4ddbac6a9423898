#pragma once
// What play scripts may ask about a fight: MP the hero has spent, monsters hurt, summons
// and shots in flight.
void RegisterCareerProbes();
