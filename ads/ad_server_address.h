#pragma once
// The base address of the ad settings server, scheme included: the command line's override
// (--ad-server URL) when one is given, else AD_SETTINGS_SERVER of the "VEXA Ids" settings.
// Empty when neither names one: then the downloads fail at once and the fallbacks run.
#include <string>

void setAdServerOverride(const std::string& url);
// Without trailing slashes, so that paths can be appended.
std::string adServerBaseAddress();

// The address as it may be written to a log or a dump: credentials given in it
// (scheme://user:password@host/) are replaced by "***".
std::string addressForLog(const std::string& url);
