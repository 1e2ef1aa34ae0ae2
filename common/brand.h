#pragma once
// A publisher brand, numbered 0 to 20 (0 is the default). The brand names are per-title
// configuration: they come with the brand table of the "VEXA Ids" settings asset.
#include <string>

class Brand {
public:
    static constexpr int Count = 21;

    constexpr Brand() = default;
    constexpr explicit Brand(int number) : number_(number) {}

    constexpr int number() const { return number_; }
    constexpr bool valid() const { return number_ >= 0 && number_ < Count; }
    // The brand's name text from the brand table; empty for a number outside 0 to 20.
    std::string name() const;

    friend constexpr bool operator==(Brand a, Brand b) { return a.number_ == b.number_; }

private:
    int number_ = 0;
};
