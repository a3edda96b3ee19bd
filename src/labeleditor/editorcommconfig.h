#pragma once

#include "comm/commsettings.h"

#include <QDialog>
#include <QString>

class CommSettingsForm;
class SerialPortWatcher;
namespace Ui {
class YxCommunicationConfig; // src/forms/yxcommunicationconfig.ui, shared with the manager
}

namespace labeleditor {

// The editor's communication settings dialog: a serial port and baud rate or
// an IPv4 address ("Comm" group of SYSTEM.CFG). OK stores them and runs the
// transfer dialog for the operation; the dialog is accepted only when the
// transfer was.
class YxCommunicationConfig : public QDialog {
    Q_OBJECT
public:
    explicit YxCommunicationConfig(QWidget *parent = nullptr);
    ~YxCommunicationConfig() override;

    // 0 read a label back, 1 send the label, 2 make and send the scale font.
    void setJobCode(int operation) { m_jobCode = operation; }
    int jobCode() const { return m_jobCode; }
    void setFontParams(const QString &fontName, bool makeFont) {
        m_fontName = fontName;
        m_makeFont = makeFont;
    }
    QString fontName() const { return m_fontName; }
    bool makeFont() const { return m_makeFont; }
    int commType() const;
    ::Ui::YxCommunicationConfig *form() const { return ui; }
    SerialPortWatcher *portWatcher() const;

private slots:
    void on_OKBtn_clicked();
    void on_CancelBtn_clicked();

private:
    ::Ui::YxCommunicationConfig *ui;
    CommSettingsForm *m_form = nullptr; // transport, ports, what was shown and entered
    int m_jobCode = 0;
    QString m_fontName;
    bool m_makeFont = false;
};

} // namespace labeleditor
