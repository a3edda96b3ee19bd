// The scroll bars of every table, list and other scrolled area of both
// programs, as the user sees them: the thumb is drawn where the scroll bar's value puts it, keeps its
// length while the view scrolls, shows the part of the view in sight (the
// header's offset), and stands out from its track, so that the track's rest
// is never taken for the thumb. Checked when the window opens and after
// each step of scrolling, at the window's own size and narrowed, on every
// page of tabbed and stacked windows.
//
// The views are found by walking each window's scroll areas (item views,
// scroll areas, text and graphics views), so a new table in a listed window
// is checked without a new row; a designer form that holds one and is not in
// `windowCases()` fails `everyScrolledFormListed`.

#include "fixture_editor.h" // the label editor's run (labeleditor::MainWindow)
#include "programwindows.h"

#include "screenshot.h"
#include "app/ui/startup.h"
#include "app/tables.h"
#include "jobs/tplu.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTabWidget>
#include <QTableView>
#include <QTreeView>
#include <QXmlStreamReader>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// One program as a user starts it: a fresh program directory with the
// built pictures and scale library, the settings that show every optional
// page and column, and the main window. Only one run lives at a time.
class ProgramRun {
public:
    explicit ProgramRun(Program program) : m_program(program), m_fixture(new EditorFixture) {
        if (program == Program::Manager) {
            m_fixture->setValue(QStringLiteral("vctdata.dat"), QStringLiteral("Function/IsShowBathHeadInfo"), 1);
            m_fixture->setValue(QStringLiteral("vctdata.dat"), QStringLiteral("Function/IsShowSerialNumber"), 1);
            m_fixture->setValue(QStringLiteral("vctdata.dat"), QStringLiteral("Function/IsShowGSTSet"), 1);
            m_manager.reset(new MainWindow);
        } else {
            m_fixture->build();
        }
    }
    ~ProgramRun() {
        m_manager.reset();
        g_WorkDir.clear();
        m_fixture.reset();
    }
    Program program() const { return m_program; }
    QWidget *mainWindow() const {
        if (m_manager)
            return m_manager.get();
        return m_fixture->window();
    }
    MainWindow *manager() const { return m_manager.get(); }

private:
    Program m_program;
    RecordingLauncher m_launcher;
    std::unique_ptr<EditorFixture> m_fixture;
    std::unique_ptr<MainWindow> m_manager;
};

QList<TPLU> manyPlus(int n) {
    QList<TPLU> plus;
    for (int i = 0; i < n; ++i) {
        TPLU p;
        p.setPluName(QStringLiteral("Item %1").arg(i + 1).toUtf8());
        p.setLFCode(i + 1);
        p.setUnitPrice(199 + i);
        p.setHotKey(i + 1);
        plus << p;
    }
    return plus;
}

// A window of the shared table that holds scrolled areas, and whether
// something in it scrolls at the sizes tried (false: nothing does, so the row
// checks only that this stays so or, once something scrolls, that it
// scrolls well).
struct WindowCase {
    Program program;
    QString form;
    QString name;
    std::function<QWidget *(const WindowRun &)> open;
    bool scrolls = true;
};

// The windows this test takes from the shared table, by name.
const QList<QPair<QString, bool>> &scrolledWindows() {
    static const QList<QPair<QString, bool>> names = {
        {QStringLiteral("MainWindow"), true},
        {QStringLiteral("YxtestconnectionDialog"), true},
        {QStringLiteral("CheckScaleStatusDialog"), true},
        {QStringLiteral("SaleDetailQueryDialog"), true},
        {QStringLiteral("SaleDayDetailQueryDialog"), true},
        {QStringLiteral("ProductSummaryQueryDialog"), true},
        {QStringLiteral("DeptSummaryQueryDialog"), true},
        {QStringLiteral("NuvrelGstTotalReportDialog"), true},
        {QStringLiteral("NuvrelGstDetailQueryDialog"), true},
        {QStringLiteral("YxSetHotKey"), true},
        {QStringLiteral("YxsethotkeyLoadPLUdialog"), true},
        {QStringLiteral("Printpreview"), true},
        {QStringLiteral("preferencesDialog"), true},
        {QStringLiteral("YxWeightUnitSetDialog"), true},
        // Its table has both scroll bars turned off.
        {QStringLiteral("YxLabelTypesetdialog"), false},
        // Its list of characters is empty until the user adds some.
        {QStringLiteral("CreateRareWordsDialog"), false},
        {QStringLiteral("YxCashier_passwordDialog"), true},
        {QStringLiteral("Scalefunsetting"), true},
        {QStringLiteral("YxDataImportDialog"), true},
        {QStringLiteral("LabelMainWindow"), true},
        // A text box of a few lines in a fixed window.
        {QStringLiteral("QRCodeSetDialog"), false},
    };
    return names;
}

