/*
 * Stores an image as tightly packed RGBA bytes with the bottom row first, and converts to and from
 * image files, which start at the top row. Decoding and encoding therefore both reverse the row
 * order. The pixel writers here do not raise the version, so a caller finishes its edits with
 * Apply.
 */
#include "engine/asset/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace engine {
namespace {
// Clamps before scaling, so out-of-range colours saturate instead of wrapping: 1.5 gives 255, and
// 0.5 gives 127.5, rounded to 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

// Negative sizes become 0, and the buffer is sized from the clamped members, which are declared
// before it. New pixels are transparent black.
Texture2D::Texture2D(int width, int height, std::string name)
    : Object(std::move(name)),
      mWidth(std::max(width, 0)),
      mHeight(std::max(height, 0)),
      mPixels(static_cast<size_t>(mWidth) * mHeight * 4, 0) {}

std::unique_ptr<Texture2D> Texture2D::Decode(const std::string& bytes, const std::string& name) {
    int w = 0, h = 0, n = 0;
    // The last argument asks for four channels whatever the file has, so the row copies below can
    // count on 4 bytes per pixel. With h = 3, row y = 0 is copied from file row 2.
    stbi_uc* data =
        stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()), &w, &h, &n, 4);
    if (!data) throw std::runtime_error("cannot decode image " + name + ": " + stbi_failure_reason());
    auto tex = std::make_unique<Texture2D>(w, h, name);
    // Files store the top row first; textures keep the bottom row first.
    for (int y = 0; y < h; ++y)
        std::copy(data + static_cast<size_t>(h - 1 - y) * w * 4, data + static_cast<size_t>(h - y) * w * 4,
                  tex->mPixels.begin() + static_cast<size_t>(y) * w * 4);
    stbi_image_free(data);
    return tex;
}

std::unique_ptr<Texture2D> Texture2D::LoadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open image " + path);
    std::ostringstream ss;
    ss << in.rdbuf();
    // Without a slash, find_last_of returns npos and adding 1 wraps to 0, keeping the whole path.
    // Only the last extension is cut: "ui/a.b.png" is named "a.b".
    auto name = path.substr(path.find_last_of('/') + 1);
    auto dot = name.rfind('.');
    return Decode(ss.str(), dot == std::string::npos ? name : name.substr(0, dot));
}

Color Texture2D::GetPixel(int x, int y) const {
    // Reads outside the image take the nearest edge pixel: in a 3x2 texture (-1, 5) reads (0, 1).
    // The inner max keeps the clamp range valid for an empty texture.
    x = std::clamp(x, 0, std::max(mWidth - 1, 0));
    y = std::clamp(y, 0, std::max(mHeight - 1, 0));
    if (mPixels.empty()) return Color::clear();
    const uint8_t* p = &mPixels[(static_cast<size_t>(y) * mWidth + x) * 4];
    return Color::FromBytes(p[0], p[1], p[2], p[3]);
}

void Texture2D::SetPixel(int x, int y, const Color& c) {
    // Unlike reads, writes outside the image are ignored rather than moved to the edge.
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return;
    uint8_t* p = &mPixels[(static_cast<size_t>(y) * mWidth + x) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

std::vector<Color> Texture2D::GetPixels() const {
    std::vector<Color> out;
    out.reserve(static_cast<size_t>(mWidth) * mHeight);
    for (int y = 0; y < mHeight; ++y)
        for (int x = 0; x < mWidth; ++x) out.push_back(GetPixel(x, y));
    return out;
}

void Texture2D::SetPixels(const std::vector<Color>& colors) {
    if (colors.size() != static_cast<size_t>(mWidth) * mHeight)
        throw std::invalid_argument("SetPixels: " + std::to_string(colors.size()) + " colours for a " +
                                    std::to_string(mWidth) + "x" + std::to_string(mHeight) + " texture");
    // Colours run left to right from the bottom row up, the order GetPixels returns.
    size_t i = 0;
    for (int y = 0; y < mHeight; ++y)
        for (int x = 0; x < mWidth; ++x) SetPixel(x, y, colors[i++]);
}

std::string Texture2D::EncodePNG() const {
    std::vector<uint8_t> flipped(mPixels.size());
    for (int y = 0; y < mHeight; ++y)
        std::copy(mPixels.begin() + static_cast<size_t>(mHeight - 1 - y) * mWidth * 4,
                  mPixels.begin() + static_cast<size_t>(mHeight - y) * mWidth * 4,
                  flipped.begin() + static_cast<size_t>(y) * mWidth * 4);
    std::string out;
    // The encoder hands its output to the callback, which appends it to the string passed as
    // context.
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size); },
        &out, mWidth, mHeight, 4, flipped.data(), mWidth * 4);
    if (out.empty() && mWidth > 0 && mHeight > 0) throw std::runtime_error("cannot encode PNG " + name());
    return out;
}

}  // namespace engine
