/*
 * Reads a whole font file into a Font and keeps one shared default that is loaded on first use.
 */
#include "engine/asset/Font.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace engine {

const char* Font::DEFAULT_FONT_PATH = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::unique_ptr<Font> Font::LoadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open font " + path);
    std::ostringstream ss;
    ss << in.rdbuf();
    auto name = path.substr(path.find_last_of('/') + 1);
    auto dot = name.rfind('.');
    return std::make_unique<Font>(dot == std::string::npos ? name : name.substr(0, dot), ss.str());
}

Font* Font::Default() {
    // The static owns the font. If the load throws, it stays uninitialised and the next call tries
    // again.
    static std::unique_ptr<Font> font = LoadFile(DEFAULT_FONT_PATH);
    return font.get();
}

}  // namespace engine
