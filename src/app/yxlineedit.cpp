/*
 * Passes the parent on to QLineEdit, which ties the widget's lifetime to it.
 */
#include "yxlineedit.h"

YxLineEdit::YxLineEdit(QWidget *parent) : QLineEdit(parent) {}
