#pragma once
// The places fixture in the home city with the item screens at hand: empty bags to fill,
// pieces by id, and fingers to put on the screen.
#include "game/places/PlacesFixture.h"

#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/content/Equipment.h"
#include "game/player/BagItem.h"
#include "game/player/EquipmentObject.h"
#include "game/player/StorageBox.h"
#include "game/screens/items/UI_BagUI.h"
#include "game/screens/items/UI_HomeBagUI.h"

class ItemsTest : public PlacesTest {
protected:
    void SetUp() override {
        // A whole run starts every test with fresh frame hooks and input, so no hook of an
        // earlier test reads this test's keys first.
        engine::App::ClearHooks();
        engine::SceneManager::ClearHooks();
        engine::Window::Shutdown();
        engine::Input::Reset();
        PlacesTest::SetUp();
        GlobalCtrl::m_language = Language::Chinese;
        Load("GP1001", 0);
        EmptyBags();
    }
    static void EmptyBags() {
        for (auto* bag : {&Player::m_bagWeapon, &Player::m_bagArmor, &Player::m_bagShoes, &Player::m_bagRings})
            for (auto& p : *bag) {
                if (p) p->Recycle();
                p = nullptr;
            }
        for (auto& s : Player::m_bagSpecialItem) {
            if (s) s->Recycle();
            s = nullptr;
        }
        Player::m_bagEnhanceMaterial.fill("");
        Player::m_bagDrug.fill("");
        Player::m_bagSkill.fill("");
    }
    static EquipmentObject* Piece(const std::string& id) { return EquipmentObject::GetOneID(id); }
    // A piece of a definition of the test's own that carries a skill (so it moves only in a city).
    static EquipmentObject* SkillPiece(const std::string& baseId) {
        auto def = std::make_shared<Equipment>(*GlobalCtrl::m_dicEquipment.at(baseId));
        def->m_id = "EQ9" + baseId.substr(3);
        def->m_skillID = "SK1032";
        GlobalCtrl::m_dicEquipment[def->m_id] = def;
        return EquipmentObject::GetOne(def);
    }
    // Frames with the screens' fades, as the world update runs them in the game.
    static void Play(int n = 1) {
        for (int i = 0; i < n; ++i) {
            GlobalCtrl::UpdateAllCanvasGroup();
            Frames(1);
        }
    }
    static UI_BagUI* OpenBag() {
        UI_BagUI::OpenUI();
        Play(2);
        return UI_BagUI::m_UI;
    }
    static engine::Vector2 At(const engine::Image* img) { return engine::RectTransform::Of(img->object())->ScreenCenter(); }
    static void Finger(engine::InputEvent::Kind kind, int64_t id, engine::Vector2 pos) {
        engine::InputEvent e;
        e.kind = kind;
        e.finger = id;
        e.position = pos;
        engine::Input::Push(e);
    }
    static void FieldPlace() {
        for (auto& [id, place] : GlobalCtrl::m_dicPlace)
            if (place->m_type == PlaceType::Field) {
                Player::m_curPlace = place;
                return;
            }
    }
};
