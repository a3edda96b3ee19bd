#pragma once

// Free helpers of the label transfer (jobs_labels.cpp).
#include "labeldoc/labelrecord.h"

// Font cell size of font indexes 2 to 17; 8 for every other index.
int fontHeight(int fontIndex);

// Extent in dots of component c of the label, used to move the left edge of
// barcodes whose format code is 2. May write the component's width, rows or
// font index in the given record (the transfer works on a copy).
int labelItemMetric(int c, TLabel &label);
