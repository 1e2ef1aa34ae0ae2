// libFuzzer target: an ad settings document as the game reads it (strict XML check, pugixml,
// the checks of the reader) and as ads-check explains it. Whatever the bytes, nothing may
// crash, and the explained draw of every accepted event must cover each draw value once.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "ads/ad_settings_content.h"
#include "ads/ads_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    pugi::xml_document document;
    std::string why;
    if (!AdSettingsContent::parse(text, document, why)) return 0;
    std::optional<AdSettingsContent> content = AdSettingsContent::read(document, why, text);
    if (content) {
        for (AdvertisementEvent event : content->events) {
            event.RefreshAdvertisementRandomRangeLimits();
            std::int64_t covered = 0;
            for (const auto& runs : event.drawOutcomes())
                for (const auto& run : runs) covered += run.last - run.first + 1;
            if (covered != event.drawEnd()) std::abort();
        }
    }
    std::ostringstream out, err;
    const int code = adsCheckText("fuzz.xml", text, out, err);
    if ((code == 0) != content.has_value()) std::abort();  // the tool says what the game does
    return 0;
}
