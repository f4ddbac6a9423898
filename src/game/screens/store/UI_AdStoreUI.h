#pragma once
// The reward store (the HUD's store button): nine free rewards granted at once, seven of
// them a few times a day (the life only below 10 lives), two once per career run. The daily
// counts are stored preferences keyed by the reward and the device's date (yyyymmdd), shared
// by every career; the first opening on a new date deletes the last date's counts. The
// redeem button opens the buy-back screen.
//
// Also here: the buff chooser UI_SelectBuffUI, which the store's conventions share and
// nothing opens yet.
#include <array>
#include <functional>
#include <string>

#include "engine/ui/Widgets.h"
#include "game/core/UI_Base.h"
#include "game/core/UI_Widgets.h"

class UI_AdStoreUI : public UI_Base {
public:
    ZARN_BEHAVIOUR(UI_AdStoreUI)

    static constexpr int kRewards = 9;
    static constexpr int kMaxLives = 10;  // the life reward is off from here

    std::array<engine::Text*, kRewards> m_textNum{};
    std::array<UI_MyButton*, kRewards> m_buttonPlay{};
    engine::Text* m_textFinish = nullptr;

    static int m_rewardIndex;  // the reward being granted
    static UI_AdStoreUI* m_UI;
    // The device's date as yyyymmdd; tests set their own.
    static std::function<int()> m_today;

    static void OpenUI();
    void ButtonPlayPress(int index);
    void ButtonRedeemPress();
    void ButtonClosePress();

    // The daily record of a reward ("Reward1"...) for the current date, and its changes.
    static int GetAdRecord(const std::string& key);
    static void AddAdRecord(const std::string& key);
    static void RemoveAdRecord(const std::string& key, int curDay);
    // Takes the device's date, and on a new date deletes the stored day's records and
    // stores the new date under "CurDay".
    static void CheckDate();
    // The count shown for a reward ("2/3") and whether its button may grant another.
    static std::string CountText(int index);
    static bool CanTake(int index);

    void RefreshDynamic();
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static engine::Object* Create(engine::Transform* parent);

private:
    void StartStep();
    static void ExecuteReward(int index);
};

// The buff chooser: five times the money, twice the experience, or 30 % more damage from
// monster kills and hits until a room game starts.
class UI_SelectBuffUI : public UI_Base {
public:
    ZARN_BEHAVIOUR(UI_SelectBuffUI)

    engine::Text* m_textFinish = nullptr;
    static int m_adType;
    static bool m_isFinish;
    static UI_SelectBuffUI* m_UI;

    static void OpenUI();
    void ButtonPlayPress(int type);
    void ButtonCancelPress();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static engine::Object* Create(engine::Transform* parent);
};
