/*
 * Checks the number's range before asking the settings singleton for the name.
 */
#include "common/brand.h"

#include "common/vexa_settings.h"

std::string Brand::name() const {
    if (!valid()) return {};
    return VEXASettings::Instance().brandName(number_);
}
