/*
 * Gives Save an empty body: a call returns at once.
 */
#include "game/player/SaveLoadManager.h"

void SaveLoadManager::Save(bool /*isCity*/) {}
