#pragma once
// Play-script probes of the live monsters: "monsterNearHero" (how many stand within 2.5
// units of the hero), "monsterAttacking" (how many are busy with an attack or its
// recovery), "monsterDying"; "monsterKills" (every kill the save counts), "markKills"
// (marks that count) and "killsSinceMark".
void RegisterMonsterProbes();
