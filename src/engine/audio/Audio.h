#pragma once
// Music and sound through SDL2_mixer, or a null device (headless runs, or no sound card)
// that keeps the same state so the game behaves alike and tests can read it.
//   clips by resource path: "BGM/<name>" is assets/Music/<name>.ogg (streamed),
//   "Sound/<name>" is assets/Sound/<name>.ogg or .wav (decoded once);
//   an AudioSource plays one clip (music or a looping sound) with a volume and fades
//   on real time; one-shots overlap, flat or at a world position heard by the
//   AudioListener.
// A clip table ("Audio/PackagedClips", read at Init) can stand an installed file of a
// packaged audio set in for a clip path, with a gain that levels it and a cap on how many
// of it sound at once; a clip whose file is not installed keeps the asset folder's file.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/resources/Templates.h"

struct _Mix_Music;
struct Mix_Chunk;

namespace engine {

class AudioClip {
public:
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;
    const std::string& name() const { return m_name; }  // the resource path
    const std::string& file() const { return m_file; }
    bool streamed() const { return m_streamed; }
    // Linear gain that levels this file against the others; the device gets the
    // source's volume times this, so settings and fades keep their meaning.
    float gain() const { return m_gain; }
    // How many of this clip may sound at once (0: no cap).
    int maxVoices() const { return m_maxVoices; }

private:
    friend class Audio;
    friend class AudioSource;
    AudioClip() = default;
    std::string m_name, m_file;
    bool m_streamed = false;
    float m_gain = 1;
    int m_maxVoices = 0;
    float m_seconds = 0.5f;      // how long one play lasts at most (a longer file fades out there)
    float m_fileSeconds = 0;     // the decoded length, when a device decoded it
    _Mix_Music* m_music = nullptr;
    Mix_Chunk* m_chunk = nullptr;
};
using AudioClipPtr = std::shared_ptr<AudioClip>;

// Gain and stereo pan (-1 left .. 1 right) of a sound at a distance from the listener.
struct SpatialMix {
    float gain = 1;
    float pan = 0;
};

class AudioSource : public Behaviour {
public:
    ZARN_BEHAVIOUR(AudioSource)
    AudioSource();
    ~AudioSource() override;

    const AudioClipPtr& clip() const { return m_clip; }
    // Changing the clip stops playback.
    void SetClip(AudioClipPtr clip);
    float volume() const { return m_volume; }
    void SetVolume(float v);  // clamped to 0..1; cancels a running fade
    bool loop = false;
    // 0: flat; 1: placed at the object's position and heard by the listener.
    float spatialBlend = 0;
    float minDistance = 5, maxDistance = 60;

    // Starts the clip from its beginning.
    void Play();
    void Pause();
    void UnPause();
    void Stop();
    bool isPlaying() const { return m_playing && !m_paused; }
    bool isPaused() const { return m_paused; }
    // Plays a clip once over whatever this source plays, at volume × volumeScale.
    void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1);

    // Moves the volume linearly to `target` over `seconds` of real time.
    void FadeTo(float target, float seconds);
    bool isFading() const { return m_fadeSeconds > 0; }
    // 0..1 of the running fade; 1 when none runs.
    float fadeProgress() const;

    void OnDisable() override { Stop(); }

private:
    friend class Audio;
    void Apply();  // pushes volume and pan to the device
    void Tick(float realDt);
    AudioClipPtr m_clip;
    float m_volume = 1;
    bool m_playing = false, m_paused = false;
    int m_channel = -1;  // a sound clip's mixer channel while playing
    float m_fadeFrom = 0, m_fadeTo = 0, m_fadeSeconds = 0, m_fadeElapsed = 0;
};

// The ears of 3D sounds (one active: the last enabled).
class AudioListener : public Behaviour {
public:
    ZARN_BEHAVIOUR(AudioListener)
    void OnEnable() override;
    void OnDisable() override;
    static AudioListener* active();
};

class Audio {
public:
    // Opens the mixer; with `nullDevice` (or when no device opens) sound is only tracked.
    // Adds the end-of-frame hook for fades and 3D sources.
    static void Init(bool nullDevice);
    static void Shutdown();
    static bool isNullDevice();

    // A clip by resource path, cached; null and a log line when missing or refused.
    static AudioClipPtr LoadClip(const std::string& path);
    static void ClearCache();

    // A one-shot at a world position (heard by the listener).
    static void PlayClipAtPoint(const AudioClipPtr& clip, Vector3 position, float volume = 1);
    // A flat one-shot.
    static void PlayOneShot(const AudioClipPtr& clip, float volume = 1);

    static SpatialMix Spatialize(Vector3 source, const Transform* listener, float minDistance, float maxDistance);

    // What the device was asked to play (both devices keep it; tests read it).
    struct OneShotRecord {
        std::string clip;
        float volume = 0;  // after attenuation
        float pan = 0;
    };
    static long oneShotCount();      // one-shots asked for
    static long voicesStarted();     // of those, the ones a voice was free for
    static int voicesOf(const AudioClipPtr& clip);  // voices of the clip sounding now
    static const OneShotRecord& lastOneShot();  // the last one asked for

    // One entry of the clip table.
    struct PackagedClip {
        std::string package;  // the Debian package that installs the file
        std::string file;     // absolute path of the installed file
        float gain = 1;       // linear, > 0
        int maxVoices = 4;    // 0: no cap
        float seconds = 0.5f; // how long one play lasts at most: a longer file fades out there
    };
    // Reads a clip table (see the file comment); an entry whose file is missing is left
    // out and the clips that fall back to the asset folder are logged in one line.
    // Returns false (with a log line) for a table that does not parse.
    static bool LoadClipTable(std::string_view resourcePath);
    static const std::vector<std::pair<std::string, PackagedClip>>& clipTable();  // the usable entries
    static const std::vector<std::string>& fallenBackClips();
    // The source that holds the music stream, if any.
    static AudioSource* musicSource();

    // Advances fades by real time; the end-of-frame hook calls it.
    static void Update(float realDt);

private:
    friend class AudioSource;
    // Every one-shot goes through here: counts it, and plays it when the clip has a free voice.
    static void StartOneShot(const AudioClip& clip, float volume, float pan);
    static void OpenDevice();
};

}  // namespace engine
