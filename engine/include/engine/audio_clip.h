#pragma once
// A sound the game can play, known by name. The audio device supplies clips (it reads their
// sound); every source that plays one shares it.
#include <memory>
#include <string>

namespace engine {

struct AudioClip {
    std::string name;
    float length = 0;  // seconds at pitch 1
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

inline AudioClipPtr makeClip(std::string name, float lengthSeconds) {
    return std::make_shared<const AudioClip>(AudioClip{std::move(name), lengthSeconds});
}

}  // namespace engine
