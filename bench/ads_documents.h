#pragma once
// Ad settings documents for the benchmarks.
#include <string>

// Events with two candidates each, up to just under the download's size limit of 1 MiB.
inline std::string largestAdsDocument() {
    std::string text = "<Root>";
    const std::string event =
        "<Advertisement Name=\"GameFail\"><SkipCount>1</SkipCount>"
        "<AdvertisementType Name=\"UnityAd\"><Percentage>50</Percentage></AdvertisementType>"
        "<AdvertisementType Name=\"Admob\"><Percentage>50</Percentage></AdvertisementType>"
        "</Advertisement>\n";
    while (text.size() + event.size() + 7 < 1024 * 1024) text += event;
    return text + "</Root>";
}
