#pragma once
// Opening web addresses, quitting and keeping the screen awake.
#include <string>
#include <vector>

namespace engine {

class Platform {
public:
    // Hands the address to the desktop's opener (xdg-open) as one argument, never through a
    // shell. Only http, https and market addresses are opened; others are logged and refused.
    // Headless runs record the address and open nothing.
    void openURL(const std::string& url);
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    void setKeepScreenOn(bool on) { keepScreenOn_ = on; }
    bool keepScreenOn() const { return keepScreenOn_; }

    void setOpensForReal(bool on) { opensForReal_ = on; }
    const std::vector<std::string>& openedUrls() const { return opened_; }

private:
    bool quitRequested_ = false;
    bool keepScreenOn_ = false;
    bool opensForReal_ = false;
    std::vector<std::string> opened_;
};

}  // namespace engine
