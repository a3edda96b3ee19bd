/*
 * Passes the parent on; flag starts empty and default false.
 */
#include "app/ui/yxcheckbox.h"

YxCheckBox::YxCheckBox(QWidget *parent) : QCheckBox(parent) {}
