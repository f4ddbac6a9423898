/*
 * Builds loot chests from generated JSON, hands them out filled with an item, and parks or
 * destroys them afterwards. GetOne turns an item id into a model name and then takes one of two
 * paths: in a multiplayer room it creates a network object, otherwise it reuses a parked chest
 * from that model's pool or builds a new one. Both paths end in the shared list
 * GlobalCtrl::m_listBoxCtrl, and the caller then places the chest with SetPosition. For room
 * chests BindNetwork streams item and pose, and the receiving side passes the id through
 * ReceiveItem before it moves anything. Player::GetItem enters here when the bag refuses an item.
 */
#include "game/world/BoxCtrl.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/net/NetView.h"
#include "engine/resources/Json.h"
#include "game/content/CommonItem.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/NetworkPlayer.h"
#include "game/core/GameHooks.h"
#include "game/player/Player.h"

ZARN_REGISTER_BEHAVIOUR(BoxCtrl);

std::unordered_map<std::string, std::vector<engine::Weak<BoxCtrl>>> BoxCtrl::m_dicListBoxCtrl;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(BoxCtrl::m_dicListBoxCtrl);

struct Kind {
    const char* word;
    engine::Color body;
};

// Band colour by rarity D..S, and whether the chest glows.
const char* const kBandColors[5] = {"[0.45,0.32,0.2]", "[0.62,0.64,0.68]", "[0.72,0.5,0.25]", "[0.82,0.86,0.95]",
                                    "[1,0.82,0.3]"};

// The result is the text of a JSON array, which MakeModel splices in as a colour value without
// further quoting.
std::string Color3(engine::Color c) {
    return "[" + GlobalCtrl::GetFloatStr(c.r) + "," + GlobalCtrl::GetFloatStr(c.g) + "," + GlobalCtrl::GetFloatStr(c.b) +
           "]";
}

const bool kRegistered = [] {
    // Every chest model; a data file "ItemPrefab/<model>" would win over these. A room's
    // chests are network objects, made on every member from the bare model name.
    for (const char* word : {"ChestRed", "ChestBlack", "ChestBlue", "ChestGray"})
        for (int r = 1; r <= 5; ++r) {
            std::string model = std::string(word) + std::to_string(r);
            // The model name is captured by value because the builder runs after this loop's
            // string is gone. A null from MakeModel is passed on without touching the parent.
            auto build = [model](engine::Transform* parent) {
                engine::Object* o = BoxCtrl::MakeModel(model);
                if (o && parent) o->transform().SetParent(parent, false);
                return o;
            };
            // GetOne asks for the prefixed name outside a room and hands the bare name to the
            // room, so both must lead to the same builder.
            engine::Templates::RegisterBuilder("ItemPrefab/" + model, build);
            engine::Templates::RegisterBuilder(model, build);
        }
    return true;
}();
}  // namespace

bool BoxCtrl::IsKnownItem(const std::string& itemID) { return GlobalCtrl::GetCommonItem(itemID) != nullptr; }

std::string BoxCtrl::GetModelName(const std::string& itemID) {
    // The first table that holds the id decides, so the order of these tests matters for an id
    // found in two of them. The digit is the rarity plus one: equipment of rarity 4 gives
    // "ChestRed5". The result serves as pool key and template name, so it has to stay within the
    // names registered above.
    const char* word = GlobalCtrl::m_dicEquipment.count(itemID)         ? "ChestRed"
                       : GlobalCtrl::m_dicEnhanceMaterial.count(itemID) ? "ChestBlack"
                       : GlobalCtrl::m_dicDrug.count(itemID)            ? "ChestBlue"
                                                                        : "ChestGray";
    return word + std::to_string((int)GlobalCtrl::GetItemRare(itemID) + 1);
}

