// zarn-room-intruder: a hostile room member for the co-op tests. It joins a room as an
// ordinary member and, in two phases each marked by its hero standing in the room, sends
// what the honest members' games must refuse, then one plausible hit:
//   1. its hero (claiming a small attack in its stream), forged deaths and status calls to
//      every object of the host's, forged hits to the host's hero, bodies of monsters and
//      more heroes (kept until it leaves); then the hero goes;
//   2. its hero again, one hit of half a monster's HP; then the hero goes and it leaves.
// Prints one line per step; exits 0 when it could play both phases.
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/RoomClient.h"
#include "game/core/HeroStream.h"

using namespace engine;
using namespace engine::net;

namespace {

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

bool IsHeroBody(const std::string& name) {
    for (const char* h : {"Warrior", "Archer", "Mage", "Summoner", "Assassin", "Poisoner"})
        if (name == h) return true;
    return false;
}

struct Seen {
    std::shared_ptr<NetObject> object;
    double hp = 0, hpLimit = 0;  // read from a monster's stream
    Vector3 position;            // read from a hero's stream
    bool heard = false;
};

struct Intruder {
    RoomClient client;
    std::map<uint32_t, Seen> seen;  // the other members' objects
    float claimedAttack = 20;
    Vector3 heroAt;
    std::string monsterBody;

    Intruder() {
        client.SetTimeoutMs(4000);
        client.SetObjectHooks({[this](NetObject& o, bool own) { return Make(o, own); }, [this](NetObject& o) {
                                   seen.erase(o.Id());
                               }});
    }

    bool Make(NetObject& o, bool own) {
        if (own) {
            if (IsHeroBody(o.TemplateName()))
                o.SetStateWriter([this](StateWriter& w) {
                    HeroStream s;
                    s.defence = 10;
                    s.position = heroAt;
                    s.attack = claimedAttack;
                    s.Write(w);
                });
            return true;
        }
        uint32_t id = o.Id();
        Seen& s = seen[id];
        s.object = client.Find(id);
        bool hero = IsHeroBody(o.TemplateName());
        if (!hero && o.TemplateName() != monsterBody) return true;
        o.SetStateReader([this, id, hero](StateReader& r) {
            Seen& s = seen[id];
            if (hero) {
                HeroStream h;
                if (h.Read(r)) s.position = h.position, s.heard = true;
                return;
            }
            // A monster's: speed, dying, HP, HP limit, ...
            r.Next<float>();
            r.Next<bool>();
            double hp = r.Next<double>();
            double limit = r.Next<double>();
            if (r.Ok()) s.hp = hp, s.hpLimit = limit, s.heard = true;
        });
        return true;
    }

    void Pump(double seconds) {
        double end = Now() + seconds;
        while (Now() < end) {
            client.Service(5);
        }
    }
    template <class F>
    bool PumpUntil(F done, double seconds) {
        double end = Now() + seconds;
        while (Now() < end) {
            client.Service(5);
            if (done()) return true;
        }
        return false;
    }

    std::vector<Seen*> HostObjects(bool heroes) {
        std::vector<Seen*> out;
        for (auto& [id, s] : seen)
            if (s.object && s.object->OwnerActor() == client.MasterActor() &&
                IsHeroBody(s.object->TemplateName()) == heroes)
                out.push_back(&s);
        return out;
    }

    std::shared_ptr<NetObject> SpawnHero() {
        for (Seen* h : HostObjects(true))
            if (h->heard) heroAt = h->position + Vector3{2, 0, 0};
        return client.Instantiate("Warrior", heroAt, Quaternion::Identity());
    }
};

}  // namespace

