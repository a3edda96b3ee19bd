/*
 * Filters the rows of a file model by name: setNameFilters compiles the patterns, and
 * filterAcceptsRow tests each file against them through matches.
 */
#include "app/filenamefiltermodel.h"

FileNameFilterModel::FileNameFilterModel(QObject *parent) : QSortFilterProxyModel(parent) {}

void FileNameFilterModel::setNameFilters(const QStringList &patterns) {
    if (patterns == m_patterns)
        return;
    m_patterns = patterns;
    m_expressions.clear();
    // The converted expression is anchored to the whole name: "*.txp" accepts "A.TXP" but not
    // "a.txp.bak".
    for (const QString &pattern : patterns) {
        QRegularExpression re(QRegularExpression::wildcardToRegularExpression(pattern),
                              QRegularExpression::CaseInsensitiveOption);
        re.optimize();
        m_expressions.append(re);
    }
    // Has to follow the rebuild, since it makes the proxy test the rows again with m_expressions.
    invalidateFilter();
}

bool FileNameFilterModel::matches(const QString &fileName) const {
    // An empty pattern list means no filter, not no files.
    if (m_expressions.isEmpty())
        return true;
    for (const QRegularExpression &re : m_expressions) {
        if (re.match(fileName).hasMatch())
            return true;
    }
    return false;
}

bool FileNameFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const {
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    // A folder may hold children (the file-system model says so of every
    // folder, read or not); a file holds none.
    if (sourceModel()->hasChildren(index))
        return true;
    return matches(index.data(Qt::DisplayRole).toString());
}
