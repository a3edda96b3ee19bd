/*
 * The base class calls filterAcceptsRow() for source rows, which tests them against what
 * setFilter() stored, while headerData() numbers the rows that remain.
 */
#include "app/mysortfilterproxymodel.h"

MySortFilterProxyModel::MySortFilterProxyModel(QObject *parent) : QSortFilterProxyModel(parent) {}

void MySortFilterProxyModel::setFilter(int column, const QString &text) {
    m_filterColumn = column;
    m_filterText = text;
}

QVariant MySortFilterProxyModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // section is the proxy's row, after filtering and sorting: section 0 shows 1 whichever source
    // row it maps to.
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return QString::number(section + 1);
    return QSortFilterProxyModel::headerData(section, orientation, role);
}

bool MySortFilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const {
    if (m_filterText.isEmpty())
        return true;
    const QAbstractItemModel *source = sourceModel();
    if (!source)
        return true;
    // An invalid index yields empty text, which cannot contain the non-empty filter, so the row is
    // hidden.
    const QModelIndex cell = source->index(sourceRow, m_filterColumn, sourceParent);
    return cell.data(Qt::DisplayRole).toString().contains(m_filterText, Qt::CaseSensitive);
}
