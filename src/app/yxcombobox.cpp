/*
 * Hands the parent to QComboBox; nothing else is set up.
 */
#include "yxcombobox.h"

YxComboBox::YxComboBox(QWidget *parent) : QComboBox(parent) {}