const QList<WindowCase> &windowCases() {
    static const QList<WindowCase> cases = [] {
        QList<WindowCase> out;
        for (const auto &named : scrolledWindows()) {
            for (const ProgramWindow &w : programWindows()) {
                if (w.name == named.first)
                    out << WindowCase{w.program, w.form, w.name, w.open, named.second};
            }
        }
        return out;
    }();
    return cases;
}

// Enough PLUs that the hotkey windows' tables scroll.
WindowRun windowRun(const ProgramRun &r) { return WindowRun{r.mainWindow(), r.manager(), manyPlus(224)}; }

// Classes of designer widgets that scroll what they show.
const QStringList &scrolledClasses() {
    static const QStringList classes = {
        QStringLiteral("QTableView"),    QStringLiteral("QTableWidget"),  QStringLiteral("QListView"),
        QStringLiteral("QListWidget"),   QStringLiteral("QTreeView"),     QStringLiteral("QTreeWidget"),
        QStringLiteral("QColumnView"),   QStringLiteral("QUndoView"),     QStringLiteral("QScrollArea"),
        QStringLiteral("QTextEdit"),     QStringLiteral("QTextBrowser"),  QStringLiteral("QPlainTextEdit"),
        QStringLiteral("QGraphicsView"), QStringLiteral("QMdiArea")};
    return classes;
}

// The designer forms whose widgets include a scrolled one (also one of a
// custom class that extends such a class).
QStringList scrolledForms() {
    const QDir forms(qEnvironmentVariable("VKT_SOURCE_DIR") + QStringLiteral("/src/forms"));
    QStringList found;
    for (const QString &name : forms.entryList({QStringLiteral("*.ui")}, QDir::Files, QDir::Name)) {
        QFile file(forms.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QXmlStreamReader xml(&file);
        QStringList widgetClasses;
        QHash<QString, QString> extends;
        QString customClass;
        while (!xml.atEnd()) {
            if (!xml.readNextStartElement())
                continue;
            if (xml.name() == QLatin1String("widget"))
                widgetClasses << xml.attributes().value(QLatin1String("class")).toString();
            else if (xml.name() == QLatin1String("class"))
                customClass = xml.readElementText();
            else if (xml.name() == QLatin1String("extends"))
                extends.insert(customClass, xml.readElementText());
        }
        for (const QString &c : widgetClasses) {
            if (scrolledClasses().contains(c) || scrolledClasses().contains(extends.value(c))) {
                found << name;
                break;
            }
        }
    }
    return found;
}

void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
}

// Brings the page that holds `w` to the front of every stack (and tab
// widget) around it.
void showPagesOf(QWidget *w) {
    for (QWidget *child = w, *p = w->parentWidget(); p; child = p, p = p->parentWidget()) {
        auto *stack = qobject_cast<QStackedWidget *>(p);
        if (!stack || stack->indexOf(child) < 0)
            continue;
        if (auto *tabs = qobject_cast<QTabWidget *>(stack->parentWidget()))
            tabs->setCurrentWidget(child);
        else
            stack->setCurrentWidget(child);
    }
}

QString describe(const QWidget *w) {
    return QStringLiteral("%1 %2").arg(QLatin1String(w->metaObject()->className()),
                                       w->objectName().isEmpty() ? QStringLiteral("(unnamed)") : w->objectName());
}

// The option the scroll bar paints itself with.
struct PaintedBar : QScrollBar {
    using QScrollBar::initStyleOption;
};
QStyleOptionSlider paintedOption(const QScrollBar *bar) {
    QStyleOptionSlider opt;
    static_cast<const PaintedBar *>(bar)->initStyleOption(&opt);
    return opt;
}

// The header that scrolls with the bar, if the view has one.
const QHeaderView *headerAlong(const QAbstractScrollArea *view, Qt::Orientation o) {
    if (auto *table = qobject_cast<const QTableView *>(view))
        return o == Qt::Horizontal ? table->horizontalHeader() : table->verticalHeader();
    if (auto *tree = qobject_cast<const QTreeView *>(view))
        return o == Qt::Horizontal ? tree->header() : nullptr;
    return nullptr;
}

int grayAt(const QImage &image, int x, int y) { return qGray(image.pixel(x, y)); }

// Mean gray level of the pixels of `r` (inside the image).
double meanGray(const QImage &image, const QRect &r) {
    const QRect in = r.intersected(image.rect());
    if (in.isEmpty())
        return -1;
    double sum = 0;
    for (int y = in.top(); y <= in.bottom(); ++y) {
        for (int x = in.left(); x <= in.right(); ++x)
            sum += grayAt(image, x, y);
    }
    return sum / (double(in.width()) * in.height());
}

