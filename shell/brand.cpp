/*
 * Looks a brand's name up by number; invalid brands give an empty string.
 */
#include "shell/brand.h"

#include "shell/vexa_settings.h"

std::string Brand::name() const {
    if (!valid()) return {};
    return VEXASettings::Instance().brandName(number_);
}
