// The whole frame of a crowded field in a co-op room, headless: on GP1003, 200 monsters of
// the demo tables' kinds (melee, shooting, breathing and casting in equal shares) fight three
// heroes: this game's Warrior, holding attack, a second member's Archer and a third member's
// Mage, whose copies follow the members' streams. 100 hero shots fly (arrows and magic bullets, shot
// again as they end) and 20 skill objects act (black holes, poison swamps, bombs, traps and
// time markers, laid again as they end), with their effects and damage numbers. Monsters
// that die are replaced, so the crowd stays at 200. The game hosts the room and runs the
// monsters; the room server (on a thread of its own) and the members' clients run in this
// process, outside the timed frame.
//
// Reported: engine::App::Frame per frame over 600 frames after a warm-up of 600 (the fight
// closes in and its damage texts, and their pool, grow for some 500 frames): median,
// 95th percentile and worst, and the same split into the frame's phases; what the game could
// not make (a room out of network ids makes no shots, damage numbers or chests); and the
// resident memory in the field. Goals: the frame under 2.5 ms, the memory under 150 MB.
// With the argument "alone", the same field in single-player play (the one local hero, no
// room), to tell the room's share; a number argument sets the crowd (200 unless told), to
// see how the frame grows with it. Frames come at the game's own rate, 60 a second (the rest
// of each frame is slept, and only the work is timed), so the room's traffic and the server's
// answers keep the pace they have in play; "free" runs the frames back to back instead, as
// fast as they go. With "allies", the Summoner's five summons stand by the
// heroes (two, two and one) and each hero has a pet of its own element (the pets follow the
// game's hero, as pets do).
// On a shared machine the times swing with the neighbours' use of the caches. The work
// itself is steady: the fight is the same on every run alone, so the instructions of its
// frames, counted by valgrind, tell how the work grows with the crowd:
//   valgrind --tool=callgrind --toggle-collect='engine::App::Frame*' bench_field_frame alone free N
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "AllocationCounter.h"
#include "BenchRoom.h"
#include "FieldShots.h"
#include "HeadlessGame.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/net/NetObject.h"
#include "engine/resources/Scene.h"
#include "game/allies/PetCtrl.h"
#include "game/allies/SummonCtrl.h"
#include "game/content/GamePlace.h"
#include "game/content/Monster.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/HeroStream.h"
#include "game/hero/HUD_Damage.h"
#include "game/hero/PlayerCtrl.h"
#include "game/monsters/BreathCycle.h"
#include "game/monsters/CommonMonsterCtrl.h"
#include "game/monsters/MeleeCycle.h"
#include "game/monsters/RangedCycle.h"
#include "game/monsters/SkillCycle.h"
#include "game/player/Player.h"
#include "game/skills/BlackHoleCtrl.h"
#include "game/skills/BombCtrl.h"
#include "game/skills/ClockCtrl.h"
#include "game/skills/PoisonSwampCtrl.h"
#include "game/skills/TrapCtrl.h"

using engine::Vector3;
using engine::Weak;
using namespace engine::net;

namespace {

int kMonsters = 200;
bool g_allies = false;
constexpr int kArrows = bench::FieldShots::kArrows, kBullets = bench::FieldShots::kBullets;
constexpr int kEachSkillObject = 4;  // of five kinds
constexpr int kWarmUp = 600, kFrames = 600;
const Vector3 kCentre{0, 0, -30};

// This thread's CPU time in ms: on a loaded machine the wall time also holds the waits for
// a core.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, (size_t)(p * (double)(v.size() - 1) + 0.5))];
}

using bench::Live;

Vector3 Around(float minR, float maxR) { return bench::AroundAtRandom(kCentre, minR, maxR); }

// The non-boss kinds of the tables by the cycle they run, each made once alone to see which.
struct Kinds {
    std::vector<std::string> melee, ranged, breath, caster;
    const std::vector<std::string>* Share(int i) const {
        const std::vector<std::string>* all[] = {&melee, &ranged, &breath, &caster};
        return all[i % 4];
    }
};