// The checks of one scroll bar of one view, at its current value.
class BarCheck {
public:
    BarCheck(const QAbstractScrollArea *view, const QScrollBar *bar, QString where)
        : m_view(view), m_bar(bar), m_where(std::move(where)) {}
    QStringList faults;

    void check(const QString &when) {
        const bool horizontal = m_bar->orientation() == Qt::Horizontal;
        const QStyleOptionSlider opt = paintedOption(m_bar);
        QStyle *style = m_bar->style();
        const QRect slider = style->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, m_bar);
        const QRect groove = style->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarGroove, m_bar);
        const int length = horizontal ? slider.width() : slider.height();
        const int grooveStart = horizontal ? groove.left() : groove.top();
        const int grooveLength = horizontal ? groove.width() : groove.height();
        const int start = horizontal ? slider.left() : slider.top();
        const int value = m_bar->value();
        const QString at = QStringLiteral("%1 (value %2 of %3..%4, page %5)")
                               .arg(when)
                               .arg(value)
                               .arg(m_bar->minimum())
                               .arg(m_bar->maximum())
                               .arg(m_bar->pageStep());

        // Where the value puts the thumb: the minimum at the track's
        // start (left, top), the maximum at its end.
        const int expected = grooveStart + QStyle::sliderPositionFromValue(m_bar->minimum(), m_bar->maximum(), value,
                                                                           grooveLength - length, false);
        if (qAbs(start - expected) > 1)
            fault(at, QStringLiteral("thumb drawn at %1, the value puts it at %2").arg(start).arg(expected));

        // The thumb keeps its length while the view scrolls.
        if (m_length < 0)
            m_length = length;
        else if (length != m_length)
            fault(at, QStringLiteral("thumb %1 long, it was %2").arg(length).arg(m_length));

        // The view shows what the thumb says: the header is scrolled by the
        // bar's value, in pixels.
        if (const QHeaderView *header = headerAlong(m_view, m_bar->orientation())) {
            if (header->offset() != value)
                fault(at, QStringLiteral("the header is scrolled by %1 pixels").arg(header->offset()));
        }

        if (!m_lookedAtColours)
            colours(slider, groove, at);
    }

private:
    void fault(const QString &at, const QString &what) {
        faults << QStringLiteral("%1 %2 scroll bar, %3: %4")
                      .arg(m_where, m_bar->orientation() == Qt::Horizontal ? QStringLiteral("horizontal")
                                                                           : QStringLiteral("vertical"),
                           at, what);
    }

    // The thumb must be what stands out from the window around the bar:
    // against the window's background it shows more contrast than the rest
    // of its track does, by a margin an eye sees at a glance.
    void colours(const QRect &slider, const QRect &groove, const QString &at) {
        const bool horizontal = m_bar->orientation() == Qt::Horizontal;
        // The rest of the track beside the thumb, on the longer side.
        QRect rest = groove;
        if (horizontal) {
            if (slider.left() - groove.left() > groove.right() - slider.right())
                rest.setRight(slider.left() - 1);
            else
                rest.setLeft(slider.right() + 1);
        } else {
            if (slider.top() - groove.top() > groove.bottom() - slider.bottom())
                rest.setBottom(slider.top() - 1);
            else
                rest.setTop(slider.bottom() + 1);
        }
        // Borders and shading at the edges are left out.
        const QRect thumbInside = slider.adjusted(3, 3, -3, -3);
        const QRect restInside = rest.adjusted(3, 3, -3, -3);
        if (thumbInside.isEmpty() || restInside.isEmpty())
            return;
        m_lookedAtColours = true;
        const QImage image = const_cast<QScrollBar *>(m_bar)->grab().toImage();
        const double scale = image.width() / double(qMax(1, m_bar->width()));
        auto scaled = [scale](const QRect &r) {
            return QRect(qRound(r.left() * scale), qRound(r.top() * scale), qMax(1, qRound(r.width() * scale)),
                         qMax(1, qRound(r.height() * scale)));
        };
        const double thumb = meanGray(image, scaled(thumbInside));
        const double track = meanGray(image, scaled(restInside));
        const double background = qGray(m_bar->palette().color(QPalette::Window).rgb());
        const double thumbContrast = qAbs(thumb - background);
        const double trackContrast = qAbs(track - background);
        if (thumbContrast < trackContrast + 30)
            fault(at, QStringLiteral("thumb gray %1 and track gray %2 on a window of gray %3: the thumb does not "
                                     "stand out from the track")
                          .arg(qRound(thumb))
                          .arg(qRound(track))
                          .arg(qRound(background)));
    }

    const QAbstractScrollArea *m_view;
    const QScrollBar *m_bar;
    QString m_where;
    int m_length = -1;
    bool m_lookedAtColours = false;
};

