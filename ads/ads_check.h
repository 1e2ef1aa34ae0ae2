#pragma once
// `tiltride ads-check FILE`: reads an ad settings document the way the game does and prints
// what the game would apply (events with their draw ranges and skip counts, the failure
// stack, identifier overrides with their values masked, brand, delay, update dialogue), or the
// reason the game would reject it. Applies nothing and writes no file.
#include <ostream>
#include <string>

// 0 when the game would accept the document, 1 when it would reject it or it cannot be read.
int adsCheck(const std::string& path, std::ostream& out, std::ostream& err);
// The same for a document's text; `name` stands for the file in the messages.
int adsCheckText(const std::string& name, const std::string& text, std::ostream& out,
                 std::ostream& err);
