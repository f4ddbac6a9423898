/*
 * Plays looping music and one-shot sound effects through two singleton behaviours, each created on
 * an object with its own audio source. For music, SetBGM picks a clip and either installs it at
 * once or marks a switch; Update then fades the old clip to silence and swaps in the new one.
 * UpdatePlayBGM is what starts, resumes or pauses the source from the player's settings. For
 * sounds, Start fills a shared clip table that Play and Play3D index by SoundType, and both stay
 * silent while a clip is not loaded.
 */
#include "game/core/SoundManager.h"

#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/resources/Templates.h"
#include "game/core/GameSetting.h"
#include "game/core/GlobalCtrl.h"

using engine::AudioClipPtr;

BGMManager* BGMManager::m_instance = nullptr;
SoundManager* SoundManager::m_instance = nullptr;
std::array<AudioClipPtr, 26> SoundManager::m_sound;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(BGMManager::m_instance, SoundManager::m_instance,
                                                 SoundManager::m_sound);

const char* const kPeaceTracks[7] = {
    "BGM/calm_bay_loop", "BGM/emotional_theme_loop", "BGM/grassland_loop", "BGM/lullaby_loop",
    "BGM/mountain_pass_loop", "BGM/village_loop", "BGM/wasteland_loop",
};
// Indexed by the numeric value of SoundType, so the order must match that enum: UseDrug is 6 and
// gives "Sound/Potion". Values 0 and 2 share the button clip.
const char* const kSoundClips[26] = {
    "Sound/Button", "Sound/Toggle", "Sound/Button", "Sound/FinishDrag", "Sound/Notify", "Sound/Money",
    "Sound/Potion", "Sound/EatFood", "Sound/Enhance", "Sound/Repair", "Sound/Forge", "Sound/Synthesis",
    "Sound/Fishing", "Sound/Farming", "Sound/LevelUp", "Sound/Transfer", "Sound/StepStone05", "Sound/Cook",
    "Sound/AttackWarrior", "Sound/AttackArcher", "Sound/AttackMage", "Sound/ArrowHitFlesh01",
    "Sound/FireBallStart", "Sound/SkillEnhance", "Sound/Skill1", "Sound/FireExplosion",
};

const bool kRegistered = [] {
    engine::Templates::RegisterBuilder("BGMManager", &BGMManager::Create);
    engine::Templates::RegisterBuilder("SoundManager", &SoundManager::Create);
    return true;
}();
}  // namespace

// ---- music ----

engine::Object* BGMManager::Create(engine::Transform* parent) {
    // The audio source is added before the manager because Awake looks it up on the same object
    // and keeps the pointer.
    engine::Object* obj = engine::Object::Create("BGMManager", parent);
    auto* source = obj->AddComponent<engine::AudioSource>();
    source->loop = true;
    obj->AddComponent<BGMManager>();
    return obj;
}

void BGMManager::Awake() {
    m_instance = this;
    m_source = object()->GetComponent<engine::AudioSource>();
}

void BGMManager::OnDestroy() {
    // Only the registered instance clears the pointer, so destroying an older duplicate leaves a
    // newer one in place.
    if (m_instance == this) m_instance = nullptr;
}

AudioClipPtr BGMManager::GetBattleClip() {
    // Loaded on first use and then kept; a failed load leaves the member null, so the next request
    // tries again.
    if (!m_bgmBattle) m_bgmBattle = engine::Audio::LoadClip("BGM/Field");
    return m_bgmBattle;
}

const char* BGMManager::PeaceTrackPath(int index) { return index >= 0 && index < 7 ? kPeaceTracks[index] : nullptr; }

AudioClipPtr BGMManager::GetPeaceClip(int index) {
    if (index < 0 || index >= 7) return nullptr;
    if (!m_bgmPeace[index]) m_bgmPeace[index] = engine::Audio::LoadClip(kPeaceTracks[index]);
    return m_bgmPeace[index];
}

