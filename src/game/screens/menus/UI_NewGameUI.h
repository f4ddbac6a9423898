#pragma once
// The new-game screen and its Plus explanation pop-up. The player turns a career wheel
// (the hero turns on a stand beside it), a difficulty wheel, types a name and may switch
// Plus mode on; starting sets up the run and hands over to the goddess. A career whose
// slot holds a game in progress asks before its save is given up.
#include "engine/ui/InputField.h"
#include "engine/ui/Widgets.h"
#include "game/core/Enums.h"
#include "game/core/UI_Base.h"

class UI_NewGameUI : public UI_Base {
public:
    ZARN_BEHAVIOUR(UI_NewGameUI)

    engine::Text* m_textTitle = nullptr;
    engine::Text* m_textSubtitle[3] = {};
    engine::Text* m_textCareerName = nullptr;
    engine::Text* m_textCareerDescription = nullptr;
    engine::Text* m_textDifficulty = nullptr;
    engine::InputField* m_inputFieldName = nullptr;
    engine::Text* m_textPlaceHolder = nullptr;
    engine::Text* m_textStart = nullptr;
    engine::Toggle* m_togglePlus = nullptr;
    engine::Text* m_textPlus = nullptr;
    engine::Image* m_imageCG = nullptr;          // the career's portrait, while no hero stands there
    engine::Image* m_imageHalo = nullptr;        // the light behind the hero on the stand
    engine::RawImage* m_imagePreview = nullptr;  // the preview camera's picture
    GameDifficulty m_difficulty = GameDifficulty::Normal;
    PlayerCareer m_career = PlayerCareer::Warrior;

    static UI_NewGameUI* m_UI;
    // Degrees a second the hero on the stand turns, on real time.
    static constexpr float kTurnSpeed = 30;

    static void OpenUI();

    // The wheels: six careers in a cycle; Easy, Normal, Hard and, once unlocked, Very Hard.
    static PlayerCareer TurnCareer(PlayerCareer career, bool right);
    static GameDifficulty TurnDifficulty(GameDifficulty difficulty, bool right, bool veryHardOffered);
    static std::string GetDifficultyLabel(GameDifficulty difficulty);

    void Start() override { InitUI(); }
    void Update() override;
    void OnDestroy() override;

    // Every opening: fresh previews, Warrior and Normal; the name and Plus stay.
    void InitUI();
    void RefreshStatic();
    void RefreshDynamic(bool refreshHero);

    void ButtonCareerLeftPress();
    void ButtonCareerRightPress();
    void ButtonDifficultyLeftPress();
    void ButtonDifficultyRightPress();
    void TogglePlusChange();
    void ButtonOKPress();
    // Whether a confirmation was asked for (the slot holds a game in progress).
    bool ConfirmNewGame();
    void StartNewGame();
    void ButtonClosePress();

    static engine::Object* Create(engine::Transform* parent);
};

class UI_PlusUI : public UI_Base {
public:
    ZARN_BEHAVIOUR(UI_PlusUI)
    engine::Text* m_textTitle = nullptr;
    engine::Text* m_textInfo = nullptr;
    engine::Text* m_textClose = nullptr;
    static UI_PlusUI* m_UI;

    static void OpenUI();
    void RefreshText();
    void ButtonClosePress();

    void Start() override { RefreshText(); }
    void Update() override;
    void OnDestroy() override;

    static engine::Object* Create(engine::Transform* parent);
};
