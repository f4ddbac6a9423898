#pragma once
// The main HUD screen, the root screen of every place: the hero's bars and numbers, the six
// worn skill buttons with their costs and cool-downs, the panel of the monster last hit and
// of the NPC in front, the place, date and season, the interaction target of a city, the
// chest button, the fellow orders, the pad buttons, and the doors to the other screens.
// It holds the skill cool-downs and pays for a skill that fires (UseSkill).
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Widgets.h"
#include "game/core/UI_Base.h"

class CommonMonsterCtrl;
class CommonInteract;
class Skill;
namespace engine {
class RectTransform;
}

class UI_GameUI : public UI_RootBase {
public:
    ZARN_BEHAVIOUR(UI_GameUI)
    static constexpr int kSkillNum = 6;

    static UI_GameUI* m_UI;
    // Seconds of cool-down left per worn skill slot.
    static std::array<float, kSkillNum> m_skillCD;
    // The monster whose HP the top panel shows and the seconds it stays (set by the monster
    // side on each hit).
    static CommonMonsterCtrl* m_targetMonsterCtrl;
    static float m_targetMonsterTime;

    // ---- the template's widgets ----
    engine::Object* m_partTargetMonsterInfo = nullptr;
    engine::Object* m_partTargetNPCInfo = nullptr;
    engine::Object* m_partCity = nullptr;
    engine::Object* m_partField = nullptr;
    engine::Object* m_partMiniMap = nullptr;
    engine::Object* m_partHP = nullptr;
    engine::Object* m_partBigMapButton = nullptr;
    engine::Object* m_tagNewMission = nullptr;
    engine::Object* m_partFellow = nullptr;
    engine::Object* m_partFellowList = nullptr;
    std::array<engine::Image*, 3> m_imageFellowTag{};
    std::array<engine::Object*, 3> m_fellowIcon{};
    std::array<engine::Image*, 3> m_imageFellowIcon{};
    std::array<engine::Text*, 3> m_textFellowLevel{};
    engine::Text* m_textNewMissionCount = nullptr;
    engine::Image* m_imagePickChest = nullptr;
    std::array<engine::RectTransform*, 3> m_transformRightDown{};
    engine::Text* m_textPlaceName = nullptr;
    engine::Text* m_textDate = nullptr;
    engine::Text* m_textSeason = nullptr;
    engine::Text* m_textStrength = nullptr;
    engine::Text* m_textStrengthLimit = nullptr;
    engine::Text* m_textMoney = nullptr;
    engine::Object* m_partInteract = nullptr;
    engine::Image* m_imageInteract = nullptr;
    engine::Text* m_textAttack = nullptr;
    engine::Text* m_textDefence = nullptr;
    engine::Text* m_textHP = nullptr;
    engine::Text* m_textMP = nullptr;
    engine::Slider* m_sliderHP = nullptr;
    engine::Slider* m_sliderMP = nullptr;
    engine::Slider* m_sliderExp = nullptr;
    engine::Image* m_imageHP = nullptr;
    engine::Image* m_imageHPAdding = nullptr;
    engine::Image* m_imageMPAdding = nullptr;
    std::array<engine::Button*, kSkillNum> m_buttonSkill{};
    std::array<engine::Image*, kSkillNum> m_imageSkill{};
    std::array<engine::Image*, kSkillNum> m_imageSkillCover{};
    std::array<engine::Text*, kSkillNum> m_textSkillCD{};
    std::array<engine::Text*, kSkillNum> m_textSkillMP{};
    engine::Text* m_textPotionNum = nullptr;
    engine::Image* m_imageTargetMonsterIcon = nullptr;
    engine::Text* m_textTargetMonsterName = nullptr;
    engine::Text* m_textTargetMonsterLevel = nullptr;
    engine::Text* m_textTargetHP = nullptr;
    engine::Slider* m_sliderTargetHP = nullptr;
    engine::Image* m_imageTargetHP = nullptr;
    engine::Text* m_textTargetAttackVal = nullptr;
    engine::Text* m_textTargetDefenceVal = nullptr;
    engine::Image* m_imageTargetNPCIcon = nullptr;
    engine::Text* m_textTargetNPCName = nullptr;
    engine::Text* m_textTargetRelationship = nullptr;
    engine::Text* m_textTargetNPCRace = nullptr;
    engine::Text* m_textTargetNPCCareer = nullptr;
    engine::Text* m_textTargetMission = nullptr;  // a mission to hand in, or one on offer
    engine::Text* m_textBigMap = nullptr;
    engine::Image* m_imageAttackNumBack = nullptr;
    engine::Text* m_textAttackNum = nullptr;
    engine::Object* m_buttonNavigate = nullptr;
    std::array<engine::Object*, 10> m_partXBox{};
    // "1"-"6" on the skill buttons, shown while the keyboard plays (a play key was pressed
    // and no finger has touched the screen since) and the pad's hints are off.
    std::array<engine::Object*, kSkillNum> m_partKey{};
    bool m_keyboardInUse = false;
    std::array<std::string, 6> m_spriteInteract;  // by CommonInteract::GetSpriteIndex
    engine::Object* m_buttonPet = nullptr;
    engine::Image* m_imagePet = nullptr;
    std::string m_spriteEgg;

