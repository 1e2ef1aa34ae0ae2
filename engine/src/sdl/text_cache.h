#pragma once
// Text drawn with SDL2_ttf and DejaVu Sans: each distinct string is rendered once, white, at
// the pixel size it is shown at (so it stays crisp at any window size), kept as a texture of
// its coverage alone (a byte a pixel, read back as white with that alpha) and tinted when
// drawn. Textures not used for a while are freed.
#include <epoxy/gl.h>

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

struct _TTF_Font;

namespace engine {

enum class TextAlign { Left, Center, Right };

class TextCache {
public:
    TextCache() = default;
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // Starts SDL2_ttf and finds the font file. False (and a reason) when text cannot be drawn.
    bool init(std::string& error);
    bool ready() const { return !fontPath_.empty(); }
    const std::string& fontPath() const { return fontPath_; }

    struct Texture {
        GLuint id = 0;
        int width = 0;  // pixels
        int height = 0;
    };
    // `wrapWidth` > 0 breaks lines to fit that many pixels; lines also break at '\n'. Rows of
    // the texture run from the top. Null for empty text or when no font could be opened.
    const Texture* get(const std::string& text, int pixelSize, int wrapWidth, TextAlign align);
    // The distance between two lines of text at that size, in pixels.
    int lineSkip(int pixelSize);

    // Called once a frame: frees the textures that were not drawn for a few seconds.
    void endFrame();
    std::size_t size() const { return entries_.size(); }
    std::size_t bytes() const { return bytes_; }  // bytes of the textures kept

private:
    _TTF_Font* font(int pixelSize);

    struct Entry {
        Texture texture;
        std::int64_t lastUsed = 0;
        std::size_t bytes = 0;
    };
    std::string fontPath_;
    _TTF_Font* font_ = nullptr;  // at fontSize_ pixels
    int fontSize_ = 0;
    std::map<int, int> lineSkips_;  // by pixel size
    std::unordered_map<std::string, Entry> entries_;
    std::int64_t frame_ = 0;
    std::size_t bytes_ = 0;
    bool ttfStarted_ = false;
};

}  // namespace engine
