// asset: assets and the bundle container. Texture2D is an RGBA8 image whose pixels can be read
// and written; Apply marks the changes for the renderer.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Object.h"

namespace engine {

class Texture2D : public Object {
public:
    Texture2D(int width, int height, std::string name = "");
    // Decodes PNG/JPEG/... bytes (stb_image); throws std::runtime_error naming `name` on bad data.
    static std::unique_ptr<Texture2D> Decode(const std::string& bytes, const std::string& name);
    static std::unique_ptr<Texture2D> LoadFile(const std::string& path);

    int width() const { return mWidth; }
    int height() const { return mHeight; }
    // Pixel rows bottom-up (y = 0 is the bottom row), RGBA, 4 bytes per pixel.
    const std::vector<uint8_t>& pixels() const { return mPixels; }
    std::vector<uint8_t>& mutablePixels() { return mPixels; }

    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& c);
    std::vector<Color> GetPixels() const;
    void SetPixels(const std::vector<Color>& colors);
    // Makes pixel changes visible to the renderer.
    void Apply() { ++mVersion; }
    uint64_t version() const { return mVersion; }
    bool isReadable() const { return true; }

    // PNG bytes of the image (top row first, as image files have it).
    std::string EncodePNG() const;

private:
    int mWidth;
    int mHeight;
    std::vector<uint8_t> mPixels;
    uint64_t mVersion = 1;
};

}  // namespace engine
