/*
 * Passes the parent on; flag starts empty and default 0.
 */
#include "app/ui/yxspinbox.h"

YxSpinBox::YxSpinBox(QWidget *parent) : QSpinBox(parent) {}
