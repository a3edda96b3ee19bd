#pragma once

#include <QSortFilterProxyModel>
#include <QString>

// Filters the table of scales by "column text contains the filter text"
// (with case; an empty filter keeps every row) and numbers the visible rows
// 1, 2, 3 in the vertical header.
class MySortFilterProxyModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit MySortFilterProxyModel(QObject *parent = nullptr);

    // Stores the column and the text; the caller re-runs the filter
    // (invalidateFilter() or setFilterFixedString).
    void setFilter(int column, const QString &text);
    int filterColumnIndex() const { return m_filterColumn; }
    QString filterText() const { return m_filterText; }
    // Re-runs the filter with the stored column and text.
    void applyFilter() { invalidateFilter(); }

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QString m_filterText;
    int m_filterColumn = 0;
};
