// The quad kernel's AVX2 path (x86-64), eight pixels to a group, taken only where the processor
// has AVX2. The target pragma comes after every library header: the library's inline code and
// templates stay built for the baseline, so no code shared with other sources needs AVX2.
#if defined(__x86_64__) || defined(__i386__)
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include <immintrin.h>

#include "engine/render/QuadKernel.h"

#if defined(__clang__)  // clang takes no target pragma of GCC's (the fuzz build is clang's)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif
#define LUMEN_PIXEL_AVX2 1
#include "engine/render/PixelSimd.h"
#include "engine/render/QuadKernelVector.inl"
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
#endif