void BGMManager::SetBGM(BGMType type) {
    BGMManager* m = m_instance;
    if (!m || !m->m_source) return;
    AudioClipPtr clip = m->GetBattleClip();
    if (type == BGMType::Peace) {
        clip = m->GetPeaceClip(engine::Random::Range(0, 7));
        // A peace track that fails to load tells the player and leaves the current music alone; a
        // missing battle clip returns without a message below.
        if (!clip) {
            GlobalCtrl::ShowCenterTips("错误：BGM加载失败", 2, false);
            return;
        }
    }
    if (!clip) return;
    if (m->m_source->clip() == clip) {
        // Asked again for the track being faded out: stay on it.
        if (m->m_isSwitching) {
            m->m_isSwitching = false;
            m->m_newClip = nullptr;
            UpdatePlayBGM();
        }
        return;
    }
    // The first clip is only installed, with nothing to fade out. It starts playing when
    // UpdatePlayBGM is next called.
    if (!m->m_source->clip()) {
        m->m_source->SetClip(clip);
        return;
    }
    // A request during a fade just replaces the target; the fade goes on from the volume already
    // reached.
    m->m_newClip = clip;
    m->m_isSwitching = true;
}

void BGMManager::UpdatePlayBGM() {
    BGMManager* m = m_instance;
    if (!m || !m->m_source) return;
    engine::AudioSource* s = m->m_source;
    if (GameSetting::m_checkBGM) {
        // A paused track resumes where it stopped, while a stopped one starts through Play.
        if (s->isPaused()) s->UnPause();
        else if (!s->isPlaying()) s->Play();
    } else {
        s->Pause();
    }
    // Setting the full volume also undoes a partial fade, which SetBGM relies on when it cancels a
    // switch.
    s->SetVolume(GameSetting::m_volumeBGM);
}

void BGMManager::Update() {
    if (!m_isSwitching || !m_source) return;
    if (m_source->volume() <= 0) {
        m_source->SetClip(m_newClip);
        m_source->SetVolume(GameSetting::m_volumeBGM);
        m_isSwitching = false;
        m_newClip = nullptr;
        UpdatePlayBGM();
    } else {
        // The step is a share of the set volume, so a fade from that volume lasts about one real
        // second at any setting: at 0.8 and 0.02 s a frame it drops 0.016, or 50 frames.
        m_source->SetVolume(m_source->volume() - GameSetting::m_volumeBGM * engine::Time::unscaledDeltaTime);
    }
}

// ---- sound ----

engine::Object* SoundManager::Create(engine::Transform* parent) {
    engine::Object* obj = engine::Object::Create("SoundManager", parent);
    obj->AddComponent<engine::AudioSource>();
    obj->AddComponent<SoundManager>();
    return obj;
}

const char* SoundManager::ClipPath(SoundType type) {
    int i = (int)type;
    return i >= 0 && i < 26 ? kSoundClips[i] : nullptr;
}

void SoundManager::Awake() {
    m_instance = this;
    m_source = object()->GetComponent<engine::AudioSource>();
}

void SoundManager::Start() {
    // Until this has run the table holds null clips, and Play and Play3D return quietly.
    for (int i = 0; i < 26; ++i) m_sound[i] = engine::Audio::LoadClip(kSoundClips[i]);
}

void SoundManager::OnDestroy() {
    if (m_instance == this) m_instance = nullptr;
}

void SoundManager::Play(SoundType type) {
    int i = (int)type;
    if (type == SoundType::None || !GameSetting::m_checkSound || i < 0 || i >= 26) return;
    if (!m_sound[i] || !m_instance || !m_instance->m_source) return;
    m_instance->m_source->PlayOneShot(m_sound[i], GameSetting::m_volumeSound);
}

// Needs only the shared clip table, not the manager's instance or source, since the clip plays at
// a point in the world.
void SoundManager::Play3D(SoundType type, engine::Vector3 pos, float soundScale) {
    int i = (int)type;
    if (type == SoundType::None || !GameSetting::m_checkSound || i < 0 || i >= 26 || !m_sound[i]) return;
    engine::Audio::PlayClipAtPoint(m_sound[i], pos, GameSetting::m_volumeSound * soundScale);
}
