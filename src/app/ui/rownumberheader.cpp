#include "app/ui/rownumberheader.h"

RowNumberHeader::RowNumberHeader(QWidget *parent) : QHeaderView(Qt::Vertical, parent) {}

QSize RowNumberHeader::sizeHint() const {
    // Numbers grow with the row, so the last shown label is the widest; the
    // first is measured too for a header that shows other labels.
    const int n = count();
    int first = 0;
    while (first < n && isSectionHidden(first))
        ++first;
    int last = n - 1;
    while (last > first && isSectionHidden(last))
        --last;
    if (first >= n)
        return QHeaderView::sizeHint();
    return sectionSizeFromContents(first).expandedTo(sectionSizeFromContents(last));
}
