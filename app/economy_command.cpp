/*
 * Alternates rides and shopping to find out how soon each good can be afforded. Each pass of
 * economyCommand builds a new world, lets the bot ride once, then spends the banked coins on what
 * buyable offers. Progress passes to the next world through the store: the opened one, or a map of
 * entries copied back after each run. The purchases and balances gathered on the way feed the
 * printed table, the JSON and the SVG from writePlot, so they are reported only once the last run
 * is over.
 */
#include "app/economy_command.h"

#include <algorithm>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/bot_command.h"
#include "app/game_setup.h"
#include "app/shop_prices.h"
#include "app/store_setup.h"
#include "engine/prefs.h"
#include "engine/world.h"
#include "ride/game_play_controller.h"
#include "common/store_keys.h"

namespace app {
namespace {

// One good bought. Runs count from 1, and the minutes are the riding total up to and including
// that run. Price plus balance gives the coins held just before buying, which is where the plot
// puts its mark.
struct Purchase {
    std::string good;
    int price = 0;
    int run = 0;
    double minutes = 0;
    int balance = 0;  // after it
};

// The two balances are equal when a run ended without a purchase.
struct RunBalance {
    int run = 0;
    int banked = 0;  // after the run's coins were banked
    int after = 0;   // after shopping
};

// The goods a player can buy now: on their own, or the next of their chain.
std::vector<std::size_t> buyable(const std::vector<ShopGood>& goods,
                                 const std::set<std::size_t>& owned) {
    std::vector<std::size_t> out;
    std::set<std::string> chainSeen;
    for (std::size_t i = 0; i < goods.size(); ++i) {
        // Owned goods are skipped before their chain is marked as seen, so the first good of a
        // chain not yet owned is the one offered. With a chain at 0, 1 and 2 and only 0 owned, 1
        // is offered and 2 held back. This relies on a chain's goods being listed in buying order.
        if (owned.contains(i)) continue;
        if (!goods[i].chain.empty()) {
            if (chainSeen.contains(goods[i].chain)) continue;
            chainSeen.insert(goods[i].chain);
        }
        out.push_back(i);
    }
    return out;
}

void writePlot(std::ostream& svg, const std::vector<RunBalance>& history,
               const std::vector<Purchase>& purchases, const std::string& title) {
    constexpr double kW = 900, kH = 420, kLeft = 70, kRight = 20, kTop = 40, kBottom = 50;
    // Starting from 1 keeps the division in y valid when no run banked a coin or there is no
    // history.
    int most = 1;
    for (const RunBalance& b : history) most = std::max(most, b.banked);
    const double runs = std::max<double>(1, static_cast<double>(history.size()));
    // The plot area is 810 wide: with 10 runs, run 5 falls at 70 + 810 * 5 / 10 = 475.
    auto x = [&](double run) { return kLeft + (kW - kLeft - kRight) * run / runs; };
    // SVG's y grows downwards, so the sum is turned round: no coins give 370, the bottom axis, and
    // the highest balance gives 40, the top margin.
    auto y = [&](double coins) { return kH - kBottom - (kH - kTop - kBottom) * coins / most; };
    svg << std::fixed << std::setprecision(1);
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kW << "\" height=\"" << kH
        << "\" font-family=\"sans-serif\" font-size=\"11\">\n";
    svg << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    svg << "<text x=\"" << kLeft << "\" y=\"22\" font-size=\"14\">" << title << "</text>\n";
    svg << "<line x1=\"" << kLeft << "\" y1=\"" << y(0) << "\" x2=\"" << kW - kRight << "\" y2=\""
        << y(0) << "\" stroke=\"black\"/>\n";
    svg << "<line x1=\"" << kLeft << "\" y1=\"" << y(0) << "\" x2=\"" << kLeft << "\" y2=\"" << kTop
        << "\" stroke=\"black\"/>\n";
    svg << "<text x=\"" << (kW / 2) << "\" y=\"" << kH - 12 << "\">runs</text>\n";
    svg << "<text x=\"8\" y=\"" << kTop - 8 << "\">coins</text>\n";
    for (int i = 0; i <= 4; ++i) {
        // Five ticks at quarters of the highest balance; for 1000 they read 0, 250, 500, 750 and
        // 1000. The cast drops any fraction from the label but not from its position.
        const double c = most * i / 4.0;
        svg << "<text x=\"" << kLeft - 6 << "\" y=\"" << y(c) + 4 << "\" text-anchor=\"end\">"
            << static_cast<long long>(c) << "</text>\n";
    }
    // The balance: up by each run's coins, down at each purchase.
    svg << "<polyline fill=\"none\" stroke=\"#1f6fd1\" stroke-width=\"1.5\" points=\"" << x(0)
        << "," << y(0);
    // Two points share each run's x, so shopping shows as a vertical drop; without a purchase they
    // coincide.
    for (const RunBalance& b : history)
        svg << " " << x(b.run) << "," << y(b.banked) << " " << x(b.run) << "," << y(b.after);
    svg << "\"/>\n";
    std::map<int, int> atRun;  // purchases drawn at a run so far, to stack their labels
    for (const Purchase& p : purchases) {
        const double px = x(p.run), py = y(p.balance + p.price);
        // A run not seen before starts at 0, so its first label sits 6 above its mark and its
        // third 6 + 2 * 12 = 30 above its own. The top margin stops labels from climbing further.
        const int stack = atRun[p.run]++;
        svg << "<circle cx=\"" << px << "\" cy=\"" << py << "\" r=\"3.5\" fill=\"#d1491f\"/>\n";
        const bool nearRight = px > kW - 140;  // the label goes left of its mark there
        svg << "<text x=\"" << (nearRight ? px - 5 : px + 5) << "\" y=\""
            << std::max(kTop, py - 6 - 12.0 * stack) << "\" fill=\"#d1491f\""
            << (nearRight ? " text-anchor=\"end\"" : "") << ">" << p.good << "</text>\n";
    }
    svg << "</svg>\n";
}

}  // namespace

// The report goes to out, while progress and errors go to err, so out can be captured without
// them.
int economyCommand(const EconomyOptions& o, const ShopPrices& prices, std::ostream& out,
                   std::ostream& err) {
    const std::optional<BotSkill> skill = BotSkill::named(o.skill);
    if (!skill) {
        err << "tiltride: economy: --skill is novice, average or expert, not \"" << o.skill
            << "\"\n";
        return 2;
    }
    // Each world dies with its pass of the loop; this map is what outlives it when the store is in
    // memory.
    std::map<std::string, engine::PlayerPrefs::Value> entries;  // the store between runs
    std::vector<ShopGood> goods;
    std::set<std::size_t> owned;
    std::vector<Purchase> purchases;
    std::vector<RunBalance> history;
    double minutes = 0;
    long long earned = 0;  // coins the runs banked
    bool unused = false;
    for (int i = 0; i < o.runs; ++i) {
        engine::World world;
        setUpGame(world);
        if (o.useStore) {
            if (!openStore(world)) return 2;
        } else {
            world.setPrefs(memoryStore(entries));
        }
        // Each run gets its own seed, counting up from the one given: seed 5 rides with 5, 6, 7.
        // The rides differ, yet the same options name the same seeds.
        const BotRun run = rideOnce(world, *skill, o.seed + static_cast<std::uint32_t>(i),
                                    o.maxMinutes, {}, unused);
        minutes += run.seconds / 60.0;
        earned += run.coins;
        engine::PlayerPrefs& store = world.prefs();
        // The list is made after a ride because the number of bikes is read from the controller
        // found in the world; without one, a single bike is assumed. The set of owned goods holds
        // indexes into this list, so it must not be rebuilt or reordered once something is bought.
        if (goods.empty()) {
            const GamePlayController* c = world.findObjectOfType<GamePlayController>();
            goods = prices.goods(c ? static_cast<int>(c->playerBIKEs.size()) : 1);
        }
        // Read before shopping; the last field is filled in when the shopping is done.
        RunBalance balance{i + 1, store.getInt(keys::TotalCoins), 0};
        // Shopping: the cheapest good within reach, then again.
        while (true) {
            const std::vector<std::size_t> next = buyable(goods, owned);
            if (next.empty()) break;
            // Of equally cheap goods the one listed first wins, so the order of purchases is the
            // same every time.
            const std::size_t pick = *std::min_element(
                next.begin(), next.end(),
                [&](std::size_t a, std::size_t b) { return goods[a].price < goods[b].price; });
            const ShopGood& g = goods[pick];
            const int coins = store.getInt(keys::TotalCoins);
            // When the cheapest is out of reach, so are the others. With 500 coins and goods at
            // 200, 250 and 400, the first two are bought and the remaining 50 end the shopping.
            if (coins < g.price) break;
            store.setInt(keys::TotalCoins, coins - g.price);
            store.setInt(g.key, g.value);
            // The selection only moves up, so buying a lower bike later does not take the bot off
            // a better one.
            if (g.ridden && g.bike > store.getInt(keys::SelectedBus))
                store.setInt(keys::SelectedBus, g.bike);
            // Unlocking and selecting are separate entries, so the purchase has to set both.
            if (g.key == keys::LockEnv1) store.setInt(keys::SelectedEnv, 1);
            owned.insert(pick);
            purchases.push_back({g.name, g.price, i + 1, minutes, coins - g.price});
        }
        store.commit();
        balance.after = store.getInt(keys::TotalCoins);
        history.push_back(balance);
        // Taken after shopping, so the next world starts with the goods bought and the coins
        // already spent.
        entries = store.all();
        if (o.progress)
            err << "\rrun " << i + 1 << "/" << o.runs << ", " << purchases.size() << " of "
                << goods.size() << " goods bought" << std::flush;
        // Further runs could buy nothing, so the history may be shorter than the number of runs
        // asked for. An empty list of goods also ends here, after one run.
        if (owned.size() == goods.size()) break;
    }
    if (o.progress) err << "\n";

    // With no runs there are no minutes to divide by, and the rate is given as 0.
    const double perMinute = minutes > 0 ? static_cast<double>(earned) / minutes : 0;
    out << "economy: " << skill->name << " bot, " << history.size() << " runs from seed " << o.seed
        << ", " << std::fixed << std::setprecision(1) << minutes << " minutes of riding, " << earned
        << " coins earned, " << perMinute << " coins a minute of riding\n\n";
    out << std::left << std::setw(20) << "good" << std::right << std::setw(8) << "price"
        << std::setw(8) << "run" << std::setw(10) << "minutes" << std::setw(10) << "balance"
        << "\n";
    nlohmann::json json = {{"skill", skill->name},   {"seed", o.seed},
                           {"runs", history.size()}, {"minutes", minutes},
                           {"coinsEarned", earned},  {"coinsPerMinute", perMinute}};
    // Made an array explicitly, so that no purchases appear as [] rather than null. The JSON keeps
    // the minutes unrounded, where the table shows one decimal.
    json["purchases"] = nlohmann::json::array();
    for (const Purchase& p : purchases) {
        out << std::left << std::setw(20) << p.good << std::right << std::setw(8) << p.price
            << std::setw(8) << p.run << std::setw(10) << std::setprecision(1) << p.minutes
            << std::setw(10) << p.balance << "\n";
        json["purchases"].push_back({{"good", p.good},
                                     {"price", p.price},
                                     {"run", p.run},
                                     {"minutes", p.minutes},
                                     {"balanceAfter", p.balance}});
    }
    json["notReached"] = nlohmann::json::array();
    for (std::size_t i = 0; i < goods.size(); ++i)
        if (!owned.contains(i)) {
            out << std::left << std::setw(20) << goods[i].name << std::right << std::setw(8)
                << goods[i].price << "  not reached\n";
            json["notReached"].push_back({{"good", goods[i].name}, {"price", goods[i].price}});
        }
    json["balanceByRun"] = nlohmann::json::array();
    for (const RunBalance& b : history)
        json["balanceByRun"].push_back({{"run", b.run}, {"banked", b.banked}, {"after", b.after}});
    out << "\n" << json.dump(2) << "\n";

    // The files come after the printed report, so a path that cannot be written still leaves the
    // figures on out.
    if (!o.jsonFile.empty()) {
        std::ofstream file(o.jsonFile, std::ios::trunc);
        file << json.dump(2) << "\n";
        if (!file) {
            err << "tiltride: cannot write " << o.jsonFile << "\n";
            return 2;
        }
    }
    if (!o.plotFile.empty()) {
        std::ofstream svg(o.plotFile, std::ios::trunc);
        writePlot(svg, history, purchases, "coins over runs, " + skill->name + " bot");
        if (!svg) {
            err << "tiltride: cannot write " << o.plotFile << "\n";
            return 2;
        }
    }
    return 0;
}

}  // namespace app