engine::Object* BoxCtrl::MakeModel(const std::string& modelName) {
    engine::Color body{0.55f, 0.55f, 0.56f, 1};
    if (modelName.rfind("ChestRed", 0) == 0) body = {0.72f, 0.2f, 0.15f, 1};
    else if (modelName.rfind("ChestBlack", 0) == 0) body = {0.16f, 0.16f, 0.19f, 1};
    else if (modelName.rfind("ChestBlue", 0) == 0) body = {0.2f, 0.38f, 0.78f, 1};
    // The last character carries the rarity: "ChestBlue3" gives 3 and so the third band colour. An
    // empty name, or one that does not end in 1 to 5, falls back to 1, which keeps the index into
    // kBandColors in range.
    int rare = modelName.empty() ? 1 : modelName.back() - '0';
    if (rare < 1 || rare > 5) rare = 1;
    // The lid is the body colour at 80%, so a red body of 0.72, 0.2, 0.15 gets a lid of 0.576,
    // 0.16, 0.12.
    engine::Color lid{body.r * 0.8f, body.g * 0.8f, body.b * 0.8f, 1};
    std::string band = kBandColors[rare - 1];
    std::string json = "{\"name\":\"" + modelName +
                       "\",\"tag\":\"Chest\",\"behaviours\":[\"BoxCtrl\"],\"components\":{"
                       "\"collider\":{\"shape\":\"box\",\"size\":[0.9,0.7,0.6],\"center\":[0,0.35,0]},"
                       "\"navAgent\":{\"radius\":0.45,\"height\":0.7,\"speed\":0},\"outline\":{}},"
                       "\"children\":["
                       "{\"name\":\"Body\",\"position\":[0,0.22,0],\"components\":{\"mesh\":{\"shape\":\"box\",\"size\":[0.8,0.44,0.52],\"color\":" +
                       Color3(body) +
                       "}}},"
                       "{\"name\":\"Lid\",\"position\":[0,0.52,0],\"components\":{\"mesh\":{\"shape\":\"box\",\"size\":[0.84,0.18,0.56],\"color\":" +
                       Color3(lid) +
                       "}}},"
                       "{\"name\":\"Band\",\"position\":[0,0.33,0],\"components\":{\"mesh\":{\"shape\":\"box\",\"size\":[0.86,0.08,0.58],\"color\":" +
                       band +
                       "}}},"
                       "{\"name\":\"Lock\",\"position\":[0,0.4,0.29],\"components\":{\"mesh\":{\"shape\":\"box\",\"size\":[0.12,0.14,0.04],\"color\":" +
                       band + "}}}";
    // The two highest rarities, 4 and 5, get a fifth child with particles in the band colour. It
    // starts with a comma because it follows the Lock entry in the still open children array.
    if (rare >= 4)
        json += ",{\"name\":\"Glow\",\"position\":[0,0.7,0],\"components\":{\"particles\":{\"preset\":\"magic\",\"color\":" +
                band + ",\"rate\":8,\"radius\":0.5}}}";
    json += "]}";
    std::string error;
    engine::JsonDocument doc = engine::JsonDocument::Parse(json, &error);
    if (!doc.IsValid()) {
        engine::LogError("chest model " + modelName + ": " + error);
        return nullptr;
    }
    return engine::Templates::Build(doc.Root(), nullptr, "ItemPrefab/" + modelName);
}

BoxCtrl* BoxCtrl::GetOne(const std::string& itemID) {
    // Refused before a chest is taken, so no nameless chest stays out.
    if (!IsKnownItem(itemID)) throw std::runtime_error("物品ID<" + itemID + ">不存在");
    std::string model = GetModelName(itemID);
    auto& pool = m_dicListBoxCtrl[model];
    BoxCtrl* box = nullptr;
    auto& room = engine::net::RoomClient::Main();
    // Room chests bypass the pool, since Recycle destroys them on the network instead of parking
    // them. The object is created at the origin and waits there for the caller's SetPosition.
    if (NetworkPlayer::m_isMultiPlayer && room.InRoom()) {
        std::shared_ptr<engine::net::NetObject> net = room.Instantiate(model, {0, 0, 0}, engine::Quaternion::Identity());
        engine::Object* o = net ? engine::net::LocalObject(*net) : nullptr;
        box = o ? o->GetComponent<BoxCtrl>() : nullptr;
        if (!box) throw std::runtime_error("宝箱<" + model + ">无法创建");
        box->m_isNetwork = true;
        box->BindNetwork(*net);
    } else {
        // Parked chests are tried oldest first. The handles are weak, so one whose chest has been
        // destroyed yields null and is dropped while the loop goes on to the next.
        while (!box && !pool.empty()) {
            box = pool.front().Get();
            pool.erase(pool.begin());
        }
        if (box) {
            box->object()->SetActive(true);
        } else {
            engine::Object* o = engine::Templates::Instantiate("ItemPrefab/" + model);
            box = o ? o->GetComponent<BoxCtrl>() : nullptr;
            if (!box) throw std::runtime_error("宝箱<" + model + ">无法创建");
            // Recycle files the chest under this name, so it must equal the pool key used above.
            // Keeping the object across scene loads lets a parked chest outlast the scene it was
            // made in.
            box->m_prefabName = model;
            engine::Object::DontDestroyOnLoad(o);
        }
    }
    box->m_navAgent = box->object()->GetComponent<engine::NavMeshAgent>();
    box->m_transform = &box->transform();
    // Set on reuse too, because a pooled chest still carries its previous item. The lookup below
    // cannot give null, as the id passed IsKnownItem on entry.
    box->m_itemID = itemID;
    box->m_itemName = GlobalCtrl::GetCommonItem(itemID)->GetName();
    GlobalCtrl::m_listBoxCtrl.push_back(box);
    return box;
}

