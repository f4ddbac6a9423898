/*
 * Declares the two audio singletons and the enums that callers use to choose music and sounds.
 * Callers go through the static functions, which reach the live object by m_instance, while Awake
 * and OnDestroy set and clear that pointer. Music keeps its clips per instance, but the sound
 * clips are static.
 */
#pragma once
// Music and sound players, made once at start-up and kept across scene loads.
#include <array>

#include "engine/audio/Audio.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

enum class BGMType { Peace = 0, Battle = 1 };

// Values 0 to 25 index both the clip path table and m_sound, so a new sound needs its entry in
// each and larger array sizes. None lies far outside that range and plays nothing.
enum class SoundType {
    ButtonPress = 0, TogglePress = 1, ButtonCancelPress = 2, FinishDrag = 3, Notify = 4, FinishExchange = 5,
    UseDrug = 6, EatFood = 7, Enhance = 8, Repair = 9, Forge = 10, Synthesis = 11, Fishing = 12, Farming = 13,
    LevelUp = 14, Transfer = 15, Move = 16, Cook = 17, AttackWarrior = 18, AttackArcher = 19, AttackMage = 20,
    ArrowHit = 21, MageHit = 22, SkillEnhance = 23, Skill1 = 24, FireExplosion = 25, None = 1000
};

class BGMManager : public engine::Behaviour {
public:
    ZARN_BEHAVIOUR(BGMManager)
    static BGMManager* m_instance;

    engine::AudioSource* m_source = nullptr;
    engine::AudioClipPtr m_bgmBattle;
    // Filled one by one as tracks are chosen; null means not loaded so far.
    std::array<engine::AudioClipPtr, 7> m_bgmPeace;
    bool m_isSwitching = false;
    // The clip to install when the fade ends; set only while m_isSwitching is true and cleared
    // with it.
    engine::AudioClipPtr m_newClip;

    static void SetBGM(BGMType type);
    static void UpdateBGM();
    static void UpdatePlayBGM();
    engine::AudioClipPtr GetBattleClip();
    engine::AudioClipPtr GetPeaceClip(int index);
    static const char* PeaceTrackPath(int index);  // null outside 0..6

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // Makes the "BGMManager" object (start-up calls it through its template path).
    static engine::Object* Create(engine::Transform* parent);
};

class SoundManager : public engine::Behaviour {
public:
    ZARN_BEHAVIOUR(SoundManager)
    static SoundManager* m_instance;
    static std::array<engine::AudioClipPtr, 26> m_sound;

    engine::AudioSource* m_source = nullptr;

    static void Play(SoundType type);
    static void Play3D(SoundType type, engine::Vector3 pos, float soundScale);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static engine::Object* Create(engine::Transform* parent);
    static const char* ClipPath(SoundType type);
};
