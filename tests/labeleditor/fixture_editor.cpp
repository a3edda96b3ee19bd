/*
 * Runs each editor test in a directory of its own, with a main window built from scratch, and
 * supplies the helpers that drive it. The constructor redirects the program and current
 * directories, and the destructor puts them back. Tests write settings files first and then call
 * build(), which resets the label globals shared by the whole process before it creates the
 * window. Modal dialogs block their caller, so whenModalShown() has to be armed before the call
 * that opens one. The sample writers at the end produce small label files with known contents.
 */
#include "fixture_editor.h"

#include "labeleditor/editorconfig.h"
#include "labeleditor/editorstartup.h"
#include "labeldoc/ui/labeldocument.h"
#include "labeldoc/ui/labelitems.h"
#include "labeldoc/ui/labelrender.h"
#include "labeldoc/ui/rmlscene.h"
#include "labeldoc/ui/yxlabelgraphicsview.h"
#include "labeleditor/mainwindow.h"
#include "app/plainini.h"
#include "app/programdir.h"
#include "labeldoc/qrsettings.h"
#include "labeldoc/ui/yxgraphicsscene.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QPainter>
#include <QSettings>
#include <QTimer>
#include <QWidget>

#include <cstring>

QString builtProgramDir() {
    return qEnvironmentVariable("VKT_PROGRAM_DIR");
}

EditorFixture::EditorFixture() {
    m_oldProgramDir = programDir();
    m_oldCurrentDir = QDir::currentPath();
    setProgramDir(m_dir.path());
    QDir::setCurrent(m_dir.path());
    const QString built = builtProgramDir();
    if (!built.isEmpty()) {
        // Entries missing from the built directory are skipped, so a test can also run with only
        // some of them.
        for (const char *name : {"Images", "images", "Lang", "libyxslabelscale.so"}) {
            const QString target = built + QLatin1Char('/') + QLatin1String(name);
            if (QFileInfo::exists(target))
                QFile::link(target, file(QLatin1String(name)));
        }
    }
}

EditorFixture::~EditorFixture() {
    // The window and settings go while the program directory is still the fixture's, so anything
    // they write on the way out would land there.
    destroy();
    setProgramDir(m_oldProgramDir);
    QDir::setCurrent(m_oldCurrentDir);
}

void EditorFixture::setValue(const QString &settingsFile, const QString &groupKey, const QVariant &value) {
    QSettings s(file(settingsFile), plainIniFormat());
    s.setIniCodec("UTF-8");
    s.setValue(groupKey, value);
    // Written out at once, so code that opens the file next finds the value.
    s.sync();
}

QVariant EditorFixture::value(const QString &settingsFile, const QString &groupKey) const {
    QSettings s(file(settingsFile), plainIniFormat());
    s.setIniCodec("UTF-8");
    return s.value(groupKey);
}

