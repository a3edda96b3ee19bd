/*
 * Passes the parent on; flag and default text start empty.
 */
#include "app/ui/yxlineedit.h"

YxLineEdit::YxLineEdit(QWidget *parent) : QLineEdit(parent) {}
