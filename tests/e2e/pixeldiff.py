"""Compares two screenshots of one frame drawn by different renderers.

The GPU and the CPU renderer round glyph and edge anti-aliasing differently, so frames are equal
when, per channel, the mean absolute difference is at most 1 and at most 0.1 % of the pixels
differ by more than 8 in some channel. A failed comparison writes a diff image (the difference,
amplified) and names it.
"""
import pngfile


def compare(path_a, path_b, diff_path, mean_limit=1.0, far=8, far_share=0.001):
    wa, ha, a = pngfile.read_png(path_a)
    wb, hb, b = pngfile.read_png(path_b)
    if (wa, ha) != (wb, hb):
        return False, f"{path_a} is {wa}x{ha}, {path_b} is {wb}x{hb}"
    sums = [0, 0, 0, 0]
    far_pixels = 0
    diff_rows = []
    for ra, rb in zip(a, b):
        row = []
        for pa, pb in zip(ra, rb):
            d = [abs(x - y) for x, y in zip(pa, pb)]
            for c in range(4):
                sums[c] += d[c]
            if max(d) > far:
                far_pixels += 1
            row.extend([min(255, v * 16) for v in d[:3]] + [255])
        diff_rows.append(row)
    n = wa * ha
    means = [s / n for s in sums]
    share = far_pixels / n
    summary = (f"mean difference per channel {', '.join(f'{m:.3f}' for m in means)}; "
               f"{far_pixels} pixels ({share * 100:.3f} %) differ by more than {far}")
    ok = max(means) <= mean_limit and share <= far_share
    if not ok:
        with open(diff_path, "wb") as f:
            f.write(pngfile.encode_png(wa, ha, diff_rows))
        summary += f"; the difference is in {diff_path}"
    return ok, summary


def gpu_twin(shot):
    """Where a run that saves its last frame to `shot` saves the same frame drawn again on the GPU."""
    return (shot[:-4] if shot.endswith(".png") else shot) + ".gpu.png"


def gpu_args(shot):
    """The player's arguments that draw the last frame, saved to `shot`, again on the GPU."""
    return ["--gpu-screenshot", gpu_twin(shot)]


def assert_gpu_alike(test, shot):
    """Both renderers drew the last frame of a run given gpu_args(shot) alike."""
    base = shot[:-4] if shot.endswith(".png") else shot
    alike, summary = compare(shot, gpu_twin(shot), base + ".diff.png")
    test.assertTrue(alike, "the CPU and the GPU renderer draw the last frame differently: " + summary)
