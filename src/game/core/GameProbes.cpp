#include "game/core/GameProbes.h"

#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/script/PlayScript.h"
#include "game/core/GlobalCtrl.h"
#include "game/story/GlobalUpdateCtrl.h"
#include "game/core/SoundManager.h"
#include "game/core/UI_Base.h"
#include "game/screens/start/UI_StartMenuUI.h"
#include "game/core/UI_TipsCenterRowUI.h"
#include "game/player/Player.h"

namespace {
std::string Join(const std::vector<std::string>& parts, const char* sep) {
    std::string s;
    for (size_t i = 0; i < parts.size(); ++i) s += (i ? sep : "") + parts[i];
    return s;
}

engine::AudioSource* Music() { return BGMManager::m_instance ? BGMManager::m_instance->m_source : nullptr; }
}  // namespace

void RegisterGameProbes() {
    using engine::PlayScript;
    PlayScript::RegisterProbe("screen", [] {
        UI_Base* cur = GlobalCtrl::GetCurUI();
        return std::string(cur ? cur->ClassName() : "none");
    });
    // The tips on screen, oldest first, joined by " | ".
    PlayScript::RegisterProbe("tip", [] {
        std::vector<std::string> texts;
        for (UI_TipsCenterRowUI* row : UI_TipsCenterRowUI::m_listShowRow)
            if (row->m_textTips) texts.push_back(row->m_textTips->text());
        return Join(texts, " | ");
    });
    // Every tip asked for and not yet gone: on screen, then waiting.
    PlayScript::RegisterProbe("tips", [] {
        std::vector<std::string> texts;
        for (UI_TipsCenterRowUI* row : UI_TipsCenterRowUI::m_listShowRow)
            if (row->m_textTips) texts.push_back(row->m_textTips->text());
        for (const std::string& t : GlobalCtrl::m_listCenterTipsWaiting) texts.push_back(t);
        return Join(texts, " | ");
    });
    // Every error tip asked for since start (the first ten), joined by " | ": empty in a clean run.
    PlayScript::RegisterProbe("errorTips", [] { return Join(GlobalCtrl::m_listErrorTips, " | "); });
    // The start-up progress values shown so far: "10,20,...".
    PlayScript::RegisterProbe("progress", [] {
        std::vector<std::string> parts;
        for (int p : UI_StartMenuUI::m_progressHistory) parts.push_back(std::to_string(p));
        return Join(parts, ",");
    });
    PlayScript::RegisterProbe("menuShown", [] { return std::string(UI_StartMenuUI::m_menuShownMs >= 0 ? "true" : "false"); });
    PlayScript::RegisterProbe("gameDisabled", [] { return UI_StartMenuUI::m_disableMessage; });
    // "peace", "battle" or "none" by the track the music player holds.
    PlayScript::RegisterProbe("music", [] {
        engine::AudioSource* s = Music();
        if (!s || !s->clip()) return std::string("none");
        return std::string(s->clip()->name() == "BGM/Field" ? "battle" : "peace");
    });
    PlayScript::RegisterProbe("musicTrack", [] {
        engine::AudioSource* s = Music();
        return s && s->clip() ? s->clip()->name() : std::string("none");
    });
    PlayScript::RegisterProbe("musicPlaying", [] {
        engine::AudioSource* s = Music();
        return std::string(s && s->isPlaying() ? "true" : "false");
    });
    PlayScript::RegisterProbe("timeSinceStart", [] { return GlobalCtrl::GetFixed1Str(GlobalUpdateCtrl::m_timeSinceStart); });
    // Scaled seconds since the last "mark" (to one decimal): they stand still while a screen
    // pauses the world. Reading with the argument "mark" sets the mark and reads 0.0.
    PlayScript::RegisterArgProbe("worldTimeSince", [](const std::string& arg) {
        static double mark = 0;
        if (arg == "mark") mark = engine::Time::time;
        return GlobalCtrl::GetFixed1Str((float)(engine::Time::time - mark));
    });
    PlayScript::RegisterProbe("loginState", [] { return std::to_string(engine::Prefs::GetInt("loginState", 0)); });
    PlayScript::RegisterDumper("player", [] { return Player::DumpJson(); });
}