// Checks both bars of a view that can scroll: when shown, after each of the
// first steps of the arrow, and at positions spread to the end. Returns the
// number of bars checked.
int checkView(QAbstractScrollArea *view, const QString &where, QStringList &faults) {
    int checked = 0;
    for (QScrollBar *bar : {view->horizontalScrollBar(), view->verticalScrollBar()}) {
        if (!bar->isVisible() || bar->maximum() <= bar->minimum())
            continue;
        ++checked;
        bar->setValue(bar->minimum());
        settle();
        BarCheck check(view, bar, where);
        check.check(QStringLiteral("as shown"));
        for (int step = 1; step <= 3 && bar->value() < bar->maximum(); ++step) {
            bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            settle();
            check.check(QStringLiteral("after %1 arrow step(s)").arg(step));
        }
        const int from = bar->value();
        const int spread = 6;
        for (int i = 1; i <= spread; ++i) {
            bar->setValue(from + (bar->maximum() - from) * i / spread);
            settle();
            check.check(QStringLiteral("scrolled to %1").arg(bar->value()));
        }
        bar->setValue(bar->minimum());
        settle();
        faults << check.faults;
    }
    return checked;
}

} // namespace

class TstFormsScrollbars : public QObject {
    Q_OBJECT
private slots:
    void everyScrolledFormListed();
    void thumbsShowTheView_data();
    void thumbsShowTheView();
    void cleanupTestCase() { m_run.reset(); }

private:
    ProgramRun &runFor(Program program) {
        if (!m_run || m_run->program() != program) {
            m_run.reset();
            m_run.reset(new ProgramRun(program));
        }
        return *m_run;
    }
    std::unique_ptr<ProgramRun> m_run;
};

void TstFormsScrollbars::everyScrolledFormListed() {
    const QStringList forms = scrolledForms();
    QVERIFY(forms.contains(QStringLiteral("mainwindow.ui")));
    // Every window named is one of the shared table.
    QCOMPARE(windowCases().size(), scrolledWindows().size());
    QStringList listed;
    for (const WindowCase &c : windowCases())
        listed << c.form;
    QStringList missing;
    for (const QString &f : forms) {
        if (!listed.contains(f))
            missing << f;
    }
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("forms with a scrolled area not in the table: ") +
                                           missing.join(QStringLiteral(", "))));
}

void TstFormsScrollbars::thumbsShowTheView_data() {
    QTest::addColumn<int>("index");
    for (Program program : {Program::Manager, Program::Editor}) {
        for (int i = 0; i < windowCases().size(); ++i) {
            if (windowCases().at(i).program == program)
                QTest::newRow(qPrintable(windowCases().at(i).name)) << i;
        }
    }
}

// Every scrolled area of the window, at its own size and then narrowed to a
// third of its width and height (the window keeps its size), so that tables
// wider or longer than their room scroll. A window where nothing scrolls at
// either size would check nothing: its row says so.
void TstFormsScrollbars::thumbsShowTheView() {
    QFETCH(int, index);
    const WindowCase &c = windowCases().at(index);
    ProgramRun &run = runFor(c.program);
    QWidget *w = c.open(windowRun(run));
    QVERIFY(w);
    std::unique_ptr<QWidget> owner(w == run.mainWindow() ? nullptr : w);
    const QSize own = w->size();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // The offscreen screen is smaller than some windows; keep the form's size.
    if (w->size() != own)
        w->resize(own);
    settle();
    saveScreenshot(w, QStringLiteral("Scrollbars_%1").arg(c.name));
    QStringList faults;
    int checked = 0;
    const QList<QAbstractScrollArea *> areas = w->findChildren<QAbstractScrollArea *>();
    for (QAbstractScrollArea *area : areas) {
        // Drop-down lists of combo boxes and completers are windows of
        // their own.
        if (area->window() != w)
            continue;
        showPagesOf(area);
        settle();
        if (!area->isVisible())
            continue;
        const QString name = QStringLiteral("%1 %2").arg(c.name, describe(area));
        checked += checkView(area, name + QStringLiteral(" at its own size"), faults);
        const QSize minimum = area->minimumSize(), maximum = area->maximumSize();
        area->setFixedSize(qMax(60, area->width() / 3), qMax(60, area->height() / 3));
        settle();
        checked += checkView(area, name + QStringLiteral(" narrowed"), faults);
        area->setMinimumSize(minimum);
        area->setMaximumSize(maximum);
        settle();
    }
    w->hide();
    for (const QString &f : qAsConst(faults))
        qWarning().noquote() << f;
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 fault(s), listed above").arg(faults.size())));
    if (c.scrolls)
        QVERIFY2(checked > 0, "nothing in the window scrolls at either size: the row checks nothing");
    else
        QVERIFY2(checked == 0, "something scrolls now: mark the row as one that scrolls");
}

QTEST_MAIN(TstFormsScrollbars)
#include "tst_forms_scrollbars.moc"
