#pragma once

#include <QString>

#include <functional>

class QWidget;

// How GUI-free code tells the user something that went wrong (a missing scale
// library, a file that cannot be read). It knows no widget: the prompt seam
// installs the handler that shows the message box; with none installed the
// text goes to the debug log.
enum class NoticeKind { Warning, Error };
enum class NoticeButton { Ok, Yes };

using NoticeHandler =
    std::function<void(QWidget *parent, NoticeKind kind, const QString &title, const QString &text, NoticeButton button)>;

void setNoticeHandler(NoticeHandler handler);
void notifyUser(QWidget *parent, NoticeKind kind, const QString &title, const QString &text,
                NoticeButton button = NoticeButton::Ok);