Kinds SortKinds() {
    Kinds k;
    for (const auto& [id, def] : GlobalCtrl::m_dicMonster) {
        if (def->m_isBoss) continue;
        CommonMonsterCtrl* m = CommonMonsterCtrl::GetOne(id, false, nullptr);
        if (!m) continue;
        if (dynamic_cast<SkillCycleCtrl*>(m)) k.caster.push_back(id);
        else if (dynamic_cast<BreathCycleCtrl*>(m)) k.breath.push_back(id);
        else if (dynamic_cast<RangedCycleCtrl*>(m)) k.ranged.push_back(id);
        else if (dynamic_cast<MeleeCycle*>(m)) k.melee.push_back(id);
        m->Recycle();
    }
    return k;
}

struct Field {
    Kinds kinds;
    int made = 0;     // monsters asked for so far, for the next kind
    int spawned = 0;  // of those, made
    bench::FieldShots shots{kCentre};
    std::vector<Weak<BlackHoleCtrl>> holes = std::vector<Weak<BlackHoleCtrl>>(kEachSkillObject);
    std::vector<Weak<PoisonSwampCtrl>> swamps = std::vector<Weak<PoisonSwampCtrl>>(kEachSkillObject);
    std::vector<Weak<BombCtrl>> bombs = std::vector<Weak<BombCtrl>>(kEachSkillObject);
    std::vector<Weak<TrapCtrl>> traps = std::vector<Weak<TrapCtrl>>(kEachSkillObject);
    std::vector<Weak<ClockCtrl>> clocks = std::vector<Weak<ClockCtrl>>(kEachSkillObject);
    int skillObjects = 0;
    int unmade = 0;  // monsters, shots and skill objects the game could not make
    std::vector<Weak<SummonCtrl>> summons;
    int pets = 0;
};

// The summons by the heroes and a pet per hero, each of another element.
void AddAllies(Field& f) {
    const Vector3 heroes[] = {kCentre, kCentre + Vector3{3, 0, 0}, kCentre + Vector3{-3, 0, 0}};
    const char* bodies[][2] = {{"EarthSpirit1", "SUM1002"}, {"EarthSpirit2", "SUM1003"}, {"FireSpirit", "SUM1004"},
                               {"IceSpirit", "SUM1005"},    {"Death", "SUM1001"}};
    const BattleAttribute elements[] = {BattleAttribute::Fire, BattleAttribute::Water, BattleAttribute::Physic};
    for (int h = 0; h < 3; ++h) {
        for (int k = 0; k < 2 && h * 2 + k < 5; ++k) {
            const auto& [body, id] = bodies[h * 2 + k];
            SummonCtrl* s = SummonCtrl::GetOne(body, SummonType::Summon, id, -1, 1);
            if (!s && ++f.unmade) continue;
            s->m_info.m_hpLimit = 1e6;
            s->m_hp = 1e6;
            s->m_info.m_attackVal = 50;
            s->SetPosition(GlobalCtrl::GetNavMeshPoint(heroes[h] + Vector3{k ? 1.5f : -1.5f, 0, 1.5f}, 5),
                           Vector3{0, 0, 1});
            GlobalCtrl::m_listSummonCtrl.push_back(s);
            f.summons.emplace_back(s);
        }
        PetCtrl* pet = PetCtrl::GetOne(elements[h]);
        if (!pet && ++f.unmade) continue;
        pet->SetPosition(heroes[h] + Vector3{0, 0, -1.5f});
        ++f.pets;
    }
}

