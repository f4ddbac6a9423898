/*
 * Plays sound effects and one music track at a time through SDL_mixer, and keeps its bookkeeping
 * going without a device. LoadClip turns a path into a cached clip; a source plays it on a mixer
 * channel or, if streamed, on the single music slot held by g_musicOwner, while one-shots pass
 * through StartOneShot, which limits voices per clip. Update runs at the end of each frame: it
 * moves the clock, fades out long voices and ticks the sources. Init has to come before LoadClip,
 * because a clip loaded while no device is open gets no sound data.
 */
#include "engine/audio/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/resources/Json.h"
#include "engine/resources/Resources.h"

namespace engine {
namespace {
constexpr int kChannels = 32;

bool g_open = false;  // a real mixer device is open
bool g_hooked = false;
std::unordered_map<std::string, AudioClipPtr> g_clips;
// Left to the process's end: objects may outlive this file's statics at exit.
std::vector<AudioSource*>& g_sources = *new std::vector<AudioSource*>;
std::vector<AudioListener*>& g_listeners = *new std::vector<AudioListener*>;
// The source holding the mixer's single music slot. Stop clears it, and the source's destructor
// calls Stop, so it does not outlive its source.
AudioSource* g_musicOwner = nullptr;
// Counts requests, including those the voice limit turns away; g_voicesStarted counts those that
// got past the limit.
long g_oneShots = 0;
long g_voicesStarted = 0;
Audio::OneShotRecord g_lastOneShot;
bool g_warnedChannels = false;
double g_clock = 0;  // real seconds since Init, for voices on the null device

std::vector<std::pair<std::string, Audio::PackagedClip>> g_table;
// Maps a clip path to its position in g_table; the two are filled and cleared together.
std::unordered_map<std::string, size_t> g_tableIndex;
std::vector<std::string> g_fallenBack;

// A one-shot that may still sound: on a device, its channel; on the null device, until
// its clip's length has passed.
struct Voice {
    // Compared by address. The cache keeps the clip alive until ClearCache, which empties g_voices
    // first.
    const AudioClip* clip;
    Mix_Chunk* chunk;
    int channel;
    double endsAt;
    bool cut;  // the file runs on past endsAt: fade it out there
};
std::vector<Voice> g_voices;
// Back to these first values before every test case (engine/core/Statics.h), with no clip
// cached and no voice sounding.
const bool kFreshStatics = (Statics::OnReset(&Audio::ClearCache),
                            Statics::Keep(g_oneShots, g_voicesStarted, g_lastOneShot, g_warnedChannels, g_clock));

bool StillSounding(const Voice& v) {
    // The mixer hands a finished channel to other sounds, so a playing channel is not enough: it
    // must still carry this voice's chunk.
    if (g_open) return v.channel >= 0 && Mix_Playing(v.channel) && Mix_GetChunk(v.channel) == v.chunk;
    return g_clock < v.endsAt;
}

// Long files (a fire, a river, an anvil) stand for a short moment: fade them out at their end.
void CutLongVoices() {
    if (!g_open) return;
    for (Voice& v : g_voices)
        if (v.cut && g_clock >= v.endsAt - 0.15 && StillSounding(v)) {
            // The fade takes 150 ms and starts 0.15 seconds early, so a voice due to end at 2.0
            // seconds fades from about 1.85 and is silent on time.
            Mix_FadeOutChannel(v.channel, 150);
            // Cleared so that the fade is not started again on the following frames.
            v.cut = false;
        }
}

int VoicesOf(const AudioClip* clip) {
    // Finished voices are removed here, when somebody counts, and not each frame.
    std::erase_if(g_voices, [](const Voice& v) { return !StillSounding(v); });
    return (int)std::count_if(g_voices.begin(), g_voices.end(), [clip](const Voice& v) { return v.clip == clip; });
}

// Maps 0..1 to the mixer's 0..128, so 0.5 gives 64; anything louder than 1 is held at full.
int MixVolume(float v) { return (int)std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME); }

void SetPan(int channel, float pan) {
    pan = std::clamp(pan, -1.0f, 1.0f);
    // The far side is lowered and the near side stays full: pan 0.8 gives left 51 and right 255,
    // and the centre gives 255 on both.
    auto l = (Uint8)std::lround(255 * std::min(1.0f, 1 - pan));
    auto r = (Uint8)std::lround(255 * std::min(1.0f, 1 + pan));
    Mix_SetPanning(channel, l, r);
}

// Plays a decoded clip on a free channel. Returns the channel or -1.
int PlayChunk(const std::string& name, Mix_Chunk* chunk, float volume, float pan, int loops) {
    if (!g_open || !chunk) return -1;
    // Channel -1 asks for any free one. Here loops counts the repeats after the first play: 0
    // plays once and -1 plays on without end.
    int ch = Mix_PlayChannel(-1, chunk, loops);
    if (ch < 0) {
        if (!g_warnedChannels) LogWarning("all sound channels are busy; a sound was dropped");
        // One warning is enough: a busy scene could drop sounds many times a second.
        g_warnedChannels = true;
        return -1;
    }
    // A channel keeps the volume of its last sound, so it has to be set for each new one; the
    // number is known only after the start.
    Mix_Volume(ch, MixVolume(volume));
    SetPan(ch, pan);
    (void)name;
    return ch;
}

// Scales 16-bit samples in place, saturating.
void ScaleSamples(Mix_Chunk* chunk, float gain) {
    if (!chunk || gain == 1) return;
    auto* s = reinterpret_cast<Sint16*>(chunk->abuf);
    size_t n = chunk->alen / sizeof(Sint16);
    // A sample of 20000 at gain 2 would be 40000 and is held at 32767; without the clamp it would
    // wrap to a negative value. The change is permanent, so it must be made once per loaded chunk.
    for (size_t i = 0; i < n; ++i) s[i] = (Sint16)std::clamp(std::lround(s[i] * gain), -32768L, 32767L);
}
// "BGM/<name>" is a music track under Music/; other paths are used as they are.
std::string FilePath(const std::string& path) {
    // "BGM/Town" becomes "Music/Town".
    if (path.rfind("BGM/", 0) == 0) return "Music/" + path.substr(4);
    return path;
}
}  // namespace

