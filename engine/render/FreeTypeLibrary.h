// render: FreeType, loaded at run time. Linked, it came before main with the five
// libraries it needs (libpng, brotli, bzip2, zlib); loaded here, a player starts loading it on a
// thread of its own at once (PrefetchFreeType), and the first text finds it there. Included
// instead of FT_FREETYPE_H by the file that calls FreeType: each FT_* name below goes through the
// loaded table, so the calls read as plain FreeType calls.
#pragma once
#include <ft2build.h>
#include FT_FREETYPE_H

#include "engine/core/SharedLibrary.h"

namespace engine::render {

struct FreeTypeLibrary {
#define LUMEN_FREETYPE_FUNCTIONS(X) \
    X(FT_Done_Face)                 \
    X(FT_Get_Char_Index) X(FT_Init_FreeType) X(FT_Load_Glyph) X(FT_New_Face) X(FT_New_Memory_Face) X(FT_Set_Pixel_Sizes)
    LUMEN_FREETYPE_FUNCTIONS(LUMEN_LIBRARY_FUNCTION)
};

// The loaded table, taken on first use. Throws std::runtime_error naming the library or the
// function that is missing.
const FreeTypeLibrary& FreeType();
// Starts loading FreeType on a thread of its own (engine::PrefetchLibrary).
void PrefetchFreeType();

}  // namespace engine::render

#ifndef LUMEN_FREETYPE_LIBRARY_SOURCE
#define FT_Done_Face (::engine::render::FreeType().FT_Done_Face)
#define FT_Get_Char_Index (::engine::render::FreeType().FT_Get_Char_Index)
#define FT_Init_FreeType (::engine::render::FreeType().FT_Init_FreeType)
#define FT_Load_Glyph (::engine::render::FreeType().FT_Load_Glyph)
#define FT_New_Face (::engine::render::FreeType().FT_New_Face)
#define FT_New_Memory_Face (::engine::render::FreeType().FT_New_Memory_Face)
#define FT_Set_Pixel_Sizes (::engine::render::FreeType().FT_Set_Pixel_Sizes)
#endif
