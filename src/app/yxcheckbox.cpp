/*
 * Passes the parent to QCheckBox and adds no set-up.
 */
#include "yxcheckbox.h"

YxCheckBox::YxCheckBox(QWidget *parent) : QCheckBox(parent) {}
