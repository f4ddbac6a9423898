#pragma once
// The fishing screen of a spot: choose a bait and cast; after a second and a half the bait
// draws a bite or not; on a bite, hook before the fish's reaction time runs out. Runs on
// real time, so it plays on while the world is paused for the open screen.
//
// Calls that wait for later classes: the fish title check (`GameTitle::CheckFishKing`)
// logs once.
#include <string>

#include "engine/core/OrderedMap.h"
#include "engine/ui/Widgets.h"
#include "game/core/UI_Base.h"
#include "game/screens/life/LifeLayout.h"

class UI_FishingUI : public UI_Base {
public:
    ZARN_BEHAVIOUR(UI_FishingUI)

    engine::Object* m_partBag = nullptr;
    engine::Object* m_partWaiting = nullptr;
    engine::Object* m_partHook = nullptr;
    engine::Object* m_partCatch = nullptr;
    engine::Object* m_buttonFishing = nullptr;
    engine::Object* m_buttonClose = nullptr;
    engine::RectTransform* m_transformRod = nullptr;
    engine::Slider* m_sliderProgress = nullptr;
    engine::Image* m_imageFish = nullptr;
    engine::Image* m_imageFishFrame = nullptr;
    engine::Image* m_imageFishNose = nullptr;
    engine::Image* m_imageFishTail = nullptr;
    engine::Text* m_textFishing = nullptr;
    engine::Text* m_textClose = nullptr;
    engine::Text* m_textSelectBait = nullptr;
    engine::Text* m_textGetSomething = nullptr;
    engine::Text* m_textHook = nullptr;
    engine::Text* m_textCatch = nullptr;
    engine::Text* m_textName = nullptr;
    engine::Text* m_textRare = nullptr;
    engine::Text* m_textOK = nullptr;
    life::SlotGrid m_grid;  // m_buttonBox, m_textBoxNum and m_imageSelTag
    int m_curSelIndex = -1;
    bool m_isSuccess = false;
    float m_waitingTime = 0;
    std::string m_fishID;
    float m_fishReactTime = 0;
    float m_fishTime = 0;
    float m_rodDelta = 0;
    float m_rodSymbol = -1;
    engine::Vector2 m_initRodPos{};

    static engine::OrderedMap<std::string, int> m_dicFish;  // what bites this opening, by weight
    static UI_FishingUI* m_UI;

    // Opens the screen with the spot's pool for the current season. An unknown pool opens
    // nothing (tip); a broken catch entry is left out (tip).
    static void OpenUI(const std::string& poolID);

    void ButtonItemPress(int index);
    void ButtonFishingPress();
    void ButtonHookPress();
    void ButtonOKPress();
    void ButtonClosePress();

    void Update() override;
    void OnDestroy() override;
    static engine::Object* Create(engine::Transform* parent);

private:
    void InitUI();
    void ShowInitial();
    void ShowHook();
    void Miss(const char* zh, const char* tc, const char* en);
};
