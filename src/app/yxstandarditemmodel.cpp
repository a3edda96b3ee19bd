#include "yxstandarditemmodel.h"

YxStandardItemModel::YxStandardItemModel(QObject *parent) : QStandardItemModel(parent) {}
