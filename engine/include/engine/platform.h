#pragma once
// Opening web addresses, quitting and keeping the screen awake.
#include <functional>
#include <optional>
#include <utility>
#include <string>
#include <vector>

namespace engine {

class Platform {
public:
    // Opens the address in the desktop's browser or store through the opener the window
    // backend installs (SDL's URL facility: the address goes to the desktop as data, never
    // through a shell). Only http, https and market addresses are opened; others are
    // logged and refused. Without an opener (headless runs) the address is logged and recorded
    // and nothing is opened.
    void openURL(const std::string& url);
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    void setKeepScreenOn(bool on) { keepScreenOn_ = on; }
    bool keepScreenOn() const { return keepScreenOn_; }

    // A new size for the game's window (screen coordinates), asked for by the settings screen;
    // the window backend takes it between frames, headless runs leave it.
    void requestWindowSize(int width, int height) { windowSizeRequest_ = {width, height}; }
    std::optional<std::pair<int, int>> takeWindowSizeRequest() {
        auto r = windowSizeRequest_;
        windowSizeRequest_.reset();
        return r;
    }

    // Returns false, with a reason, when the address could not be handed over.
    using Opener = std::function<bool(const std::string& url, std::string& reason)>;
    void setOpener(Opener opener) { opener_ = std::move(opener); }
    const std::vector<std::string>& openedUrls() const { return opened_; }

private:
    bool quitRequested_ = false;
    bool keepScreenOn_ = false;
    std::optional<std::pair<int, int>> windowSizeRequest_;
    Opener opener_;
    std::vector<std::string> opened_;
};

}  // namespace engine
