/*
 * Passes the parent on to QSpinBox, so a parent widget deletes it.
 */
#include "yxspinbox.h"

YxSpinBox::YxSpinBox(QWidget *parent) : QSpinBox(parent) {}
