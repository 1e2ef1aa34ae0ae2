#pragma once
// Service identifiers and keys (ad units, app and zone ids, project ids, API keys, signatures)
// are never written out, to the log, the dump or a report: only whether one is set.
#include <string>

namespace ads {

// For the log: "(set)" or "(none)".
inline const char* maskedForLog(const std::string& identifier) {
    return identifier.empty() ? "(none)" : "(set)";
}

// For the dump and reports: "********", or empty when none is set.
inline const char* maskedForDump(const std::string& identifier) {
    return identifier.empty() ? "" : "********";
}

}  // namespace ads
