#pragma once

#include <QStandardItemModel>

// The item model of the table of scales.
class YxStandardItemModel : public QStandardItemModel {
    Q_OBJECT
public:
    explicit YxStandardItemModel(QObject *parent = nullptr);
};
