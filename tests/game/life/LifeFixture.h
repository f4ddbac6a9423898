#pragma once
// The places fixture with what the home's objects need: a plot made in code the way a
// scene makes one, the special bag filled as a case wants, scripted daily draws, and keys
// for the screens.
#include <deque>

#include "../places/PlacesFixture.h"
#include "engine/input/Input.h"
#include "game/content/GoodsItem.h"
#include "game/core/UI_TipsCenterRowUI.h"
#include "game/player/BagItem.h"
#include "game/world/CropCtrl.h"
#include "game/world/FarmObject.h"
#include "game/world/InteractCtrl.h"

class LifeTest : public PlacesTest {
protected:
    void SetUp() override {
        PlacesTest::SetUp();
        GlobalCtrl::m_language = Language::Chinese;
        draws.clear();
        FarmObject::m_draw = [this](int min, int maxExclusive) {
            // A scripted draw, or the lowest value when the case gives none.
            if (draws.empty()) return min;
            int v = draws.front();
            draws.pop_front();
            EXPECT_GE(v, min);
            EXPECT_LT(v, maxExclusive);
            return v;
        };
    }
    void TearDown() override {
        FarmObject::m_draw = [](int min, int maxExclusive) { return engine::Random::Range(min, maxExclusive); };
        PlacesTest::TearDown();
    }

    // A plot with `spots` crop spots beside its marker, as the scenes place them.
    static InteractCtrl* MakePlot(const std::string& id, int spots, const std::string& name = "Plot") {
        std::string json = "{\"name\":\"" + name + "\",\"components\":{\"outline\":{}},\"children\":[";
        for (int i = 0; i < spots; ++i) json += "{\"name\":\"Spot" + std::to_string(i + 1) + "\",\"position\":[" + std::to_string(i) + ",0,0]},";
        json += "{\"name\":\"Mark\",\"components\":{\"interact\":{\"type\":\"Farming\",\"id\":\"" + id +
                "\"}},\"children\":[{\"name\":\"TagNormal\"},{\"name\":\"TagRipe\"},{\"name\":\"TagPest\"}]}]}";
        return Build(json)->transform().Find("Mark")->object()->GetComponent<InteractCtrl>();
    }
    static engine::Object* Build(const std::string& json) {
        std::string error;
        engine::JsonDocument doc = engine::JsonDocument::Parse(json, &error);
        EXPECT_TRUE(doc.IsValid()) << error;
        engine::Object* o = engine::Templates::Build(doc.Root(), nullptr, "test");
        EXPECT_NE(o, nullptr);
        return o;
    }
    static std::shared_ptr<FarmObject> Sown(const std::string& id, FarmType type) {
        auto f = std::make_shared<FarmObject>();
        f->m_id = id;
        f->InitFarming(type);
        Player::m_dicFarmObject[id] = f;
        return f;
    }
    // Empties the special bag, then puts `ids` in slots 0, 1, ... with `num` each.
    static void FillBag(const std::vector<std::string>& ids, int num = 1) {
        for (auto& s : Player::m_bagSpecialItem) {
            if (s) s->Recycle();
            s = nullptr;
        }
        for (size_t i = 0; i < ids.size() && i < 25; ++i) Player::m_bagSpecialItem[i] = BagItem::GetOne(ids[i], num);
    }
    // 25 different special items, `first` in slot 0.
    static std::vector<std::string> FullBagWith(const std::string& first) {
        std::vector<std::string> ids{first};
        for (auto& [id, item] : GlobalCtrl::m_dicSpecialItem)
            if (ids.size() < 25 && id != first && id != "SI1006") ids.push_back(id);
        return ids;
    }
    // The tips on screen and waiting.
    static std::string Tips() {
        std::string s;
        for (UI_TipsCenterRowUI* row : UI_TipsCenterRowUI::m_listShowRow)
            if (row->m_textTips) s += row->m_textTips->text() + "|";
        return s + PlacesTest::Tips();
    }
    static int Count(const std::string& id) { return Player::GetItemNum(id); }
    static void Key(int code, bool down) {
        engine::InputEvent e;
        e.kind = down ? engine::InputEvent::Kind::KeyDown : engine::InputEvent::Kind::KeyUp;
        e.code = code;
        engine::Input::Push(e);
    }
    static void PressEscape() {
        Key(engine::Key::Escape, true);
        Frames();
        Key(engine::Key::Escape, false);
        Frames(2);
    }

    std::deque<int> draws;
};
