/*
 * Passes the parent to QComboBox and adds no set-up.
 */
#include "app/ui/yxcombobox.h"

YxComboBox::YxComboBox(QWidget *parent) : QComboBox(parent) {}
