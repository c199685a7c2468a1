// The renderer benchmark's floor: the least pixel work a frame of blended rectangles can cost on
// this machine. The source is premultiplied once, ahead of time, so that each frame pixel is
// d = s + d * (255 - a) / 255 over vectors of the machine's full width (BlendFloor.cpp is built
// with -march=native: 512 bits with AVX-512, 256 with AVX2). No sampling, tinting or clipping:
// only the blend.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class BlendFloor {
public:
    struct Box {
        int x, y, w, h;  // frame pixels, rows top-down; clipped to the frame when added
    };
    // A frame of `width` x `height` RGBA pixels and a source of `texels` (straight RGBA,
    // `texW` x `texH`), tiled over each box from its corner.
    BlendFloor(int width, int height, const std::vector<uint32_t>& texels, int texW, int texH);
    void Add(Box b);
    size_t boxes() const { return mBoxes.size(); }
    // Clears the frame to opaque black and blends the source over every box in turn.
    void Draw();
    const std::vector<uint8_t>& frame() const { return mFrame; }
    // The widest vector instruction set the floor was built for ("avx512", "avx2", "sse2", "neon").
    static const char* Isa();

private:
    int mWidth, mHeight, mStripW, mTexH;
    std::vector<uint8_t> mFrame;
    std::vector<uint8_t> mSource;  // premultiplied RGBA rows, mStripW wide
    std::vector<Box> mBoxes;
};
