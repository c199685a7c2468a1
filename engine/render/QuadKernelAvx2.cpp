// The quad kernel's AVX2 path (x86-64), eight pixels to a group, taken only where the processor
// has AVX2. The target pragma comes after every library header: the library's inline code and
// templates stay built for the baseline, so no code shared with other sources needs AVX2.
#if defined(__x86_64__) || defined(__i386__)
#include "engine/render/QuadKernel.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include <immintrin.h>

#pragma GCC push_options
#pragma GCC target("avx2")
#define LUMEN_PIXEL_AVX2 1
#include "engine/render/PixelSimd.h"
#include "engine/render/QuadKernelVector.inl"
#pragma GCC pop_options
#endif
