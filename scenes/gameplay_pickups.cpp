/*
 * Builds coins, coin groups and power-up pickups as object trees in the given world. A coin group
 * starts as an empty root; its design gives the number of rows, coins and gaps, and one coin is
 * hung under the root for each place, with x bent by the pattern and z running along the road.
 * Pickups are built separately, each a single box with a label. No state is kept between calls,
 * and no position is set on either kind of root.
 */
#include "scenes/gameplay_pickups.h"

#include <cmath>

#include "engine/box_collider.h"
#include "engine/mesh_renderer.h"
#include "engine/text_mesh.h"
#include "engine/world.h"
#include "ride/destroyer.h"
#include "ride/spin.h"
#include "ride/tyre_spin.h"
#include "ride/coin_control.h"
#include "scenes/childless_remover.h"
#include "common/scene_kit.h"
#include "scenes/coin_line_by_traffic.h"

using engine::GameObject;
using engine::MaterialPtr;
using engine::MeshKind;
using engine::Transform;
using engine::World;

namespace scenes {
namespace {

// `at` is relative to the group, so the coins move with its root.
GameObject* buildCoin(World& w, const Palette& p, Transform* group, glm::vec3 at) {
    GameObject* coin = w.createObject("Coin", group);
    coin->transform().localPosition = at;
    coin->tag = "coin";
    coin->addComponent<engine::MeshRenderer>(MeshKind::Sphere, p.coin);
    coin->addComponent<engine::BoxCollider>(glm::vec3(1.5f), true);
    coin->addComponent<coinControl>();
    coin->addComponent<Destroyer>();
    // The first child is the pickup effect, shown when the bike takes the coin.
    GameObject* effect = part(w, &coin->transform(), "PickupEffect", MeshKind::Sphere, p.sparkle,
                              {}, glm::vec3(1.8f));
    effect->setActive(false);
    // Added after the effect, which has to stay the first child.
    GameObject* ring = part(w, &coin->transform(), "Ring", MeshKind::Cylinder, p.coin, {},
                            {1.3f, 0.12f, 1.3f}, {90.0f, 0.0f, 0.0f});
    auto* spin = ring->addComponent<TyreSpin>();
    spin->z = 4.0f;
    return coin;
}

// Groups spawn with their origin 0 to 12.5 units right of the road's centre; their coins sit
// 6.25 units to the left of it, so that every group lands on the road.
constexpr float kCoinGroupShift = -6.25f;

}  // namespace

// Indexes the table by the enum's value, so kCoinGroups must keep the order of CoinPattern.
const CoinGroupDesign& coinGroupDesign(CoinPattern pattern) {
    return kCoinGroups[static_cast<std::size_t>(pattern)];
}

GameObject* buildCoinGroup(World& w, const PalettePtr& pal, CoinPattern pattern) {
    const CoinGroupDesign& d = coinGroupDesign(pattern);
    GameObject* root = w.createObject(d.name);
    root->addComponent<ChildlessRemover>();
    for (int row = 0; row < d.rows; ++row)
        for (int i = 0; i < d.coins; ++i) {
            // Centres the rows on the shift: TwinLine's two rows, 2.5 apart, land at -7.5 and -5,
            // while a single row stays at -6.25.
            float x = kCoinGroupShift +
                      d.rowGap * (static_cast<float>(row) - 0.5f * static_cast<float>(d.rows - 1));
            const float along = static_cast<float>(i);
            // Integer division switches sides every three coins: 0 to 2 sit at -7.75, 3 to 5 at
            // -4.75.
            if (pattern == CoinPattern::Zigzag) x += (i / 3 % 2 == 0) ? -1.5f : 1.5f;
            // A full swing takes about 21 coins.
            if (pattern == CoinPattern::Wave) x += 3.0f * std::sin(along * 0.3f);
            buildCoin(w, *pal, &root->transform(), {x, 0.0f, d.spacing * along});
        }
    if (pattern == CoinPattern::TrafficLine) {
        auto* byTraffic = root->addComponent<CoinLineByTraffic>();
        // Measured from first coin to last, so it counts gaps: 39 of 2.5 make 97.5.
        byTraffic->length = d.spacing * static_cast<float>(d.coins - 1);
    }
    return root;
}

GameObject* buildPickup(World& w, const MaterialPtr& look, const char* name, const char* label) {
    GameObject* root = w.createObject(name);
    root->addComponent<engine::MeshRenderer>(MeshKind::Box, look);
    root->addComponent<engine::BoxCollider>(glm::vec3(3.0f), true);
    root->addComponent<Destroyer>();
    auto* spin = root->addComponent<Spin>();
    spin->y = 2.0f;
    // The label is the first child: the spin keeps it facing the rider.
    GameObject* text =
        node(w, &root->transform(), "Label", {0.0f, 1.2f, 0.0f}, {0.0f, 180.0f, 0.0f});
    auto* mesh = text->addComponent<engine::TextMesh>();
    mesh->text = label;
    mesh->characterSize = 0.5f;
    return root;
}

}  // namespace scenes
