#pragma once
// What play scripts may ask of co-op rooms: "roomMembers" (members of the room this client
// is in, 0 outside one), "roomGame" ("true" while the game is a room game), "roomHost"
// ("true" while this client is the room's master) and "lobbyCover" ("true" while the
// lobby's connecting cover is up, "none" while the lobby is not open).
void RegisterRoomProbes();