bool EditorFixture::writeFile(const QString &name, const QByteArray &bytes) const {
    QFile f(file(name));
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QByteArray EditorFixture::readFile(const QString &name) const {
    QFile f(file(name));
    // An unreadable file and an empty one both give an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

labeleditor::MainWindow *EditorFixture::build() {
    // The previous window is deleted here, so pointers from an earlier build() are no longer
    // valid. The fixture owns the new one too.
    destroy();
    // These globals outlive a window. Without the reset, a test that reads a label back could find
    // the one it had just sent.
    g_CurLabel = TLabel();
    std::memset(g_QRData, 0, sizeof g_QRData);
    std::memset(g_SavedQRData, 0, sizeof g_SavedQRData);
    g_LabelImage = QImage();
    g_CurLayer = 0;
    g_SelectMode = true;
    g_SceneSettingsSource = readSceneSettings;
    labeleditor::createEditorSettings();
    m_window.reset(new labeleditor::MainWindow);
    return m_window.get();
}

void EditorFixture::destroy() {
    if (m_window) {
        m_window->hide();
        m_window.reset();
    }
    labeleditor::releaseEditorSettings();
    delete labeleditor::g_YxConfig;
    labeleditor::g_YxConfig = nullptr;
    delete labeleditor::g_VerContrlConfig; // when no window took it
    labeleditor::g_VerContrlConfig = nullptr;
}

QAction *editorAction(labeleditor::MainWindow *w, const char *name) {
    return w ? w->findChild<QAction *>(QLatin1String(name)) : nullptr;
}

void makeUnsavedChange(labeleditor::MainWindow *w) {
    auto *fontSize = editorWidget<QComboBox>(w, "m_fontSizeBox");
    // Index 0 becomes 1 and any other becomes 0, so the index really changes; setting the same
    // index again would emit no signal.
    if (fontSize && fontSize->count() > 1)
        fontSize->setCurrentIndex(fontSize->currentIndex() == 0 ? 1 : 0);
}

void showPlacedComponent(labeleditor::MainWindow *w, int part) {
    emit w->labelScene()->addComponent(g_CurLabel.Parts, TPartName(part));
}

ShownCounter::ShownCounter(const char *className) : m_className(className) {
    qApp->installEventFilter(this);
}

ShownCounter::~ShownCounter() {
    qApp->removeEventFilter(this);
}

bool ShownCounter::eventFilter(QObject *watched, QEvent *event) {
    // Subclasses match too, and a widget hidden and shown again counts twice.
    if (event->type() == QEvent::Show && watched->isWidgetType() && watched->inherits(m_className.constData())) {
        ++m_count;
        m_last = static_cast<QWidget *>(watched);
    }
    return QObject::eventFilter(watched, event);
}

void whenModalShown(const char *className, std::function<void(QWidget *)> action) {
    auto *timer = new QTimer;
    auto *elapsed = new int(0);
    timer->setInterval(20);
    // The timer keeps firing inside the dialog's nested event loop, which is how the action runs
    // while the caller is blocked. A null class name accepts any modal widget.
    QObject::connect(timer, &QTimer::timeout, [=] {
        *elapsed += 20;
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible() && (!className || modal->inherits(className))) {
            // Stopped before the action runs, because the action may open another event loop in
            // which the timer would fire again.
            timer->stop();
            timer->deleteLater();
            delete elapsed;
            action(modal);
            return;
        }
        // After 500 ticks of 20 ms the wait ends silently and the action never runs.
        if (*elapsed >= 10000) {
            timer->stop();
            timer->deleteLater();
            delete elapsed;
        }
    });
    timer->start();
}

namespace {

TLabel sampleRecord(int widthMm, int heightMm, quint8 kind) {
    TLabel label;
    label.Kind = kind;
    // Eight dots per millimetre: 56 x 40 mm gives 448 x 320.
    label.Width = qint16(widthMm * 8);
    label.Height = qint16(heightMm * 8);
    TPart &name = label.Parts[PartName];
    name.OnLabel = 1;
    name.Left = 16;
    name.Top = 24;
    name.Width = 20;
    name.Rows = 1;
    name.Font = 1;
    name.Style = 1; // direction 0, as the editor writes it
    TPart &price = label.Parts[PartPrice];
    price.OnLabel = 1;
    price.Left = 160;
    price.Top = 200;
    price.Width = 8;
    price.Rows = 1;
    price.Font = 3;
    price.Style = 1;
    return label;
}

QImage samplePicture(int widthMm, int heightMm) {
    QImage image(widthMm * 8, heightMm * 8, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.fillRect(QRect(8, 8, widthMm * 8 - 16, 8), Qt::black);
    // The outline's right edge falls at 4 + width - 9, which is 443 for 448 dots, leaving four
    // dots free on either side.
    p.drawRect(QRect(4, 4, widthMm * 8 - 9, heightMm * 8 - 9));
    return image;
}

QByteArray sampleQr() {
    QByteArray qr(QrBlockSize, '\0');
    qr[0] = char(QrBlockMagic0);
    qr[1] = char(QrBlockMagic1);
    qr[QrOptErrLevel] = 1;
    qr[QrOptCellWidth] = 2;
    return qr;
}

} // namespace

QByteArray labelBytes(const TLabel &label) {
    // Copies the raw memory, so comparing two results covers the whole record.
    return QByteArray(reinterpret_cast<const char *>(&label), sizeof label);
}

bool writeSampleScr(const QString &path, int widthMm, int heightMm, quint8 kind, TLabel *record) {
    const TLabel label = sampleRecord(widthMm, heightMm, kind);
    // Filled in before the write, so the caller gets the record even when writing fails.
    if (record)
        *record = label;
    return writeScrFile(path, label, samplePicture(widthMm, heightMm), sampleQr()) == 0;
}

bool writeSampleRml(const QString &path, int widthMm, int heightMm, quint8 kind, TLabel *record) {
    const TLabel label = sampleRecord(widthMm, heightMm, kind);
    if (record)
        *record = label;
    // The document is built from a scene, so a view of the right size is made just to provide one.
    YxLabelGraphicsView view;
    view.setLabelSize(widthMm, heightMm);
    const QImage picture = samplePicture(widthMm, heightMm);
    auto doc = QSharedPointer<QDomDocument>::create();
    buildRmlDocument(doc, widthMm, heightMm, view.labelScene(), label, sampleQr(), picture, picture);
    return writeRmlFile(path, *doc) == 0;
}
