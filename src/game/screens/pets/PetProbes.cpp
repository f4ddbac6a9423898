/*
 * Registers two play-script probes that read the pet's state at the moment a script asks and
 * change nothing.
 */
#include "game/screens/pets/PetProbes.h"

#include <string>

#include "engine/script/PlayScript.h"
#include "game/allies/PetCtrl.h"
#include "game/player/Player.h"

void RegisterPetProbes() {
    using engine::PlayScript;
    PlayScript::RegisterProbe("pet", [] {
        if (!Player::m_hasPet) return std::string("none");
        PetCtrl* pet = Player::m_petCtrl.Get();
        // A missing body and an inactive one both read as "away".
        bool out = pet && pet->object()->activeInHierarchy();
        return std::string(PetCtrl::TemplateName(Player::m_petInfo.m_battleAttribute)) + (out ? " out" : " away");
    });
    PlayScript::RegisterProbe("petKills", [] { return std::to_string(PetCtrl::m_killNum); });
}
