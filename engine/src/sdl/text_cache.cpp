#include "sdl/text_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <utility>
#include <vector>

#include "engine/log.h"

namespace engine {

namespace {

constexpr const char* kDebianFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr std::int64_t kKeepFrames = 300;  // about five seconds at 60 frames a second
// Texts that change every frame (a score, a speed) would otherwise keep five seconds of their
// old values: past this many bytes of pixels the least recently drawn go first, down to three
// quarters of it, so that the sorting is rare. Texts drawn in the frame always stay.
constexpr std::size_t kBudgetBytes = 768u << 10;  // a byte a pixel
constexpr int kMinPixels = 4, kMaxPixels = 400;

// Asks fontconfig where DejaVu Sans lives; the command line is fixed, nothing from outside.
std::string askFontconfig() {
    std::FILE* pipe = popen("fc-match -f '%{file}' 'DejaVu Sans:style=Book' 2>/dev/null", "r");
    if (!pipe) return {};
    char buffer[1024] = {};
    const std::size_t n = std::fread(buffer, 1, sizeof buffer - 1, pipe);
    pclose(pipe);
    std::string path(buffer, n);
    // fc-match answers with its closest match even for a missing family: insist on DejaVu.
    if (path.find("DejaVuSans") == std::string::npos) return {};
    return path;
}

}  // namespace

TextCache::~TextCache() {
    for (auto& [key, e] : entries_) glDeleteTextures(1, &e.texture.id);
    if (font_) TTF_CloseFont(font_);
    if (ttfStarted_) TTF_Quit();
}

bool TextCache::init(std::string& error) {
    std::error_code ec;
    std::string path = std::filesystem::exists(kDebianFont, ec) ? kDebianFont : askFontconfig();
    if (path.empty()) {
        error = "DejaVu Sans is not installed (Debian: fonts-dejavu-core)";
        return false;
    }
    if (TTF_Init() != 0) {
        error = std::string("SDL2_ttf: ") + TTF_GetError();
        return false;
    }
    ttfStarted_ = true;
    fontPath_ = path;
    if (!font(16)) {
        error = "cannot open " + path + ": " + TTF_GetError();
        fontPath_.clear();
        return false;
    }
    return true;
}

_TTF_Font* TextCache::font(int pixelSize) {
    // One face for every size: a face of its own for each of the dozen sizes a ride shows
    // would hold the font's tables and shaping data a dozen times over (some 300 KB each).
    pixelSize = std::clamp(pixelSize, kMinPixels, kMaxPixels);
    if (!font_ && !fontPath_.empty()) {
        font_ = TTF_OpenFont(fontPath_.c_str(), pixelSize);
        if (!font_) return nullptr;
        TTF_SetFontHinting(font_, TTF_HINTING_LIGHT);
        fontSize_ = pixelSize;
    }
    if (font_ && fontSize_ != pixelSize) {
        if (TTF_SetFontSize(font_, pixelSize) != 0) return nullptr;
        fontSize_ = pixelSize;
    }
    return font_;
}
int TextCache::lineSkip(int pixelSize) {
    pixelSize = std::clamp(pixelSize, kMinPixels, kMaxPixels);
    if (auto it = lineSkips_.find(pixelSize); it != lineSkips_.end()) return it->second;
    TTF_Font* f = font(pixelSize);
    const int skip = f ? TTF_FontLineSkip(f) : pixelSize;
    if (f) lineSkips_.emplace(pixelSize, skip);
    return skip;
}
const TextCache::Texture* TextCache::get(const std::string& text, int pixelSize, int wrapWidth,
                                         TextAlign align) {
    if (text.empty() || !ready()) return nullptr;
    pixelSize = std::clamp(pixelSize, kMinPixels, kMaxPixels);
    wrapWidth = std::max(wrapWidth, 0);
    std::string key = std::to_string(pixelSize) + ':' + std::to_string(wrapWidth) + ':' +
                      std::to_string(static_cast<int>(align)) + ':' + text;
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.lastUsed = frame_;
        return &it->second.texture;
    }
    TTF_Font* f = font(pixelSize);
    if (!f) return nullptr;
    TTF_SetFontWrappedAlign(f, align == TextAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                               : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                           : TTF_WRAPPED_ALIGN_LEFT);
    // Wrapping only at line breaks when no width is given (SDL2_ttf's meaning of 0).
    SDL_Surface* rendered = TTF_RenderUTF8_Blended_Wrapped(
        f, text.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(wrapWidth));
    if (!rendered) return nullptr;
    // The text is white throughout (SDL2_ttf fills the whole surface with the colour and
    // draws the glyphs in its alpha): the driver keeps only the alpha, a byte a pixel, and
    // hands the shader white for the colour, the very values an RGBA copy would give.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (!argb) return nullptr;
    std::vector<std::uint8_t> alpha(static_cast<std::size_t>(argb->w) *
                                    static_cast<std::size_t>(argb->h));
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(argb->pixels) + static_cast<std::ptrdiff_t>(y) * argb->pitch);
        for (int x = 0; x < argb->w; ++x)
            alpha[static_cast<std::size_t>(y) * static_cast<std::size_t>(argb->w) +
                  static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(row[x] >> 24);
    }
    SDL_UnlockSurface(argb);

    Entry e;
    e.lastUsed = frame_;
    e.texture.width = argb->w;
    e.texture.height = argb->h;
    SDL_FreeSurface(argb);
    e.bytes = alpha.size();
    bytes_ += e.bytes;
    glGenTextures(1, &e.texture.id);
    glBindTexture(GL_TEXTURE_2D, e.texture.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, e.texture.width, e.texture.height, 0, GL_RED,
                 GL_UNSIGNED_BYTE, alpha.data());
    const GLint white[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    auto [it, inserted] = entries_.emplace(std::move(key), e);
    return &it->second.texture;
}

void TextCache::endFrame() {
    auto drop = [&](const Entry& e) {
        glDeleteTextures(1, &e.texture.id);
        bytes_ -= e.bytes;
    };
    if (bytes_ > kBudgetBytes) {
        std::vector<std::pair<std::int64_t, const std::string*>> old;
        for (auto& [key, e] : entries_)
            if (e.lastUsed < frame_) old.emplace_back(e.lastUsed, &key);
        std::sort(old.begin(), old.end());
        std::vector<std::string> gone;
        for (const auto& [used, key] : old) {
            if (bytes_ <= kBudgetBytes / 4 * 3) break;
            const Entry& e = entries_.at(*key);
            drop(e);
            gone.push_back(*key);
        }
        for (const std::string& key : gone) entries_.erase(key);
    }
    ++frame_;
    if (frame_ % 60 != 0) return;
    std::erase_if(entries_, [&](auto& kv) {
        if (frame_ - kv.second.lastUsed < kKeepFrames) return false;
        drop(kv.second);
        return true;
    });
}

}  // namespace engine
