#pragma once
// The attribute card: one character's picture, name, three info lines, a description and 30
// labelled rows of combat figures, for the hero, an NPC, a monster (live, or only its
// definition) or a summon. The figures are read once at opening; the card keeps no pointer
// to a live monster or summon, only weak handles that read as empty once it is gone.
#include <array>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "game/core/UI_Base.h"

class NPC;
class Monster;
class CommonMonsterCtrl;
class SummonCtrl;

class UI_AttributeUI : public UI_Base {
public:
    ZARN_BEHAVIOUR(UI_AttributeUI)
    static constexpr int kRowNum = 30;
    enum OpenType { kPlayer = 0, kNPC = 1, kMonster = 2, kSummon = 3 };

    // The subject. An opening overwrites only the fields of its own kind.
    static int m_openType;
    static std::shared_ptr<NPC> m_npc;
    static std::shared_ptr<Monster> m_monster;
    static engine::Weak<CommonMonsterCtrl> m_monsterCtrl;  // empty when only the definition is shown
    static engine::Weak<SummonCtrl> m_summonCtrl;
    static UI_AttributeUI* m_UI;

    engine::Text* m_textTitle = nullptr;
    engine::Image* m_imageCG = nullptr;
    engine::Text* m_textName = nullptr;
    engine::Text* m_textInfo[3] = {};
    engine::Text* m_textDescription = nullptr;
    engine::Text* m_textInfoStatic[kRowNum] = {};
    engine::Text* m_textInfoDynamic[kRowNum] = {};

    static void OpenPlayer();
    static void OpenNPC(const std::shared_ptr<NPC>& npc);
    static void OpenMonster(const std::shared_ptr<Monster>& monster, CommonMonsterCtrl* monsterCtrl);
    // A fellow NPC opens the card of its NPC.
    static void OpenSummon(SummonCtrl* summonCtrl);
    // Opens the card for the subject already set.
    static void OpenUI();
    void ButtonClosePress();

    // Every text of the card for the subject set, as the card shows it.
    struct Card {
        std::string title, sprite, name, description;
        std::array<std::string, 3> info;
        std::array<std::string, kRowNum> labels, values;
    };
    static Card ReadCard();
    // The live monster of the subject: null when it is gone, recycled, or now plays
    // another monster.
    static CommonMonsterCtrl* LiveMonsterCtrl();

    void Start() override { RefreshAll(); }
    void Update() override;
    void OnDestroy() override;
    static engine::Object* Create(engine::Transform* parent);

private:
    void RefreshAll();
    engine::Text* m_textClose = nullptr;
};
