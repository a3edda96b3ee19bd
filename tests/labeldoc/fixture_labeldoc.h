#pragma once

#include "labeldoc/labelrecord.h"
#include "labeldoc/ui/yxgraphicsscene.h"
#include "labeldoc/ui/yxlabelgraphicsview.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <cstring>

// Settings the scene reads, without files: tests set what they need.
inline SceneSettings &testSceneSettings() {
    static SceneSettings s;
    return s;
}

// Fresh program-wide label state and test settings for each test case.
inline void resetLabelState(int widthMm = 56, int heightMm = 40) {
    testSceneSettings() = SceneSettings();
    g_SceneSettingsSource = [] { return testSceneSettings(); };
    g_CurLabel = TLabel();
    g_CurLabel.Kind = 6;
    g_CurLabel.Width = qint16(widthMm * 8);
    g_CurLabel.Height = qint16(heightMm * 8);
    std::memset(g_QRData, 0, sizeof g_QRData);
    g_QRData[5] = 1;
    g_CurLayer = 0;
    g_SelectMode = true;
    g_TopZ = 1;
    g_LabelImage = QImage();
}

// Mouse events straight to a view's viewport (positions in viewport pixels,
// which are dots once the view shows the label one to one).
inline void sendMouse(QWidget *viewport, QEvent::Type type, QPointF pos, Qt::MouseButton button,
                      Qt::MouseButtons buttons) {
    QMouseEvent e(type, pos, viewport->mapToGlobal(pos.toPoint()), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(viewport, &e);
}

inline void drag(QWidget *viewport, QPointF from, QPointF to, Qt::MouseButton button = Qt::LeftButton) {
    sendMouse(viewport, QEvent::MouseButtonPress, from, button, button);
    sendMouse(viewport, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, button);
    sendMouse(viewport, QEvent::MouseMove, to, Qt::NoButton, button);
    sendMouse(viewport, QEvent::MouseButtonRelease, to, button, Qt::NoButton);
}

inline void click(QWidget *viewport, QPointF at, Qt::MouseButton button = Qt::LeftButton) {
    sendMouse(viewport, QEvent::MouseButtonPress, at, button, button);
    sendMouse(viewport, QEvent::MouseButtonRelease, at, button, Qt::NoButton);
}

template <typename T> QList<T *> itemsOf(QGraphicsScene *scene) {
    QList<T *> out;
    for (QGraphicsItem *item : scene->items(Qt::AscendingOrder))
        if (auto *t = dynamic_cast<T *>(item))
            out << t;
    return out;
}
