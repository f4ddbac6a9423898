#pragma once
// The start screen of the scene "StartMenu". On the first start it builds, one step per
// frame behind a progress bar, everything that lives for the whole run (content tables,
// tips and HUD canvases, the world update object, camera rigs, music and sound, the HUD),
// runs the store login with the minor-protection check, then shows the menu. On a return
// from a game it shows the menu at once.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/ui/Widgets.h"
#include "game/core/UI_Base.h"

namespace engine::services {
struct ProtectionResult;
struct StoreError;
}  // namespace engine::services

class UI_StartMenuUI : public UI_RootBase {
public:
    ZARN_BEHAVIOUR(UI_StartMenuUI)

    // Widgets (set by the template).
    engine::Object* m_tmpCamera = nullptr;
    engine::Object* m_partButton = nullptr;
    engine::Object* m_partLogin = nullptr;
    engine::Object* m_partError = nullptr;
    engine::Button* m_buttonContinue = nullptr;
    engine::Button* m_buttonNewGame = nullptr;
    engine::Button* m_buttonCheckIcon = nullptr;
    engine::Button* m_buttonManageMod = nullptr;
    engine::Button* m_buttonSetting = nullptr;
    engine::Button* m_buttonHelp = nullptr;
    engine::Button* m_buttonQuit = nullptr;
    engine::Button* m_buttonLogin = nullptr;
    engine::Text* m_textError = nullptr;
    engine::Slider* m_sliderProgress = nullptr;
    engine::Text* m_textProgress = nullptr;
    engine::Image* m_imageTitle = nullptr;
    engine::Text* m_textContinue = nullptr;
    engine::Text* m_textNewGame = nullptr;
    engine::Text* m_textSetting = nullptr;
    engine::Text* m_textHelp = nullptr;
    engine::Text* m_textQuit = nullptr;
    engine::Text* m_textVersion = nullptr;
    engine::Text* m_textMod = nullptr;

    static UI_StartMenuUI* m_UI;
    static bool m_isCn;
    // Build variant: 1 runs the store login and waits for it; others skip it.
    static int m_versionType;
    // The login and the minor-protection check have finished.
    static bool m_isFinishLogin;
    static std::string m_version;
    static std::string m_gameIdentifier;
    static int m_curDate;  // nothing sets it

    // Why the game was disabled (empty while it is not); kept for the whole run.
    static std::string m_disableMessage;
    // The progress values shown since the process started, in order (tests, play scripts).
    static std::vector<int> m_progressHistory;
    // Milliseconds from the process start to the first menu; -1 until then.
    static double m_menuShownMs;
    // Set by a developer start: runs once when the first start-up has built everything,
    // in place of waiting for the store login.
    static std::function<void()> m_afterStartUp;

    int GetSortOrder() const override { return 11; }

    // Takes the game's identifier and build variant from the services' settings.
    static void ApplyServiceConfig();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    engine::Routine LoadAllResource();
    void InitScene();
    void RefreshText();
    void RefreshCanvasScaler();
    void SetProgress(float progress);
    void DisableGame(const std::string& msg);
    void CheckShowAboutGame();

    // Login.
    void InitStoreLogin();
    void ButtonStoreLoginPress();
    engine::Routine SilentLogin();
    engine::Routine StoreLogin();
    engine::Routine ProcessStoreLoginResponse();

    // Buttons.
    void ButtonContinuePress();
    void ButtonNewGamePress();
    void ButtonSettingPress();
    void ButtonHelpPress();
    void ButtonManageModPress();
    void ButtonQuitPress();
    void ButtonCheckIconPress();

    // The mod line for the current mod state.
    static std::string GetModLine();
    // The text DisableGame shows for a failed store call.
    static std::string LoginErrorText(const engine::services::StoreError& error);

    static engine::Object* Create(engine::Transform* parent);

private:
    void Finish();
    static void InitProtection();
    static void OnProtectionResult(const engine::services::ProtectionResult& result);
    static void OnProtectionError(const std::string& text);
    bool m_lastResponseOk = false;
};

// The privacy consent screen. Nothing in the game opens it.
class UI_PrivacyUI : public UI_Base {
public:
    ZARN_BEHAVIOUR(UI_PrivacyUI)
    static UI_PrivacyUI* m_UI;
    engine::Text* m_textTitle = nullptr;
    engine::Text* m_textPlayer = nullptr;
    engine::Text* m_textLetter = nullptr;

    static void OpenUI();
    void RefreshText();
    void ButtonPolicyPress();
    void ButtonAcceptPress();
    void ButtonRejectPress();

    void Start() override { RefreshText(); }
    void OnDestroy() override;

    static engine::Object* Create(engine::Transform* parent);
};