    CommonInteract* m_targetInteract = nullptr;

    int GetSortOrder() const override { return 10; }

    // Resets the cool-downs and the target monster, activates the HUD, makes it current,
    // refreshes it and sets the fellows to follow.
    static void ShowUI();
    static void HideUI();
    static void RefreshStatic();
    // The outdoor rules alone (the minimap and big-map button while not indoors, the
    // navigation button in a city outdoors): going through a door applies them.
    static void RefreshOutdoorParts();
    static void RefreshDynamic();
    // A skill really fired: its slot's cool-down (less the equipment's), its MP, its
    // experience. A skill no longer worn puts its cool-down on no slot.
    static void UseSkill(const std::shared_ptr<Skill>& skill);
    // The MP a skill costs now (the magic-master factor while it runs).
    static float GetSkillCost(const Skill& skill);
    // The worn skill of a slot; null for an empty slot or an id the tables lack.
    static std::shared_ptr<Skill> GetWornSkill(int index);

    // ---- handlers ----
    static void ButtonSkillPress(int index);
    // The keys 1-6 and the pad press a skill slot only where its button is shown (never
    // in a city or indoors, where the skill buttons are hidden), then as the button does.
    static void SkillSlotPress(int index);
    static void ButtonMenuPress();
    static void ButtonMiniMapPress();
    static void ButtonLogPress();
    static void ButtonMissionPress();
    static void ButtonBagPress();
    static void ButtonAdStorePress();
    static void ButtonBigMapPress();
    static void ButtonPotionPress();
    static void ButtonInteractPress();
    static void ButtonTargetNPCInfoPress();
    static void ButtonTargetMonsterInfoPress();
    static void ButtonPickChestPress();
    static void ButtonFellowPress(int index);
    static void ButtonFellowIconPress();
    static void ButtonNavigatePress();
    static void ButtonPetPress();
    // Whether the pad's A goes to the interact button this frame (a city with a target);
    // the skill preview leaves such a press alone, so one press does one thing.
    static bool PadAInteracts();

    // The interaction rule: a candidate at distance d within `judgeDis` wins when its angle
    // to the hero's facing is below `bestAngle` and not above its limit; it then lowers
    // `bestAngle`. Ties keep the earlier candidate.
    static bool IsBetterTarget(engine::Vector3 heroPos, engine::Vector3 heroForward, engine::Vector3 pos,
                               float judgeDis, const std::function<float(float)>& angleLimit, float& bestAngle);
    // The HP bar colour for an HP share.
    static engine::Color GetBarColor(float share);

    void Awake() override;
    void Start() override;
    void Update() override;
    // Losing the focus and a quit request (the window's close button, the desktop's quit,
    // SIGTERM) save alike, so closing the game loses nothing since the last save.
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    static engine::Object* Create(engine::Transform* parent);

    // What the buttons check first: a held skill preview; that or a dying hero blocks most
    // buttons. HeroIdle puts the hero back to its idle pose after a button.
    static bool PreviewHeld();
    static bool Blocked();
    static void HeroIdle();

private:
    void RefreshSkills();
    void RefreshTargetMonster();
    void ChooseInteractTarget();
    void ReadPad();
    void SaveOnLeaving();
    // What the HUD reads from the screens it opens (screens/travel/HUDButtons.cpp).
    static bool BagKeyDown();
    static void ShowMiniMapIn(engine::RectTransform* part);
};