// Stamps taken by hooks that run last in their phase of the frame, so a frame splits into:
// the frame's start (input, UI events, the room client's receiving and sending), the
// simulation (physics steps, fixed updates, every Update, routines, navigation agents,
// animators and their events), late updates and tweens, drawing (3D collection, UI layout
// and walk, on the null renderer), and the end (sound, destroys).
struct Phases {
    static constexpr int kCount = 5;
    static constexpr const char* kNames[kCount] = {"start, room client", "simulation", "late, tweens", "drawing",
                                                   "end, destroys"};
    using Clock = std::chrono::steady_clock;
    Clock::time_point stamp[kCount - 1];
    std::vector<double> ms[kCount];
    void Install() {
        const engine::FramePhase at[kCount - 1] = {engine::FramePhase::BeginFrame, engine::FramePhase::Animate,
                                                   engine::FramePhase::Late, engine::FramePhase::Render};
        for (int i = 0; i < kCount - 1; ++i) engine::App::AddHook(at[i], [this, i] { stamp[i] = Clock::now(); });
    }
    void Record(Clock::time_point begin, Clock::time_point end) {
        Clock::time_point from = begin;
        for (int i = 0; i < kCount; ++i) {
            Clock::time_point to = i < kCount - 1 ? stamp[i] : end;
            ms[i].push_back(std::chrono::duration<double, std::milli>(to - from).count());
            from = to;
        }
    }
};

int DamageNumbersShown() {
    int n = 0;
    for (const auto& o : engine::World::Objects())
        if (o && !o->IsDestroyed() && o->activeInHierarchy() && o->GetComponent<HUD_Damage>()) ++n;
    return n;
}

int LiveMonsters() {
    int n = 0;
    for (CommonMonsterCtrl* m : GlobalCtrl::m_listMonsterCtrl) n += !m->m_isDying;
    return n;
}

void AddMonster(Field& f) {
    const std::vector<std::string>& share = *f.kinds.Share(f.made);
    const std::string& id = share[(size_t)(f.made / 4) % share.size()];
    ++f.made;
    CommonMonsterCtrl* m = CommonMonsterCtrl::GetOne(id, false, nullptr);
    if (!m) {
        ++f.unmade;
        return;
    }
    m->SetPosition(Around(6, 22));
    ++f.spawned;
    m->m_battleJugeDis = 100;  // every one joins the fight
    GlobalCtrl::m_listMonsterCtrl.push_back(m);
}

// Outside the timed frame: the crowd, the shots and the skill objects kept full, the hero's
// attack held and its HP topped up, so every measured frame carries the same load.
void Refill(Field& f) {
    for (int n = LiveMonsters(); n < kMonsters; ++n) AddMonster(f);
    f.shots.Refill();
    auto lay = [&f](auto& list, auto make) {
        for (auto& w : list)
            if (!Live(w)) {
                w.Reset(make(Around(3, 14)));
                ++(Live(w) ? f.skillObjects : f.unmade);
            }
    };
    lay(f.holes, [](Vector3 p) { return BlackHoleCtrl::GenOne(4, 4, p); });
    lay(f.swamps, [](Vector3 p) { return PoisonSwampCtrl::GenOne(20, 0.5f, p); });
    lay(f.bombs, [](Vector3 p) { return BombCtrl::GenOne(60, 3, p); });
    lay(f.traps, [](Vector3 p) { return TrapCtrl::GenOne(6, 3, 0.5f, p); });
    lay(f.clocks, [](Vector3 p) { return ClockCtrl::GenOne(8, Player::GetHP(), p); });
    for (auto& s : f.summons)
        if (SummonCtrl* u = s.Get()) u->m_hp = u->m_info.m_hpLimit;
    PlayerCtrl::m_isAttackPressing = true;
    Player::SetHP(Player::GetHPLimit(true));
    Player::m_isDying = false;
}

