// asset: a font file (TrueType/OpenType) to be rasterised by the renderer. The default font is
// DejaVu Sans from the system's fonts-dejavu-core package.
#pragma once
#include <memory>
#include <string>

#include "engine/core/Object.h"

namespace engine {

class Font : public Object {
public:
    Font(std::string name, std::string bytes) : Object(std::move(name)), mBytes(std::move(bytes)) {}
    const std::string& bytes() const { return mBytes; }

    static std::unique_ptr<Font> LoadFile(const std::string& path);
    // The built-in default font (DejaVu Sans), loaded once; throws when the font file is missing.
    static Font* Default();
    static const char* DEFAULT_FONT_PATH;

private:
    std::string mBytes;
};

}  // namespace engine
