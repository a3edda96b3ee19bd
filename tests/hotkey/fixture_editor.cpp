/*
 * Drives the hotkey editor from a test: keys are reached by model row, through the model for their
 * data and mode and through the list view for selection and clicks. A modal dialog blocks its
 * caller, so onNextModal has to be called before the dialog is opened; its timer then fires inside
 * the dialog's own event loop.
 */
#include "fixture_editor.h"

#include "hotkey/ui/yxsethotkey.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QtTest>

QListView *keyView(YxSetHotKey &editor) {
    return editor.findChild<QListView *>(QStringLiteral("listView"));
}

ItemData keyData(YxSetHotKey &editor, int row) {
    return cellData(editor.model()->item(row));
}

int keyMode(YxSetHotKey &editor, int row) {
    return cellMode(editor.model()->item(row));
}

void setKeyMode(YxSetHotKey &editor, int row, int mode) {
    setCellMode(editor.model()->item(row), mode);
}

void selectKeys(YxSetHotKey &editor, const QList<int> &rows) {
    QListView *view = keyView(editor);
    view->selectionModel()->clearSelection();
    for (int row : rows)
        view->selectionModel()->select(view->model()->index(row, 0), QItemSelectionModel::Select);
}

void clickKey(YxSetHotKey &editor, int row) {
    QListView *view = keyView(editor);
    const QModelIndex index = view->model()->index(row, 0);
    // A key outside the visible part would put the click outside the viewport.
    view->scrollTo(index);
    const QRect rect = view->visualRect(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
}

void onNextModal(const char *className, std::function<void(QWidget *)> action) {
    auto *timer = new QTimer;
    auto *clock = new QElapsedTimer;
    clock->start();
    const QByteArray wanted(className);
    QObject::connect(timer, &QTimer::timeout, [timer, clock, wanted, action] {
        QWidget *modal = QApplication::activeModalWidget();
        const bool match = modal && modal->isVisible() && modal->inherits(wanted.constData());
        // Gives up after 10 seconds without running the action, so the caller has to check that it
        // ran.
        if (match || clock->elapsed() > 10000) {
            timer->stop();
            timer->deleteLater();
            delete clock;
            if (match)
                action(modal);
        }
    });
    timer->start(20);
}
