// core: raw bytes shipped as an asset (scripts, texts, data).
#pragma once
#include <string>

#include "engine/core/Object.h"

namespace engine {

class TextAsset : public Object {
public:
    TextAsset(std::string name, std::string bytes) : Object(std::move(name)), mBytes(std::move(bytes)) {}
    const std::string& bytes() const { return mBytes; }
    const std::string& text() const { return mBytes; }

private:
    std::string mBytes;
};

}  // namespace engine