AudioClip::~AudioClip() {
    if (m_music) Mix_FreeMusic(m_music);
    if (m_chunk) Mix_FreeChunk(m_chunk);
}

// --- sources --------------------------------------------------------------------------

AudioSource::AudioSource() { g_sources.push_back(this); }

AudioSource::~AudioSource() {
    // Gives back the channel or music slot while the object is whole; the erase then keeps Update
    // from ticking a dead source.
    Stop();
    std::erase(g_sources, this);
}

void AudioSource::SetClip(AudioClipPtr clip) {
    // Setting the same clip again leaves it playing.
    if (clip == m_clip) return;
    Stop();
    m_clip = std::move(clip);
}

void AudioSource::SetVolume(float v) {
    m_volume = std::clamp(std::isfinite(v) ? v : 0.0f, 0.0f, 1.0f);
    // A directly set volume cancels a running fade, which would otherwise overwrite it at the next
    // Tick.
    m_fadeSeconds = 0;
    Apply();
}

void AudioSource::Play() {
    // Play starts over, also from a pause, and lets go of the old channel, which would otherwise
    // sound on with no source to stop it.
    Stop();
    if (!m_clip) return;
    m_playing = true;
    m_paused = false;
    if (m_clip->streamed()) {
        if (g_musicOwner && g_musicOwner != this) {
            // The former owner is just marked as stopped; starting the new track replaces the old
            // one in the mixer.
            g_musicOwner->m_playing = false;
            g_musicOwner->m_paused = false;
        }
        g_musicOwner = this;
        if (g_open && m_clip->m_music) {
            Mix_VolumeMusic(MixVolume(m_volume * m_clip->m_gain));
            // Music counts whole plays, so 1 is once, unlike the channel call below, where 0 is
            // once.
            if (Mix_PlayMusic(m_clip->m_music, loop ? -1 : 1) != 0)
                LogWarning("cannot play " + m_clip->name() + ": " + Mix_GetError());
        }
    } else {
        SpatialMix m;
        // Any spatialBlend above 0 turns the full distance and pan effect on; the value is not
        // used as a weight.
        if (spatialBlend > 0)
            m = Audio::Spatialize(transform().position(), AudioListener::active() ? &AudioListener::active()->transform() : nullptr,
                                  minDistance, maxDistance);
        // On the null device m_channel is -1 and the source counts as playing until it is stopped,
        // since Tick has no mixer to ask about the end.
        m_channel = g_open ? PlayChunk(m_clip->name(), m_clip->m_chunk, m_volume * m.gain, m.pan, loop ? -1 : 0) : -1;
    }
}