// The members' heroes: each streams the hero's fields, running a small circle near the
// centre and swinging now and then.
void StreamMemberHero(StateWriter& w, float phase) {
    float t = (float)engine::Time::time + phase;
    HeroStream s;
    s.animState = (int)(t * 2) % 3 == 0 ? 5 : 3;  // "AnimState": an attack, else a run
    s.element = (int32_t)BattleAttribute::Physic;
    s.defence = 30;
    s.position = kCentre + Vector3{std::cos(t * 0.5f) * 3, 0, std::sin(t * 0.5f) * 3};
    s.attack = 100;
    s.Write(w);
}

}  // namespace

int main(int argc, char** argv) {
    // "alone": the same field in single-player play, one hero and no room, for comparison.
    bool alone = false, paced = true;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "alone") alone = true;
        else if (a == "allies") g_allies = true;
        else if (a == "free") paced = false;
        else if (a.find_first_not_of("0123456789") == std::string::npos && a.size() < 5) kMonsters = std::max(1, std::stoi(a));
    }
    if (!bench::StartHeadlessGame("/tmp/zarn-bench-field")) return 1;
    engine::SceneManager::LoadScene("GP1003");
    Player::m_curPlace = GlobalCtrl::m_dicPlace.at("GP1003");
    engine::App::Frame(bench::BenchRoom::kFrame);
    engine::Object::DontDestroyOnLoad(engine::Templates::Instantiate("CameraFocus"));
    bench::KeepGameHUD();
    engine::Random::Seed(29);
    Field f;
    f.kinds = SortKinds();
    for (const auto* share : {&f.kinds.melee, &f.kinds.ranged, &f.kinds.breath, &f.kinds.caster})
        if (share->empty()) {
            std::fprintf(stderr, "the tables lack a monster cycle\n");
            return 1;
        }

    bench::BenchRoom room;
    // The members' own heroes stream; of everything else they keep only the record.
    for (RoomClient* member : {&room.member, &room.third})
        member->SetObjectHooks({[](NetObject& o, bool own) {
                                    if (own) {
                                        float phase = o.TemplateName() == "Mage" ? 3.1f : 0;
                                        o.SetStateWriter([phase](StateWriter& w) { StreamMemberHero(w, phase); });
                                    }
                                    return true;
                                },
                                [](NetObject&) {}});
    if (!alone) {
        if (!room.Open("bench-field", "field", true)) return 1;
        room.RunServerOnThread();
    }

    PlayerCtrl* hero = PlayerCtrl::GetOne(PlayerCareer::Warrior);
    if (!hero) return 1;
    Player::m_playerCtrl.Reset(hero);
    Player::m_godTrailHP = 1e9f;  // the crowd's blows land, but the hero never falls
    hero->SetPosition(kCentre, true);
    hero->PlayBattleIdleAnimation();
    if (!alone) {
        room.member.Instantiate("Archer", kCentre + Vector3{3, 0, 0}, engine::Quaternion::Identity());
        room.third.Instantiate("Mage", kCentre + Vector3{-3, 0, 0}, engine::Quaternion::Identity());
        if (!room.Until([] { return NetworkPlayer::m_listPlayerCtrl.size() >= 3; })) {
            std::fprintf(stderr, "the members' heroes did not arrive\n");
            return 1;
        }
    }

    if (g_allies) AddAllies(f);
    // Sleeps out the rest of the frame begun at the last call; a frame late starts the next at once.
    auto due = std::chrono::steady_clock::now();
    auto pace = [&] {
        if (!paced) return;
        due += std::chrono::microseconds(16667);
        auto now = std::chrono::steady_clock::now();
        if (due > now) std::this_thread::sleep_until(due);
        else due = now;
    };
    for (int i = 0; i < kWarmUp; ++i) {
        Refill(f);
        room.Step();
        pace();
    }
    const int spawned = f.spawned, shots = f.shots.fired, laid = f.skillObjects, unmade = f.unmade + f.shots.unmade;
    const uint64_t idsBefore = RoomClient::Main().IdsTaken();

    static Phases phases;
    phases.Install();
    std::vector<double> ms, cpu, allocs;
    ms.reserve(kFrames);
    cpu.reserve(kFrames);
    allocs.reserve(kFrames);
    for (int i = 0; i < kFrames; ++i) {
        Refill(f);
        if (!alone) room.Service();
        const long a0 = bench::ThreadAllocations();
        double c0 = ThreadCpuMs();
        auto t0 = Phases::Clock::now();
        engine::App::Frame(bench::BenchRoom::kFrame);
        auto t1 = Phases::Clock::now();
        cpu.push_back(ThreadCpuMs() - c0);
        allocs.push_back((double)(bench::ThreadAllocations() - a0));
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        phases.Record(t0, t1);
        pace();
    }
    double rss = bench::MemoryMiB(), peak = bench::MemoryMiB("VmHWM");
    const int numbers = DamageNumbersShown();

    int heroes = alone ? Player::m_playerCtrl.Get() != nullptr : 0;
    for (const auto& h : NetworkPlayer::m_listPlayerCtrl) heroes += h.Get() != nullptr;
    std::printf("frames %s\n", paced ? "paced at 60 a second (the work timed, the rest slept)" : "free-running, back to back");
    std::printf("field GP1003 %s: %d heroes (1 local), %d monsters (%zu melee, %zu shooting, %zu breathing, "
                "%zu casting kinds), %d hero shots, %d skill objects; %zu summons, %d pets\n",
                alone ? "alone" : "in a room", heroes, LiveMonsters(), f.kinds.melee.size(), f.kinds.ranged.size(),
                f.kinds.breath.size(), f.kinds.caster.size(), kArrows + kBullets, 5 * kEachSkillObject,
                f.summons.size(), f.pets);
    std::printf("over %d frames: %d monsters replaced, %d shots fired again, %d skill objects laid again; %d that the "
                "game could not make (the room out of network ids, or gone)%s\n",
                kFrames, f.spawned - spawned, f.shots.fired - shots, f.skillObjects - laid, f.unmade + f.shots.unmade - unmade,
                alone || RoomClient::Main().InRoom() ? ""
                : room.member.InRoom()               ? "; the game's client lost the room"
                                                     : "; both clients lost the room");
    std::printf("damage numbers shown at the end: %d\n", numbers);
    if (!alone)
        std::printf("network ids the game took over those frames: %llu (shots in flight keep theirs)\n",
                    (unsigned long long)(RoomClient::Main().IdsTaken() - idsBefore));
    std::printf("whole frame: median %.3f ms, p95 %.3f ms, p99 %.3f ms, worst %.3f ms (goal < 2.5 ms)\n",
                Percentile(ms, 0.5), Percentile(ms, 0.95), Percentile(ms, 0.99), Percentile(ms, 1.0));
    std::printf("  its CPU time: median %.3f ms, p95 %.3f ms\n", Percentile(cpu, 0.5), Percentile(cpu, 0.95));
    std::printf("  allocations on the game's thread: median %.0f a frame, p95 %.0f (goal 0 alone, <= 100 in a room)\n",
                Percentile(allocs, 0.5), Percentile(allocs, 0.95));
    for (int i = 0; i < Phases::kCount; ++i)
        std::printf("  %-20s median %.3f ms, p95 %.3f ms\n", Phases::kNames[i], Percentile(phases.ms[i], 0.5),
                    Percentile(phases.ms[i], 0.95));
    std::printf("resident memory in the field: %.1f MiB, peak %.1f MiB (goal < 150 MB)\n", rss, peak);
    if (alone) return 0;
    room.Close();  // the server's figures may be read once its thread has stopped
    const double frames = (double)engine::Time::frameCount;
    std::printf("room traffic over the run's %.0f frames: the server received %.0f messages a frame and relayed %.0f\n",
                frames, (double)room.server.Stats().received / frames, (double)room.server.Stats().relayed / frames);
    return 0;
}
