// The quad kernel's vector path for the target's baseline instruction set: SSE2 on x86-64, NEON
// on arm64, plain vector extensions elsewhere.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/render/PixelSimd.h"
#include "engine/render/QuadKernel.h"
#include "engine/render/QuadKernelVector.inl"
