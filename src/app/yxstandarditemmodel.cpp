/*
 * Passes the parent on to QStandardItemModel; without one the creator deletes the model.
 */
#include "app/yxstandarditemmodel.h"

YxStandardItemModel::YxStandardItemModel(QObject *parent) : QStandardItemModel(parent) {}