int main(int argc, char** argv) {
    std::string address = "127.0.0.1", appId, room = "R1", monsterBody;
    int port = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string k = argv[i], v = argv[i + 1];
        if (k == "--port") port = std::atoi(v.c_str());
        else if (k == "--app-id") appId = v;
        else if (k == "--room") room = v;
        else if (k == "--monster-body") monsterBody = v;
    }
    if (port <= 0 || appId.empty() || monsterBody.empty()) {
        std::fprintf(stderr, "usage: zarn-room-intruder --port P --app-id ID --monster-body NAME [--room R]\n");
        return 2;
    }
    Intruder in;
    in.monsterBody = monsterBody;
    auto say = [](const std::string& s) {
        std::printf("%s\n", s.c_str());
        std::fflush(stdout);
    };
    if (!in.client.Connect(address, (uint16_t)port, appId, "cn") ||
        !in.PumpUntil([&] { return in.client.IsReady(); }, 5)) {
        say("could not connect");
        return 1;
    }
    bool asked = in.client.JoinRoom(room);
    if (!asked || !in.PumpUntil([&] { return in.client.InRoom(); }, 5)) {
        say("could not join " + room);
        return 1;
    }
    // The host's monsters and hero, with their first states.
    if (!in.PumpUntil(
            [&] {
                int monsters = 0;
                for (Seen* s : in.HostObjects(false))
                    if (s->object->TemplateName() == monsterBody && s->heard && s->hp > 0) ++monsters;
                return monsters > 0;
            },
            10)) {
        say("saw no monster of the host's");
        return 1;
    }
    say("joined as actor " + std::to_string(in.client.LocalActor()));

    // Phase 1: what is refused.
    auto hero = in.SpawnHero();
    in.Pump(1.5);
    int calls = 0;
    for (int round = 0; round < 3; ++round) {
        for (Seen* s : in.HostObjects(false)) {
            NetObject& o = *s->object;
            in.client.Call(o, "ReduceHPRPC", Target::Others, 1e9f, true, true, false);
            in.client.Call(o, "BeAttack", Target::Others, (int32_t)0, 1e9f, 1e9f, true, false, false, true, false, 1e9f);
            in.client.Call(o, "SufferAttributeDamage", Target::Others, (int32_t)1, 1e9f, true);
            in.client.Call(o, "SufferPoisonDamage", Target::Others, 1e9f);
            in.client.Call(o, "SufferDizzy", Target::Others, 1e6f);
            calls += 5;
        }
        for (Seen* h : in.HostObjects(true)) {
            NetObject& o = *h->object;
            in.client.Call(o, "ReduceHPRPC", Target::Others, 1e9f, true);
            in.client.Call(o, "BeAttackRPC", Target::Others, (int32_t)0, 1e9f, 1e9f);
            in.client.Call(o, "SufferPoisonSwamp", Target::Others, 0.2f, 1e9f, 0.5f);
            calls += 3;
        }
        in.Pump(0.1);
    }
    std::vector<std::shared_ptr<NetObject>> bodies;
    for (int i = 0; i < 50; ++i) bodies.push_back(in.client.Instantiate(monsterBody, {0, 0, 0}, Quaternion::Identity()));
    bodies.push_back(in.client.Instantiate("Archer", in.heroAt, Quaternion::Identity()));
    bodies.push_back(in.client.Instantiate("Warrior", in.heroAt, Quaternion::Identity()));
    say("forged " + std::to_string(calls) + " calls and " + std::to_string(bodies.size()) + " bodies");
    in.Pump(1.5);
    // The forged bodies stay until it leaves: the host looks for them meanwhile.
    if (hero) in.client.Destroy(*hero);
    in.Pump(2);

    // Phase 2: one plausible hit on the monster with the most HP.
    hero = in.SpawnHero();
    in.Pump(1.5);
    Seen* target = nullptr;
    for (Seen* s : in.HostObjects(false))
        if (s->object->TemplateName() == monsterBody && s->heard && (!target || s->hp > target->hp)) target = s;
    if (!target || target->hp <= 0) {
        say("lost the host's monsters");
        return 1;
    }
    float hit = (float)std::max(1.0, std::floor(target->hp * 0.5));
    in.client.Call(*target->object, "ReduceHPRPC", Target::Others, hit, true, true, false);
    say("hit " + std::to_string(target->object->Id()) + " for " + std::to_string((int)hit) + " of " +
        std::to_string((int)target->hp));
    in.Pump(0.3);  // the host looks as soon as the hero goes, before the monster heals much
    if (hero) in.client.Destroy(*hero);
    in.Pump(1.5);
    in.client.LeaveRoom();
    in.client.Disconnect();
    in.Pump(0.2);
    say("done");
    return 0;
}
