# FreeType is loaded at run time (see FreeTypeLibrary.h): its headers only, no link.
pkg_check_modules(LUMEN_FREETYPE REQUIRED IMPORTED_TARGET freetype2)
lumen_module(lumen_engine_render engine/render FLOOR 2 DEPS lumen_engine_asset lumen_engine_core BIND_DEPS lumen_engine_lua)
target_include_directories(lumen_engine_render SYSTEM PUBLIC ${LUMEN_FREETYPE_INCLUDE_DIRS})
# The rasterizer's row loops are the frame's hot path: let the compiler vectorize them. No fused
# multiply-adds (as everywhere, see CMakeLists.txt): the vector and scalar paths then round every
# step alike on every target.
foreach(src Rasterizer.cpp QuadKernel.cpp QuadKernelBase.cpp QuadKernelAvx2.cpp)
  set_source_files_properties(${PROJECT_SOURCE_DIR}/engine/render/${src} PROPERTIES COMPILE_OPTIONS "-O3;-ffp-contract=off")
endforeach()
