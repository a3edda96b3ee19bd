#pragma once

#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <QStringList>
#include <QVector>

// Shows the files of a file-system model whose names match one of a list of
// wildcard patterns ("*.txp"), without regard to case; folders always pass,
// so that the path down to a shown folder stays. The patterns are compiled
// once per change: the file-system model's own name filters compile every
// pattern again for every file, which in a work folder of a few thousand
// files makes each change of filter take most of a second.
class FileNameFilterModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit FileNameFilterModel(QObject *parent = nullptr);

    void setNameFilters(const QStringList &patterns);
    QStringList nameFilters() const { return m_patterns; }
    bool matches(const QString &fileName) const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QStringList m_patterns;
    QVector<QRegularExpression> m_expressions;
};
