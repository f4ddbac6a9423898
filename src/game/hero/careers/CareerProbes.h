#pragma once
// Play-script probes of the careers: "wearSkill" (arg "SLOT:ID") wears a skill in a slot, as
// a script's stand-in for the skill screen, and answers "worn" or "refused"; "previewSkill"
// (arg a slot, or "up") holds or releases that slot's preview; "skillRange" answers the held
// preview's shape ("none", or "circle|line|fan SIZE"). And what a fight did: MP the hero has
// spent, monsters hurt, summons and shots in flight.
void RegisterCareerProbes();