void BoxCtrl::SetPosition(engine::Vector3 pos) {
    // An enabled agent is moved through Warp so that its own place on the nav mesh follows.
    // Without an agent, with a disabled one or after a refused warp, the transform is set
    // directly.
    if (m_navAgent && m_navAgent->enabled() && m_navAgent->Warp(pos)) return;
    transform().SetPosition(pos);
}

void BoxCtrl::Recycle() {
    if (m_isNetwork) {
        FreeLabel();
        if (m_net) engine::net::RoomClient::Main().Destroy(*m_net);
        return;
    }
    // An inactive chest is already parked. Parking it again would put two handles to it in the
    // pool, and GetOne could then give the same chest to two items.
    if (!object()->activeSelf()) return;
    FreeLabel();
    object()->SetActive(false);
    m_dicListBoxCtrl[m_prefabName].emplace_back(this);
}

bool BoxCtrl::IsOwnNetworkChest() const { return m_net && m_net->IsMine(); }

bool BoxCtrl::CanPickUp() const {
    if (!m_isNetwork || !NetworkPlayer::m_isMultiPlayer) return true;
    return engine::net::RoomClient::Main().IsMasterClient() || IsOwnNetworkChest();
}

bool BoxCtrl::ReceiveItem(const std::string& itemID) {
    if (!IsKnownItem(itemID)) {
        engine::LogWarning("a room chest named an item no table holds; ignored");
        return false;
    }
    m_itemID = itemID;
    m_itemName = GlobalCtrl::GetCommonItem(itemID)->GetName();  // never the peer's text
    return true;
}

void BoxCtrl::BindNetwork(engine::net::NetObject& net) {
    m_net = &net;
    m_isNetwork = true;
    // The values and their order here must match the reader below one for one.
    net.SetStateWriter([this](engine::net::StateWriter& w) {
        w.Write(std::string_view(m_itemID));
        w.Write(std::string_view(m_itemName));
        w.Write(transform().position());
        w.Write(transform().rotation());
    });
    net.SetStateReader([this](engine::net::StateReader& r) {
        std::string id, name;
        engine::Vector3 pos;
        engine::Quaternion rot;
        // All four values are read before one is applied, so a short message changes nothing. The
        // name is read just to reach the position behind it. A refused id also leaves position and
        // rotation as they were.
        if (!r.Read(id) || !r.Read(name) || !r.Read(pos) || !r.Read(rot)) return;
        if (!ReceiveItem(id)) return;
        SetPosition(pos);
        transform().SetRotation(rot);
    });
}

void BoxCtrl::OnNetworkCreated(engine::net::NetObject& net, bool /*own*/) { BindNetwork(net); }

void BoxCtrl::OnDestroy() {
    // Covers a chest destroyed without a Recycle call, which would otherwise stay in the list
    // GetOne added it to.
    FreeLabel();
    GlobalCtrl::Unlist(GlobalCtrl::m_listBoxCtrl, this);
}

// The bag was full: the item drops in a chest before the hero.
void Player::GetItem(const std::string& itemID, bool isAds) {
    // Zero or more means the bag took the item; a negative result sends it to a chest.
    if (AddItemToBag(itemID, isAds) >= 0) return;
    engine::Transform* hero = GameHooks::Hero();
    if (!hero) {
        // Without a hero in a place there is nowhere to drop the chest.
        engine::LogWarning("the bag cannot take \"" + itemID + "\" and there is no hero to drop a chest for it");
        return;
    }
    const engine::Transform& t = *hero;
    BoxCtrl* box = BoxCtrl::GetOne(itemID);
    // The distance varies between 0.9 and 1.1 units, so repeated drops from one spot seldom land
    // exactly on each other.
    box->SetPosition(t.position() + t.forward() * engine::Random::Range(0.9f, 1.1f));
}