void AudioSource::Pause() {
    if (!m_playing || m_paused) return;
    m_paused = true;
    // The flags change without a device too, so callers see the same paused state.
    if (!g_open) return;
    if (g_musicOwner == this) Mix_PauseMusic();
    else if (m_channel >= 0) Mix_Pause(m_channel);
}

void AudioSource::UnPause() {
    if (!m_playing || !m_paused) return;
    m_paused = false;
    if (!g_open) return;
    if (g_musicOwner == this) Mix_ResumeMusic();
    else if (m_channel >= 0) Mix_Resume(m_channel);
}

// Also works on a source that is not playing, which Play, SetClip and the destructor rely on.
void AudioSource::Stop() {
    if (g_musicOwner == this) {
        if (g_open) Mix_HaltMusic();
        g_musicOwner = nullptr;
    }
    if (m_channel >= 0 && g_open) Mix_HaltChannel(m_channel);
    m_channel = -1;
    m_playing = m_paused = false;
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
    if (!clip) return;
    if (clip->streamed()) {
        LogWarning("music track " + clip->name() + " cannot play as a one-shot");
        return;
    }
    SpatialMix m;
    if (spatialBlend > 0)
        m = Audio::Spatialize(transform().position(), AudioListener::active() ? &AudioListener::active()->transform() : nullptr,
                              minDistance, maxDistance);
    // Volume and position are taken once, at the start. The sound does not follow the source
    // afterwards and is not ended by Stop, as its channel is not kept here.
    Audio::StartOneShot(*clip, m_volume * volumeScale * m.gain, m.pan);
}

void AudioSource::FadeTo(float target, float seconds) {
    target = std::clamp(std::isfinite(target) ? target : 0.0f, 0.0f, 1.0f);
    // Zero, negative and NaN durations jump to the target at once.
    if (!(seconds > 0)) {
        SetVolume(target);
        return;
    }
    // Starting from the present volume lets a new fade take over from an unfinished one without a
    // jump.
    m_fadeFrom = m_volume;
    m_fadeTo = target;
    m_fadeSeconds = seconds;
    m_fadeElapsed = 0;
}

float AudioSource::fadeProgress() const {
    return m_fadeSeconds > 0 ? std::clamp(m_fadeElapsed / m_fadeSeconds, 0.0f, 1.0f) : 1.0f;
}

void AudioSource::Tick(float realDt) {
    if (m_fadeSeconds > 0) {
        // Fades run on while the source is paused or silent, since this comes before the playing
        // check. From 0 to 1 over 2 seconds, 0.5 seconds in gives volume 0.25.
        m_fadeElapsed += realDt;
        // A hair of slack so n frames of 1/n seconds end a one-second fade.
        float t = m_fadeElapsed >= m_fadeSeconds - 1e-5f ? 1.0f : m_fadeElapsed / m_fadeSeconds;
        m_volume = m_fadeFrom + (m_fadeTo - m_fadeFrom) * t;
        if (t >= 1) {
            // Lands exactly on the target, free of rounding from the interpolation.
            m_volume = m_fadeTo;
            m_fadeSeconds = 0;
        }
        Apply();
    } else if (spatialBlend > 0 && m_channel >= 0) {
        Apply();  // the source or the listener may have moved
    }
    if (!g_open || !m_playing || m_paused) return;
    // Notice clips that ended by themselves.
    if (g_musicOwner == this) {
        if (!Mix_PlayingMusic()) {
            m_playing = false;
            g_musicOwner = nullptr;
        }
    } else if (m_channel >= 0 && (!Mix_Playing(m_channel) || Mix_GetChunk(m_channel) != m_clip->m_chunk)) {
        // The clip ended, or its channel went to another sound. Forgetting the channel keeps a
        // later Stop or Apply from acting on that other sound.
        m_playing = false;
        m_channel = -1;
    }
}

void AudioSource::Apply() {
    if (!g_open) return;
    if (g_musicOwner == this) {
        // Music gain is applied here because a streamed track has no samples to scale beforehand;
        // the product is held at full volume, so a gain above 1 helps just the quieter settings.
        Mix_VolumeMusic(MixVolume(m_volume * (m_clip ? m_clip->m_gain : 1)));
    } else if (m_channel >= 0) {
        SpatialMix m;
        if (spatialBlend > 0)
            m = Audio::Spatialize(transform().position(), AudioListener::active() ? &AudioListener::active()->transform() : nullptr,
                                  minDistance, maxDistance);
        Mix_Volume(m_channel, MixVolume(m_volume * m.gain));
        SetPan(m_channel, m.pan);
    }
}

