#pragma once

#include <QHeaderView>

// The row header of a long table whose labels are its row numbers in
// order. It is as wide as its first and last shown labels need: the plain
// header measures up to 200 labels whenever the view's geometry changes,
// which for a table of 500 rows is most of the time a window takes to open.
class RowNumberHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit RowNumberHeader(QWidget *parent = nullptr);
    QSize sizeHint() const override;
};
