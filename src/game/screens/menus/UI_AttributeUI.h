#pragma once
// The attribute card. Only its openers and the subject they set are here; the card itself
// comes with the menus and information screens, and until then nothing is shown.
#include <memory>

#include "engine/core/Object.h"

class NPC;
class Monster;
class CommonMonsterCtrl;
class SummonCtrl;

class UI_AttributeUI {
public:
    // The subject: 0 the hero, 1 an NPC, 2 a monster, 3 a summon. An opening overwrites
    // only the fields of its own kind.
    static int m_openType;
    static std::shared_ptr<NPC> m_npc;
    static std::shared_ptr<Monster> m_monster;
    static engine::Weak<CommonMonsterCtrl> m_monsterCtrl;  // empty when only the definition is shown
    static engine::Weak<SummonCtrl> m_summonCtrl;

    static void OpenPlayer();
    static void OpenNPC(const std::shared_ptr<NPC>& npc);
    static void OpenMonster(const std::shared_ptr<Monster>& monster, CommonMonsterCtrl* monsterCtrl);
    static void OpenSummon(SummonCtrl* summonCtrl);
    // Opens the card for the subject already set.
    static void OpenUI() {}
};