// --- listener -------------------------------------------------------------------------

void AudioListener::OnEnable() {
    // Taken out first so a listener is listed once. The one enabled last is active, and when it
    // goes the one before it takes over.
    std::erase(g_listeners, this);
    g_listeners.push_back(this);
}
void AudioListener::OnDisable() { std::erase(g_listeners, this); }
AudioListener* AudioListener::active() { return g_listeners.empty() ? nullptr : g_listeners.back(); }

// --- device ---------------------------------------------------------------------------

void Audio::Init(bool nullDevice) {
    // The component readers are registered once per process, while the frame hook below is added
    // at each call.
    if (!g_hooked) {
        g_hooked = true;
        Templates::RegisterComponentReader("AudioSource", [](Object& obj, JsonValue d) {
            auto* s = obj.AddComponent<AudioSource>();
            float f;
            // ReadFloat says whether f was filled, so a missing or unreadable value leaves the
            // component's own default.
            if (d.Get("volume").ReadFloat(f)) s->SetVolume(f);
            if (d.Get("spatialBlend").ReadFloat(f)) s->spatialBlend = std::clamp(f, 0.0f, 1.0f);
            if (d.Get("minDistance").ReadFloat(f) && f > 0) s->minDistance = f;
            if (d.Get("maxDistance").ReadFloat(f) && f > 0) s->maxDistance = f;
            s->loop = d.Get("loop").BoolOr(false);
        });
        Templates::RegisterComponentReader("AudioListener", [](Object& obj, JsonValue) { obj.AddComponent<AudioListener>(); });
    }
    // Unscaled time keeps fades and voice ends going at time scale 0.
    App::AddHook(FramePhase::EndFrame, [] { Update(Time::unscaledDeltaTime); });
    g_clock = 0;
    if (!g_open && !nullDevice) OpenDevice();
    // Chosen clips of the installed audio packages stand in for the placeholders.
    if (Resources::Exists("Audio/PackagedClips.json")) LoadClipTable("Audio/PackagedClips.json");
}

// Failure is not fatal: g_open stays false and the rest of the code takes its null device path.
void Audio::OpenDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        LogWarning(std::string("no sound device, sound is off: ") + SDL_GetError());
        return;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        LogWarning(std::string("cannot open the sound device, sound is off: ") + Mix_GetError());
        // Undoes the SDL_InitSubSystem above, since Shutdown does so only for an open device.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(kChannels);
    g_open = true;
}

void Audio::Shutdown() {
    // Sources stop and cached clips are dropped while the mixer is still open; closing it comes
    // last.
    for (AudioSource* s : g_sources) s->Stop();
    ClearCache();
    g_table.clear();
    g_tableIndex.clear();
    g_fallenBack.clear();
    if (g_open) {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        g_open = false;
    }
}

bool Audio::isNullDevice() { return !g_open; }

// Looks in the cache, then the packaged table, then the resource folders. Failures are not cached,
// so a later call tries and logs again.
AudioClipPtr Audio::LoadClip(const std::string& path) {
    auto it = g_clips.find(path);
    if (it != g_clips.end()) return it->second;
    if (!Resources::IsSafePath(path)) {
        LogError("refused audio clip path \"" + path + "\"");
        return nullptr;
    }
    // The path prefix alone decides between streamed music and a decoded effect, for packaged
    // clips as well.
    bool streamed = path.rfind("BGM/", 0) == 0;
    std::shared_ptr<AudioClip> clip(new AudioClip());
    auto entry = g_tableIndex.find(path);
    if (entry != g_tableIndex.end()) {
        const PackagedClip& p = g_table[entry->second].second;
        clip->m_file = p.file;
        clip->m_gain = p.gain;
        // 0 means no limit; music does not play as a one-shot, so it needs none.
        clip->m_maxVoices = streamed ? 0 : p.maxVoices;
        clip->m_seconds = p.seconds;
    } else {
        auto file = Resources::Resolve(FilePath(path), {".ogg", ".wav"});
        if (!file) {
            LogError("audio clip \"" + path + "\" not found");
            return nullptr;
        }
        clip->m_file = *file;
        clip->m_maxVoices = streamed ? 0 : 4;
    }
    clip->m_name = path;
    clip->m_streamed = streamed;
    if (g_open) {
        if (streamed) clip->m_music = Mix_LoadMUS(clip->m_file.c_str());
        else clip->m_chunk = Mix_LoadWAV(clip->m_file.c_str());
        if (!clip->m_music && !clip->m_chunk) {
            LogError("audio clip \"" + path + "\" cannot be read: " + Mix_GetError());
            return nullptr;
        }
        // The mixer cannot raise a channel past full volume, so an effect's level goes
        // into its samples; music keeps its gain on the music volume.
        int freq = 0, channels = 0;
        Uint16 format = 0;
        // The scaling and the length formula both take two bytes per sample; with another device
        // format the chunk is left as loaded.
        if (clip->m_chunk && Mix_QuerySpec(&freq, &format, &channels) && (format == AUDIO_S16SYS)) {
            ScaleSamples(clip->m_chunk, clip->m_gain);
            // Bytes over bytes per second: at 44100 Hz stereo a second takes 176400 bytes, so
            // 705600 bytes last 4 seconds.
            if (freq > 0 && channels > 0) clip->m_fileSeconds = (float)clip->m_chunk->alen / (2.0f * channels * freq);
        }
    }
    g_clips[path] = clip;
    return clip;
}

