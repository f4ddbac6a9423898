#pragma once
// The places fixture with the travel screens at hand: a new Warrior game standing in a
// place, and small helpers to add places, NPC bodies and doors of a test's own.
#include "game/places/PlacesFixture.h"

#include "game/content/NPC.h"
#include "game/world/NPCCtrl.h"
#include "game/world/TransferCtrl.h"

class TravelTest : public PlacesTest {
protected:
    void SetUp() override {
        PlacesTest::SetUp();
        GlobalCtrl::m_language = Language::Chinese;  // the language the game starts in
    }
    // A place of the test's own in the place table.
    static std::shared_ptr<GamePlace> AddPlace(const std::string& id, PlaceType type, const std::string& scene,
                                              int cost) {
        auto p = std::make_shared<GamePlace>();
        p->m_id = id;
        p->m_type = type;
        p->m_sceneName = scene;
        p->m_strengthCost = cost;
        GlobalCtrl::m_dicPlace[id] = p;
        return p;
    }
    // A door at `pos` whose pair stands at `pairPos`, listed as the scene's doors are.
    static TransferCtrl* AddDoor(engine::Vector3 pos, engine::Vector3 pairPos) {
        auto* a = engine::Object::Create("TestDoor")->AddComponent<TransferCtrl>();
        auto* b = engine::Object::Create("TestDoorPair")->AddComponent<TransferCtrl>();
        a->transform().SetPosition(pos);
        b->transform().SetPosition(pairPos);
        a->m_relateCtrl = b;
        b->m_relateCtrl = a;
        TransferCtrl::m_listTransferCtrl.push_back(a);
        return a;
    }
    static bool Logged(const std::vector<std::string>& logs, const std::string& part) {
        for (const auto& l : logs)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};
