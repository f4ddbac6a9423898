/*
 * Gives MeleeCycle the bandit's numbers: reach, evasion, two hit shapes and recovery.
 */
#include "game/monsters/kinds/M_BanditCtrl.h"

ZARN_REGISTER_BEHAVIOUR(M_BanditCtrl);

const MeleeRecord& M_BanditCtrl::Form() const {
    static const MeleeRecord k =
        Melee(12, 2).Evades(6, 3, 5).Reach(1.1f, 10).Uniform({{Line(1.4f, 0.2f)}, {Fan(70, 1.4f)}}).Recover(2);
    return k;
}