// Clears the old table first, so a failed load leaves none. A bad row is logged and skipped, and
// the result is still true. Clips already cached keep the file they were loaded from.
bool Audio::LoadClipTable(std::string_view resourcePath) {
    g_table.clear();
    g_tableIndex.clear();
    g_fallenBack.clear();
    auto text = Resources::LoadText(resourcePath);
    if (!text) return false;
    std::string error;
    JsonDocument doc = JsonDocument::Parse(*text, &error);
    const std::string where = "audio clip table " + std::string(resourcePath);
    if (!doc.IsValid() || !doc.Root().Get("packages").IsObject() || !doc.Root().Get("clips").IsObject()) {
        LogError(where + " cannot be read" + (error.empty() ? std::string(": it needs \"packages\" and \"clips\"") : ": " + error));
        return false;
    }
    std::unordered_map<std::string, std::string> roots;
    for (auto& [name, root] : doc.Root().Get("packages").Members()) {
        std::string dir = root.Str();
        if (dir.empty() || dir[0] != '/' || dir.find("..") != std::string::npos) {
            LogError(where + ": package " + std::string(name) + " needs an absolute folder");
            // The package stays unknown, so its rows are refused below.
            continue;
        }
        roots[std::string(name)] = dir;
    }
    std::vector<std::string> missingPackages;
    for (auto& [key, row] : doc.Root().Get("clips").Members()) {
        std::string clipPath(key);
        PackagedClip p;
        p.package = row.Get("package").Str();
        std::string file = row.Get("file").Str();
        auto root = roots.find(p.package);
        // Length and voice limit fall back to these values, but a row must give its gain. The
        // limit is read as a float and cut to a whole number, so 2.9 becomes 2.
        float gain = 1, seconds = 0.5f, voices = 4;
        bool ok = root != roots.end() && Resources::IsSafePath(clipPath) && Resources::IsSafePath(file) &&
                  row.Get("gain").ReadFloat(gain) && gain > 0 && gain <= 16;
        if (row.Has("seconds") && !(row.Get("seconds").ReadFloat(seconds) && seconds > 0)) ok = false;
        if (row.Has("voices") && !(row.Get("voices").ReadFloat(voices) && voices >= 0 && voices <= 32)) ok = false;
        if (!ok) {
            LogError(where + ": the row of " + clipPath + " is refused (a known package, a relative file and a gain in 0..16)");
            continue;
        }
        p.file = root->second + "/" + file;
        p.gain = gain;
        p.seconds = seconds;
        p.maxVoices = (int)voices;
        // A file that is not installed is no error: without a table entry, LoadClip looks the path
        // up among the resources instead.
        if (!FileExists(p.file)) {
            g_fallenBack.push_back(clipPath);
            if (std::find(missingPackages.begin(), missingPackages.end(), p.package) == missingPackages.end())
                missingPackages.push_back(p.package);
            continue;
        }
        // Takes the size before the append, which is the position the new row gets.
        g_tableIndex[clipPath] = g_table.size();
        g_table.emplace_back(clipPath, std::move(p));
    }
    if (!g_fallenBack.empty()) {
        std::string line = std::to_string(g_fallenBack.size()) + " clips use the built-in placeholder sounds (not installed:";
        for (auto& m : missingPackages) line += " " + m;
        line += "):";
        for (auto& c : g_fallenBack) line += " " + c;
        LogWarning(line);
    }
    return true;
}

