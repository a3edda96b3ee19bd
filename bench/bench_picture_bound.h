#pragma once

// The side of the largest square picture of a PNG kind (bit depth, colour
// type) that a label file's work bound takes beside one item: the size the
// picture benches build their cases at.
#include "labeldoc/rmlfile.h"

inline int largestSideAtBound(int bitDepth, int colourType) {
    int lo = 0, hi = 8000;
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        if (RmlItemWork + rmlPictureWork(mid, mid, bitDepth, colourType) <= RmlMaxWork)
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}
