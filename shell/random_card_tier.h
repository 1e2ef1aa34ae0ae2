#pragma once
// One tier of the gift card's rewards: a product, a number of coins or a number of diamonds.
#include <string>
#include <vector>

struct RandomCardTier {
    std::vector<int> ProductIds;  // positions in the scene's product list
    std::vector<int> Diamonds;
    std::vector<int> Coins;
    int TierId = 0;  // informational

    // Draws a kind, then an amount or a product of that kind, and gives it; the text says what.
    // Kinds whose list is empty are not drawn; a tier with nothing at all gives nothing.
    std::string GiveRandomGift();
};