const std::vector<std::pair<std::string, Audio::PackagedClip>>& Audio::clipTable() { return g_table; }
const std::vector<std::string>& Audio::fallenBackClips() { return g_fallenBack; }

void Audio::ClearCache() {
    // Voices hold bare clip pointers, so they go before the clips do.
    g_voices.clear();
    if (g_musicOwner) g_musicOwner->Stop();
    if (g_open) Mix_HaltChannel(-1);
    // The channels were just halted and may be given to other sounds, so sources must not keep
    // their numbers.
    for (AudioSource* s : g_sources) s->m_channel = -1;
    g_clips.clear();
}

void Audio::PlayClipAtPoint(const AudioClipPtr& clip, Vector3 position, float volume) {
    if (!clip) return;
    if (clip->streamed()) {
        LogWarning("music track " + clip->name() + " cannot play as a one-shot");
        return;
    }
    AudioListener* l = AudioListener::active();
    // Full volume up to 5 units, silent from 60; at 32.5 units the gain is 0.5.
    SpatialMix m = Spatialize(position, l ? &l->transform() : nullptr, 5, 60);
    StartOneShot(*clip, volume * m.gain, m.pan);
}

void Audio::PlayOneShot(const AudioClipPtr& clip, float volume) {
    if (!clip) return;
    if (clip->streamed()) {
        LogWarning("music track " + clip->name() + " cannot play as a one-shot");
        return;
    }
    StartOneShot(*clip, volume, 0);
}

SpatialMix Audio::Spatialize(Vector3 source, const Transform* listener, float minDistance, float maxDistance) {
    if (!listener) return {};
    Vector3 d = source - listener->position();
    float dist = d.Magnitude();
    SpatialMix m;
    if (dist > minDistance) {
        // The floor avoids a division by zero when maxDistance is not above minDistance; the sound
        // then drops to silence almost at once. With 5 and 60, a distance of 16 gives 1 - 11/55 =
        // 0.8.
        float span = std::max(1e-3f, maxDistance - minDistance);
        m.gain = std::clamp(1 - (dist - minDistance) / span, 0.0f, 1.0f);
    }
    Vector3 local = listener->InverseTransformDirection(d);
    // Height is left out of the direction. A source at the listener or straight above it has no
    // side, so the pan stays at its default and nothing is divided by zero.
    float flat = std::sqrt(local.x * local.x + local.z * local.z);
    // Never all in one ear: a sound straight to the side still reaches the other.
    if (flat > 1e-4f) m.pan = std::clamp(local.x / flat, -1.0f, 1.0f) * 0.8f;
    return m;
}

void Audio::StartOneShot(const AudioClip& clip, float volume, float pan) {
    // Counted and recorded before the voice limit, so these show what was asked for even when
    // nothing sounds.
    ++g_oneShots;
    g_lastOneShot = {clip.name(), std::clamp(volume, 0.0f, 1.0f), pan};
    // A storm or a volley asks for one clip many times a second: a few voices of it are
    // as loud as it should get, more only pile up towards clipping.
    if (clip.m_maxVoices > 0 && VoicesOf(&clip) >= clip.m_maxVoices) return;
    ++g_voicesStarted;
    int ch = PlayChunk(clip.name(), clip.m_chunk, volume, pan, 0);
    // No channel was free, so there is no voice to track.
    if (g_open && ch < 0) return;
    // For a clip meant to last 1.5 seconds, a file of 1.52 seconds plays out and one of 4 seconds
    // is cut.
    bool cut = g_open && clip.m_fileSeconds > clip.m_seconds + 0.05f;
    // A voice is recorded when a limit or a cut needs it; voicesOf therefore does not see others.
    if (clip.m_maxVoices > 0 || cut) g_voices.push_back({&clip, clip.m_chunk, ch, g_clock + clip.m_seconds, cut});
}

long Audio::oneShotCount() { return g_oneShots; }
long Audio::voicesStarted() { return g_voicesStarted; }
int Audio::voicesOf(const AudioClipPtr& clip) { return clip ? VoicesOf(clip.get()) : 0; }
const Audio::OneShotRecord& Audio::lastOneShot() { return g_lastOneShot; }
AudioSource* Audio::musicSource() { return g_musicOwner; }

void Audio::Update(float realDt) {
    // The clock moves first, so the cut below is judged by this frame's time.
    if (realDt > 0) g_clock += realDt;
    CutLongVoices();
    for (size_t i = 0; i < g_sources.size(); ++i) g_sources[i]->Tick(realDt);
}

}  // namespace engine
