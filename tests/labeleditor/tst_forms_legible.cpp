// Every window of both programs, in English and with the Chinese translation,
// shown at its own size: the text of each label, button, check box, radio
// button, group box title, tab, header section and spin or date-time edit,
// every item of a closed combo box, the text of an editable one and of each
// line edit as the window opens must fit the room the widget has (with its
// own font and the style's margins) and must not run off the widgets around
// it; in a scroll area the scroll bars must be able to bring it whole into
// view. Each page of a tabbed or stacked window is looked at in turn. The
// build runs the test under each font set (tests/labeleditor/CMakeLists.txt),
// since the fonts that stand in for "Arial" differ in width and height.
//
// In Chinese, no window shows a text of the translation file in English, and
// every text the program translates as it opens a window has a finished
// entry in its context (Lang/VKT_zh_CN.ts, Lang/LABEL_zh_CN.ts in the sources),
// which also catches texts that lupdate cannot see.
//
// The shared table `programWindows()` (programwindows.h) is the one list of
// windows; a designer form that is neither in it nor in `leftOutForms()` (with
// the reason) fails the test, so a new form is checked by adding one row. This folder's libraries reach every
// window class of both programs.

#include "fixture_editor.h" // the label editor's run (labeleditor::MainWindow)
#include "programwindows.h"

#include "screenshot.h"
#include "scriptedprompt.h"
#include "app/ui/startup.h"
#include "labeleditor/editorstartup.h"
#include "app/tables.h"
#include "jobs/tplu.h"

#include <QAbstractScrollArea>
#include <QScrollArea>
#include <QScrollBar>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QHash>
#include <QFile>
#include <QSet>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPicture>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QTcpServer>
#include <QTableView>
#include <QTextDocument>
#include <QTextLayout>
#include <QRegularExpression>
#include <QGlyphRun>
#include <QRawFont>
#include <QFontInfo>
#include <QFontDialog>
#include <QMessageBox>
#include <QToolButton>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <utility>
#include <memory>

namespace {

// The messages of a translation file of Lang/ in the sources: for each
// context and source text, its translation when finished.
struct Catalogue {
    QHash<QString, QHash<QString, QString>> finished; // context -> source -> translation
    QSet<QString> contexts;
    // Sources that the file gives another text (what must never show as it is).
    QSet<QString> translatedSources;
};

Catalogue readCatalogue(const QString &path) {
    Catalogue c;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return c;
    QXmlStreamReader xml(&file);
    QString context, source, translation;
    bool unfinished = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("name")) {
                context = xml.readElementText();
                c.contexts.insert(context);
            } else if (xml.name() == QLatin1String("message")) {
                source.clear();
                translation.clear();
                unfinished = false;
            } else if (xml.name() == QLatin1String("source")) {
                source = xml.readElementText();
            } else if (xml.name() == QLatin1String("translation")) {
                const QStringRef type = xml.attributes().value(QLatin1String("type"));
                unfinished = !type.isEmpty();
                translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
            if (!unfinished && !translation.isEmpty()) {
                c.finished[context].insert(source, translation);
                if (translation != source)
                    c.translatedSources.insert(source);
            }
        }
    }
    return c;
}

// The translation file of a program in the sources.
QString catalogueFile(Program program, const QString &language) {
    return qEnvironmentVariable("VKT_SOURCE_DIR") + QStringLiteral("/Lang/") +
           (program == Program::Manager ? QStringLiteral("VKT_") : QStringLiteral("LABEL_")) + language +
           QStringLiteral(".ts");
}

// Installed over the program's translator, it notes every text the program
// asks to translate (and gives none, so the program's translator answers).
class RecordingTranslator : public QTranslator {
public:
    QString translate(const char *context, const char *source, const char *, int) const override {
        if (context && source && *source)
            asked.insert(qMakePair(QString::fromUtf8(context), QString::fromUtf8(source)));
        return QString();
    }
    bool isEmpty() const override { return false; }
    mutable QSet<QPair<QString, QString>> asked;
};

// One program as a user starts it, in one language: a fresh program
// directory with the built pictures, translations and scale library (the
// editor fixture's), the settings that show every optional page, the
// translation and the main window. Only one run lives at a time: the two
// programs share settings objects.
class ProgramRun {
public:
    ProgramRun(Program program, const QString &language);
    ~ProgramRun();

    Program program() const { return m_program; }
    QString language() const { return m_language; }
    QWidget *mainWindow() const;
    MainWindow *manager() const { return m_manager.get(); }
    const Catalogue &catalogue() const { return m_catalogue; }
    // The texts asked for since the last call, each (context, source).
    QSet<QPair<QString, QString>> takeAsked() { return std::exchange(m_recorder.asked, {}); }

private:
    Program m_program;
    QString m_language;
    QTranslator m_translator;
    RecordingTranslator m_recorder;
    Catalogue m_catalogue;
    RecordingLauncher m_launcher;
    std::unique_ptr<EditorFixture> m_fixture;
    std::unique_ptr<MainWindow> m_manager;
};

ProgramRun::ProgramRun(Program program, const QString &language)
    : m_program(program), m_language(language), m_fixture(new EditorFixture) {
    const QString sys = QStringLiteral("SYSTEM.CFG");
    const QString ver = QStringLiteral("vctdata.dat");
    m_fixture->setValue(sys, QStringLiteral("Language/Language"), language);
    if (program == Program::Manager) {
        m_fixture->setValue(sys, QStringLiteral("Function/IsShowExchangeSet"), 1);
        m_fixture->setValue(ver, QStringLiteral("Function/IsShowGSTSet"), 1);
        m_fixture->setValue(ver, QStringLiteral("Function/IsUseAI"), 1);
        m_fixture->setValue(ver, QStringLiteral("Function/IsExtendNewCusBar"), 1);
        g_IsChineseUi = isChineseLanguage(language);
        installTranslator(m_translator, language, qApp);
        qApp->installTranslator(&m_recorder);
        m_manager.reset(new MainWindow);
    } else {
        m_fixture->setValue(sys, QStringLiteral("Function/IsShowVAT"), 1);
        labeleditor::installEditorTranslator(m_translator, language, qApp);
        qApp->installTranslator(&m_recorder);
        m_fixture->build();
    }
    m_catalogue = readCatalogue(catalogueFile(program, language));
}

ProgramRun::~ProgramRun() {
    m_manager.reset();
    g_WorkDir.clear();
    g_IsChineseUi = false;
    QCoreApplication::removeTranslator(&m_recorder);
    QCoreApplication::removeTranslator(&m_translator);
    m_fixture.reset();
}

QWidget *ProgramRun::mainWindow() const {
    if (m_manager)
        return m_manager.get();
    return m_fixture->window();
}

QList<TPLU> somePlus() {
    QList<TPLU> plus;
    const char *const names[] = {"Apples", "Bananas", "Cherries"};
    for (int i = 0; i < 3; ++i) {
        TPLU p;
        p.setPluName(names[i]);
        p.setLFCode(i + 1);
        p.setUnitPrice(199 + i * 100);
        p.setHotKey(i + 1);
        plus << p;
    }
    return plus;
}

// The shared table of windows, each opened in this test's run with a few PLUs.
const QList<ProgramWindow> &formCases() { return programWindows(); }
using FormCase = ProgramWindow;

WindowRun windowRun(const ProgramRun &r) { return WindowRun{r.mainWindow(), r.manager(), somePlus()}; }

// Designer forms that this test does not open, with the reason.
struct LeftOut {
    QString form;
    QString reason;
};
const QList<LeftOut> &leftOutForms() {
    static const QList<LeftOut> forms = {};
    return forms;
}

const QStringList &languages() {
    static const QStringList list = {QStringLiteral("en_US"), QStringLiteral("zh_CN")};
    return list;
}

void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
}

// The checks -------------------------------------------------------------

QString describe(const QWidget *w) {
    return QStringLiteral("%1 %2").arg(QLatin1String(w->metaObject()->className()),
                                       w->objectName().isEmpty() ? QStringLiteral("(unnamed)") : w->objectName());
}

QString sizeText(const QSize &s) {
    return QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
}

// The style's room around a text of height h for contents type ct: what the
// style adds to a very wide text, so that minimum widths the style imposes
// (a push button is at least 80 wide) do not count as margins.
QSize styleMargins(QStyle::ContentsType ct, const QStyleOption &opt, const QWidget *w, int h) {
    const int wide = 4000;
    const QSize s = w->style()->sizeFromContents(ct, &opt, QSize(wide, h), w);
    return QSize(s.width() - wide, qMax(0, s.height() - h));
}

// The scroll bar that moves `contents` in direction o when the user can
// scroll it there: `contents` is the widget of a scroll area (or a child of
// its viewport) whose bar in that direction is not switched off.
const QScrollBar *userScrollBar(const QWidget *contents, Qt::Orientation o) {
    const QWidget *viewport = contents->parentWidget();
    auto *area = viewport ? qobject_cast<const QAbstractScrollArea *>(viewport->parentWidget()) : nullptr;
    if (!area || area->viewport() != viewport)
        return nullptr;
    const Qt::ScrollBarPolicy policy =
        o == Qt::Horizontal ? area->horizontalScrollBarPolicy() : area->verticalScrollBarPolicy();
    if (policy == Qt::ScrollBarAlwaysOff)
        return nullptr;
    return o == Qt::Horizontal ? area->horizontalScrollBar() : area->verticalScrollBar();
}

// `from`..`to` is a span of `contents` (in its own coordinates) that must
// show whole in the viewport, `room` long, where the scroll bar puts
// contents at `origin` - value. True when some value of the bar's range
// shows the span whole; `from` and `to` then move to where it shows.
bool scrollSpanIntoView(const QScrollBar *bar, int origin, int room, int &from, int &to) {
    const int lowest = qMax(bar->minimum(), origin + to - (room - 1));
    const int highest = qMin(bar->maximum(), origin + from);
    if (lowest > highest)
        return false;
    from += origin - lowest;
    to += origin - lowest;
    return true;
}

// True when `r` (in w's coordinates) lies wholly inside w's parents up to the
// window, so that no parent cuts it off. Inside a scroll area the user
// scrolls: `r` must lie inside the scrolled contents, and the scroll bars'
// range must be able to bring it whole into the viewport.
bool insideParents(const QWidget *w, QRect r, const QWidget *window) {
    for (const QWidget *p = w; p != window && p->parentWidget(); p = p->parentWidget()) {
        const QWidget *parent = p->parentWidget();
        const QRect room = parent->rect();
        const QScrollArea *area = qobject_cast<const QScrollArea *>(parent->parentWidget());
        const bool scrolledContents = area && area->widget() == p;
        for (Qt::Orientation o : {Qt::Horizontal, Qt::Vertical}) {
            const bool horizontal = o == Qt::Horizontal;
            int from = horizontal ? r.left() : r.top();
            int to = horizontal ? r.right() : r.bottom();
            const int offset = horizontal ? p->x() : p->y();
            const int roomFrom = horizontal ? room.left() : room.top();
            const int roomTo = horizontal ? room.right() : room.bottom();
            const QScrollBar *bar = userScrollBar(p, o);
            if (bar && scrolledContents) {
                // The contents stand at origin - value for the bar's value.
                if (!scrollSpanIntoView(bar, offset + bar->value(), roomTo - roomFrom + 1, from, to))
                    return false;
            } else if (bar) {
                // A child of another kind of viewport (an item view's cell
                // widget): the view scrolls it in; what lies beyond is cut
                // by the viewport only.
                from = qBound(roomFrom, from + offset, roomTo);
                to = qBound(roomFrom, to + offset, roomTo);
            } else {
                from += offset;
                to += offset;
                if (from < roomFrom || to > roomTo)
                    return false;
            }
            if (horizontal)
                r = QRect(QPoint(from, r.top()), QPoint(to, r.bottom()));
            else
                r = QRect(QPoint(r.left(), from), QPoint(r.right(), to));
        }
    }
    return true;
}

class Checker {
public:
    // `english`: the source texts that the language translates, which a
    // widget must not show as they are (none for English).
    Checker(QWidget *window, QString where, const QSet<QString> *english)
        : m_window(window), m_where(std::move(where)), m_english(english) {}
    QStringList faults;

    void check(QWidget *w) {
        untranslated(w);
        if (auto *l = qobject_cast<QLabel *>(w))
            label(l);
        else if (auto *b = qobject_cast<QPushButton *>(w))
            pushButton(b);
        else if (auto *c = qobject_cast<QCheckBox *>(w))
            checkOrRadio(c, QStyle::CT_CheckBox, QStyle::SE_CheckBoxContents);
        else if (auto *r = qobject_cast<QRadioButton *>(w))
            checkOrRadio(r, QStyle::CT_RadioButton, QStyle::SE_RadioButtonContents);
        else if (auto *t = qobject_cast<QToolButton *>(w))
            toolButton(t);
        else if (auto *g = qobject_cast<QGroupBox *>(w))
            groupBox(g);
        else if (auto *bar = qobject_cast<QTabBar *>(w))
            tabs(bar);
        else if (auto *h = qobject_cast<QHeaderView *>(w))
            header(h);
        else if (auto *s = qobject_cast<QAbstractSpinBox *>(w))
            spinBox(s);
        else if (auto *c = qobject_cast<QComboBox *>(w))
            comboBox(c);
        else if (auto *e = qobject_cast<QLineEdit *>(w))
            lineEdit(e);
    }

    // A text of the window that shows in English although the language has
    // it: set without passing through the translation.
    void untranslated(QWidget *w) {
        if (!m_english || m_english->isEmpty())
            return;
        QStringList texts;
        if (w->isWindow())
            texts << w->windowTitle();
        if (auto *l = qobject_cast<QLabel *>(w))
            texts << l->text();
        else if (auto *b = qobject_cast<QAbstractButton *>(w))
            texts << b->text();
        else if (auto *g = qobject_cast<QGroupBox *>(w))
            texts << g->title();
        else if (auto *bar = qobject_cast<QTabBar *>(w)) {
            for (int i = 0; i < bar->count(); ++i)
                texts << bar->tabText(i);
        } else if (auto *h = qobject_cast<QHeaderView *>(w)) {
            for (int i = 0; h->model() && i < h->count(); ++i)
                texts << h->model()->headerData(i, h->orientation(), Qt::DisplayRole).toString();
        } else if (auto *c = qobject_cast<QComboBox *>(w)) {
            for (int i = 0; i < c->count(); ++i)
                texts << c->itemText(i);
        }
        for (const QString &text : qAsConst(texts)) {
            if (m_english->contains(text))
                fault(w, text, QStringLiteral("shows in English"));
        }
    }

private:
    void fault(const QWidget *w, const QString &text, const QString &what) {
        faults << QStringLiteral("%1: %2 \"%3\": %4").arg(m_where, describe(w), text, what);
    }
    // The text needs `needWidth` (with the style's margins) where the widget
    // gives it `roomWidth`; its box (one line high per line) is placed at
    // `box`, and the ink of its glyphs must stay inside `clip` and inside the
    // parents (all in the widget's coordinates).
    void fits(const QWidget *w, const QString &text, const QFontMetrics &fm, int needWidth, int roomWidth,
              const QRect &box, const QRect &clip) {
        const QRect ink = inkOf(fm, text, box);
        if (needWidth > roomWidth)
            fault(w, text, QStringLiteral("needs %1 wide, has %2").arg(needWidth).arg(roomWidth));
        else if (ink.top() < clip.top() || ink.bottom() > clip.bottom())
            fault(w, text, QStringLiteral("glyphs span rows %1 to %2, the widget shows %3 to %4")
                               .arg(ink.top()).arg(ink.bottom()).arg(clip.top()).arg(clip.bottom()));
        else if (!insideParents(w, ink, m_window))
            fault(w, text, QStringLiteral("runs off its parent"));
    }

    // The part of a text box that ink covers: from the top of the highest
    // glyph on the first line to the bottom of the lowest on the last.
    static QRect inkOf(const QFontMetrics &fm, const QString &text, const QRect &box) {
        QString oneLine = text;
        oneLine.replace(QLatin1Char('\n'), QLatin1Char(' ')).remove(QLatin1Char('&'));
        const QRect tight = fm.tightBoundingRect(oneLine);
        const int top = box.top() + fm.ascent() + tight.top();
        const int bottom = box.top() + box.height() - fm.descent() + tight.bottom();
        return QRect(QPoint(box.left(), top), QPoint(box.right(), bottom));
    }

    void label(QLabel *l) {
        const QString text = l->text();
        if (text.isEmpty() || !l->pixmap(Qt::ReturnByValue).isNull() || l->movie() || !l->picture(Qt::ReturnByValue).isNull())
            return;
        QRect room = l->contentsRect();
        const int m = l->margin();
        room.adjust(m, m, -m, -m);
        const Qt::Alignment align = QStyle::visualAlignment(l->layoutDirection(), l->alignment());
        const QFontMetrics fm(l->font());
        int indent = l->indent();
        if (indent < 0 && l->frameWidth() > 0)
            indent = fm.horizontalAdvance(QLatin1Char('x')) / 2;
        if (indent > 0) {
            if (align & Qt::AlignLeft)
                room.setLeft(room.left() + indent);
            if (align & Qt::AlignRight)
                room.setRight(room.right() - indent);
            if (align & Qt::AlignTop)
                room.setTop(room.top() + indent);
            if (align & Qt::AlignBottom)
                room.setBottom(room.bottom() - indent);
        }
        const bool rich = l->textFormat() == Qt::RichText ||
                          (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
        QSize need;
        if (rich) {
            QTextDocument doc;
            doc.setDefaultFont(l->font());
            doc.setDocumentMargin(0);
            doc.setHtml(text);
            if (l->wordWrap())
                doc.setTextWidth(room.width());
            need = QSize(qCeil(doc.idealWidth()), qCeil(doc.size().height()));
            if (l->wordWrap())
                need.setWidth(qMin(need.width(), room.width()));
        } else {
            int flags = Qt::TextExpandTabs;
            if (l->buddy())
                flags |= Qt::TextShowMnemonic;
            if (l->wordWrap())
                need = fm.boundingRect(0, 0, room.width(), 100000, flags | Qt::TextWordWrap, text).size();
            else
                need = fm.size(flags, text);
        }
        if (rich) {
            // Rich text: the document's extent, without the glyph detail.
            if (need.width() > room.width() || need.height() > l->height())
                fault(l, text, QStringLiteral("needs %1, has %2").arg(sizeText(need), sizeText(room.size())));
            else if (!insideParents(l, QStyle::alignedRect(l->layoutDirection(), align, need, room), m_window))
                fault(l, text, QStringLiteral("runs off its parent"));
            return;
        }
        fits(l, text, fm, need.width(), room.width(), QStyle::alignedRect(l->layoutDirection(), align, need, room),
             l->rect());
    }

    static QSize textWithIcon(const QFontMetrics &fm, const QString &text, const QIcon &icon, const QSize &iconSize) {
        QSize s = fm.size(Qt::TextShowMnemonic, text);
        if (!icon.isNull())
            s = QSize(s.width() + iconSize.width() + 4, qMax(s.height(), iconSize.height()));
        return s;
    }

    static QStyleOptionButton buttonOption(QAbstractButton *b) {
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        opt.icon = b->icon();
        opt.iconSize = b->iconSize();
        if (auto *p = qobject_cast<QPushButton *>(b)) {
            if (p->isFlat())
                opt.features |= QStyleOptionButton::Flat;
            if (p->menu())
                opt.features |= QStyleOptionButton::HasMenu;
            if (p->autoDefault())
                opt.features |= QStyleOptionButton::AutoDefaultButton;
            if (p->isDefault())
                opt.features |= QStyleOptionButton::DefaultButton;
        }
        return opt;
    }

    void pushButton(QPushButton *b) {
        if (b->text().isEmpty())
            return;
        const QStyleOptionButton opt = buttonOption(b);
        const QSize text = textWithIcon(b->fontMetrics(), b->text(), b->icon(), b->iconSize());
        const QSize margins = styleMargins(QStyle::CT_PushButton, opt, b, text.height());
        const QRect contents = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
        // The text is centred; the style wants its margins on both sides.
        fits(b, b->text(), b->fontMetrics(), text.width() + margins.width(), b->width(),
             QStyle::alignedRect(b->layoutDirection(), Qt::AlignCenter, text, contents), contents);
    }

    void checkOrRadio(QAbstractButton *b, QStyle::ContentsType ct, QStyle::SubElement contentsElement) {
        if (b->text().isEmpty())
            return;
        const QStyleOptionButton opt = buttonOption(b);
        const QSize text = textWithIcon(b->fontMetrics(), b->text(), b->icon(), b->iconSize());
        const QSize margins = styleMargins(ct, opt, b, text.height());
        const QRect contents = b->style()->subElementRect(contentsElement, &opt, b);
        // The margins hold the indicator; the text starts where the style's
        // contents rectangle does.
        fits(b, b->text(), b->fontMetrics(), text.width() + margins.width(), b->width(),
             QStyle::alignedRect(b->layoutDirection(), Qt::AlignLeft | Qt::AlignVCenter, text, contents), b->rect());
    }

    void toolButton(QToolButton *t) {
        if (t->text().isEmpty() || t->toolButtonStyle() == Qt::ToolButtonIconOnly ||
            (t->toolButtonStyle() == Qt::ToolButtonFollowStyle &&
             t->style()->styleHint(QStyle::SH_ToolButtonStyle, nullptr, t) == Qt::ToolButtonIconOnly))
            return;
        QStyleOptionToolButton opt;
        opt.initFrom(t);
        opt.text = t->text();
        opt.icon = t->icon();
        opt.iconSize = t->iconSize();
        opt.toolButtonStyle = t->toolButtonStyle();
        opt.subControls = QStyle::SC_ToolButton;
        const QFontMetrics fm = t->fontMetrics();
        QSize text = fm.size(Qt::TextShowMnemonic, t->text());
        const bool withIcon = !t->icon().isNull() && t->toolButtonStyle() != Qt::ToolButtonTextOnly;
        if (withIcon && t->toolButtonStyle() == Qt::ToolButtonTextUnderIcon)
            text = QSize(qMax(text.width(), t->iconSize().width()), text.height() + t->iconSize().height() + 4);
        else if (withIcon)
            text = QSize(text.width() + t->iconSize().width() + 4, qMax(text.height(), t->iconSize().height()));
        const QSize margins = styleMargins(QStyle::CT_ToolButton, opt, t, text.height());
        const QSize need(text.width() + margins.width(), text.height());
        if (need.width() > t->width() || need.height() > t->height())
            fault(t, t->text(), QStringLiteral("needs %1, has %2").arg(sizeText(need), sizeText(t->size())));
        else if (!insideParents(t, QStyle::alignedRect(t->layoutDirection(), Qt::AlignCenter, need, t->rect()), m_window))
            fault(t, t->text(), QStringLiteral("runs off its parent"));
    }

    void groupBox(QGroupBox *g) {
        if (g->title().isEmpty())
            return;
        QStyleOptionGroupBox opt;
        opt.initFrom(g);
        opt.text = g->title();
        opt.lineWidth = 1;
        opt.midLineWidth = 0;
        opt.textAlignment = g->alignment();
        opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        if (g->isCheckable())
            opt.subControls |= QStyle::SC_GroupBoxCheckBox;
        if (g->isFlat())
            opt.features |= QStyleOptionFrame::Flat;
        QRect title = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
        if (g->isCheckable())
            title |= g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxCheckBox, g);
        const QRect room = g->rect();
        if (title.left() < room.left() || title.right() > room.right() || title.top() < room.top())
            fault(g, g->title(), QStringLiteral("title needs %1 from x %2, box is %3 wide")
                                      .arg(sizeText(title.size()))
                                      .arg(title.left())
                                      .arg(room.width()));
        else if (!insideParents(g, title, m_window))
            fault(g, g->title(), QStringLiteral("title runs off its parent"));
    }

    void tabs(QTabBar *bar) {
        for (int i = 0; i < bar->count(); ++i) {
            if (!bar->isTabVisible(i) || bar->tabText(i).isEmpty())
                continue;
            QStyleOptionTab opt;
            opt.initFrom(bar);
            opt.rect = bar->tabRect(i);
            opt.text = bar->tabText(i);
            opt.icon = bar->tabIcon(i);
            opt.iconSize = bar->iconSize();
            opt.shape = bar->shape();
            opt.documentMode = bar->documentMode();
            const QRect textRect = bar->style()->subElementRect(QStyle::SE_TabBarTabText, &opt, bar);
            const bool vertical = opt.shape == QTabBar::RoundedWest || opt.shape == QTabBar::RoundedEast ||
                                  opt.shape == QTabBar::TriangularWest || opt.shape == QTabBar::TriangularEast;
            const QSize text = bar->fontMetrics().size(Qt::TextShowMnemonic, opt.text);
            const int room = vertical ? textRect.height() : textRect.width();
            if (text.width() > room)
                fault(bar, opt.text, QStringLiteral("tab %1 needs %2, has %3").arg(i).arg(text.width()).arg(room));
            // A bar with more tabs than room scrolls them into view; one
            // that cannot scroll must show every tab whole.
            else if (!bar->usesScrollButtons() &&
                     (!bar->rect().contains(opt.rect) || !insideParents(bar, opt.rect, m_window)))
                fault(bar, opt.text, QStringLiteral("tab %1 runs off the tab bar").arg(i));
        }
    }

    void header(QHeaderView *h) {
        if (h->orientation() != Qt::Horizontal || !h->model())
            return;
        for (int logical = 0; logical < h->count(); ++logical) {
            if (h->isSectionHidden(logical))
                continue;
            const QString text = h->model()->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString();
            if (text.isEmpty())
                continue;
            QStyleOptionHeader opt;
            opt.initFrom(h);
            opt.section = logical;
            opt.orientation = Qt::Horizontal;
            opt.text = text;
            opt.textAlignment = h->defaultAlignment();
            QFont font = h->font();
            const QVariant roleFont = h->model()->headerData(logical, Qt::Horizontal, Qt::FontRole);
            if (roleFont.canConvert<QFont>())
                font = qvariant_cast<QFont>(roleFont).resolve(font);
            opt.fontMetrics = QFontMetrics(font);
            const QVariant icon = h->model()->headerData(logical, Qt::Horizontal, Qt::DecorationRole);
            opt.icon = qvariant_cast<QIcon>(icon);
            const int need = h->style()->sizeFromContents(QStyle::CT_HeaderSection, &opt, QSize(), h).width();
            const int room = h->sectionSize(logical);
            if (need > room)
                fault(h, text, QStringLiteral("section %1 needs %2, has %3").arg(logical).arg(need).arg(room));
        }
    }

    // Whether each of `texts` shows whole in the line edit `edit`; a fault
    // is told against `owner` (the spin box or combo box around the edit).
    void editTexts(QLineEdit *edit, const QStringList &texts, QWidget *owner) {
        QStyleOptionFrame opt;
        opt.initFrom(edit);
        opt.rect = edit->rect();
        opt.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, edit) : 0;
        opt.midLineWidth = 0;
        // The line edit keeps 2 pixels on each side of its text and 1 above
        // and below; the cursor takes 1 more.
        QRect room = edit->style()->subElementRect(QStyle::SE_LineEditContents, &opt, edit);
        room = room.marginsRemoved(edit->textMargins()).adjusted(2, 1, -2, -1);
        const QFontMetrics fm(edit->font());
        for (const QString &text : texts) {
            if (text.isEmpty())
                continue;
            const QSize need(fm.horizontalAdvance(text) + 1, fm.height());
            const int before = faults.size();
            fits(edit, text, fm, need.width(), room.width(),
                 QStyle::alignedRect(edit->layoutDirection(), edit->alignment(), need, room), edit->rect());
            if (faults.size() > before) {
                if (owner != edit)
                    faults.last().replace(describe(edit), describe(owner));
                return;
            }
        }
    }

    void spinBox(QAbstractSpinBox *s) {
        auto *edit = s->findChild<QLineEdit *>();
        if (!edit)
            return;
        QStringList texts{s->text()};
        if (auto *dt = qobject_cast<QDateTimeEdit *>(s))
            texts << dt->locale().toString(dt->maximumDateTime(), dt->displayFormat());
        editTexts(edit, texts, s);
    }

    // An editable combo box shows its current text in its line edit. A
    // closed one shows one item at a time, any of which the user may pick:
    // every item must fit the closed box, whatever its list shows.
    void comboBox(QComboBox *c) {
        if (c->isEditable()) {
            if (QLineEdit *edit = c->lineEdit())
                editTexts(edit, {c->currentText()}, c);
            return;
        }
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        opt.editable = false;
        opt.frame = c->hasFrame();
        opt.iconSize = c->iconSize();
        const QFontMetrics fm = c->fontMetrics();
        // The style draws the item in its edit field, one pixel in from
        // each side, after the item's icon.
        const QRect field =
            c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c).adjusted(1, 0, -1, 0);
        for (int i = 0; i < c->count(); ++i) {
            const QString text = c->itemText(i);
            if (text.isEmpty())
                continue;
            QRect room = field;
            if (!c->itemIcon(i).isNull())
                room.setLeft(room.left() + c->iconSize().width() + 4);
            const QSize need(fm.horizontalAdvance(text), fm.height());
            const int before = faults.size();
            fits(c, text, fm, need.width(), room.width(),
                 QStyle::alignedRect(c->layoutDirection(), Qt::AlignLeft | Qt::AlignVCenter, need, room), c->rect());
            if (faults.size() > before) {
                faults.last().append(i == c->currentIndex() ? QStringLiteral(" (the current item)")
                                                            : QStringLiteral(" (item %1)").arg(i));
                return;
            }
        }
    }

    // A line edit shows whole the text the window gives it as it opens: a
    // read-only one only ever shows such texts, and in one the user types
    // in, the program's own text (a font name, a number) must be seen
    // before the user scrolls. Line edits inside spin and combo boxes are
    // looked at with those.
    void lineEdit(QLineEdit *e) {
        if (qobject_cast<QAbstractSpinBox *>(e->parentWidget()) || qobject_cast<QComboBox *>(e->parentWidget()))
            return;
        if (e->echoMode() != QLineEdit::Normal)
            return;
        editTexts(e, {e->text()}, e);
    }

    QWidget *m_window;
    QString m_where;
    const QSet<QString> *m_english;
};

// True when nothing between w and `area` is hidden (pages of stacks other
// than the current one are hidden, and are looked at one by one).
bool shownWithin(const QWidget *w, const QWidget *area) {
    for (const QWidget *p = w; p && p != area; p = p->parentWidget()) {
        if (p->isHidden() || p->isWindow())
            return false;
    }
    return true;
}

QString pageName(QStackedWidget *stack, int index) {
    if (auto *tabs = qobject_cast<QTabWidget *>(stack->parentWidget()))
        return tabs->tabText(index).remove(QLatin1Char('&'));
    const QString name = stack->widget(index)->objectName();
    return name.isEmpty() ? QStringLiteral("%1 %2").arg(stack->objectName()).arg(index) : name;
}

void showPage(QStackedWidget *stack, int index) {
    if (auto *tabs = qobject_cast<QTabWidget *>(stack->parentWidget()))
        tabs->setCurrentIndex(index);
    else
        stack->setCurrentIndex(index);
}

QString fileSafe(QString s) {
    for (QChar &c : s) {
        if (!c.isLetterOrNumber() && c != QLatin1Char('_') && c != QLatin1Char('-'))
            c = QLatin1Char('_');
    }
    return s;
}

// Checks every shown widget of `area`, then each other page of every stack
// met on the way; `shot` names the screenshot of each page.
void checkArea(QWidget *window, QWidget *area, const QString &where, const QString &shot,
               const QSet<QString> *english, QStringList &faults) {
    Checker checker(window, where, english);
    if (area == window)
        checker.check(window);
    QList<QStackedWidget *> stacks;
    const QList<QWidget *> children = area->findChildren<QWidget *>();
    for (QWidget *w : children) {
        if (!shownWithin(w, area))
            continue;
        checker.check(w);
        if (auto *stack = qobject_cast<QStackedWidget *>(w))
            stacks << stack;
    }
    faults << checker.faults;
    for (QStackedWidget *stack : stacks) {
        const int current = stack->currentIndex();
        for (int i = 0; i < stack->count(); ++i) {
            if (i == current)
                continue;
            showPage(stack, i);
            settle();
            const QString name = pageName(stack, i);
            saveScreenshot(window, shot + QLatin1Char('_') + fileSafe(name));
            checkArea(window, stack->widget(i), where + QStringLiteral(" / ") + name,
                      shot + QLatin1Char('_') + fileSafe(name), english, faults);
        }
        showPage(stack, current);
        settle();
    }
}

// Texts of Qt's standard buttons and font dialog, as Qt writes them in English.
QSet<QString> qtOwnTexts() {
    return {QStringLiteral("OK"),      QStringLiteral("&OK"),          QStringLiteral("Cancel"),
            QStringLiteral("&Cancel"), QStringLiteral("&Yes"),         QStringLiteral("&No"),
            QStringLiteral("Yes"),     QStringLiteral("No"),           QStringLiteral("Select Font"),
            QStringLiteral("&Font"),   QStringLiteral("Font st&yle"),  QStringLiteral("&Size"),
            QStringLiteral("Effects"), QStringLiteral("Stri&keout"),   QStringLiteral("&Underline"),
            QStringLiteral("Sample"),  QStringLiteral("Wr&iting System")};
}

QStringList formFilesInSources() {
    const QDir forms(qEnvironmentVariable("VKT_SOURCE_DIR") + QStringLiteral("/src/forms"));
    return forms.entryList({QStringLiteral("*.ui")}, QDir::Files, QDir::Name);
}

} // namespace

class TstFormsLegible : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void everyFormListed();
    void namedSlotsConnect_data();
    void namedSlotsConnect();
    void legible_data();
    void legible();
    void fitsLaptopScreen_data();
    void fitsLaptopScreen();
    void cleanupTestCase();

private:
    ProgramRun &runFor(Program program, const QString &language);
    std::unique_ptr<ProgramRun> m_run;
};

ProgramRun &TstFormsLegible::runFor(Program program, const QString &language) {
    if (!m_run || m_run->program() != program || m_run->language() != language) {
        m_run.reset();
        m_run.reset(new ProgramRun(program, language));
    }
    return *m_run;
}

// The build runs this test once per font set: FONTCONFIG_FILE makes the
// families the forms name ("Arial", "Calibri", ...) resolve as a machine
// with that set's package does, VKT_FONT_SET_FAMILY names what they must
// become. Chinese text falls back to the set-up's CJK font.
void TstFormsLegible::initTestCase() {
    const QString expected = qEnvironmentVariable("VKT_FONT_SET_FAMILY");
    if (expected.isEmpty())
        return;
    for (const char *family : {"Arial", "Calibri", "MS Sans Serif"}) {
        // Qt adds the foundry where two give one family: "Nimbus Sans [urw]".
        const QString got = QFontInfo(QFont(QLatin1String(family), 10)).family().remove(QRegularExpression(" \\[.*\\]$"));
        QVERIFY2(got == expected, qPrintable(QStringLiteral("\"%1\" resolves to \"%2\", not \"%3\" (is its font "
                                                            "package installed? see scripts/setup.sh)")
                                                 .arg(QLatin1String(family), got, expected)));
    }
    QTextLayout layout(QStringLiteral("标签单价"), QFont(QStringLiteral("Arial"), 10));
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    QVERIFY(!runs.isEmpty());
    const QString cjk = qEnvironmentVariable("VKT_FONT_SET_CJK_FAMILY");
    for (const QGlyphRun &run : runs)
        QVERIFY2(run.rawFont().familyName() == cjk,
                 qPrintable(QStringLiteral("Chinese text shows in \"%1\", not \"%2\"").arg(run.rawFont().familyName(), cjk)));
}

void TstFormsLegible::cleanupTestCase() {
    m_run.reset();
}

void TstFormsLegible::everyFormListed() {
    const QStringList files = formFilesInSources();
    QVERIFY(!files.isEmpty());
    QStringList listed;
    for (const FormCase &c : formCases())
        listed << c.form;
    for (const LeftOut &l : leftOutForms()) {
        QVERIFY2(!l.reason.isEmpty(), qPrintable(l.form));
        listed << l.form;
    }
    QStringList missing;
    for (const QString &f : files) {
        if (!listed.contains(f))
            missing << f;
    }
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("forms not in the table: ") + missing.join(", ")));
    for (const QString &f : listed)
        QVERIFY2(f.isEmpty() || files.contains(f), qPrintable(QStringLiteral("no such form: ") + f));
}

namespace {

// The warnings Qt gives while a form connects its on_<object>_<signal> slots:
// a slot whose object or signal was renamed away is never called.
QStringList g_slotWarnings;
QtMessageHandler g_previousHandler = nullptr;

void recordSlotWarnings(QtMsgType type, const QMessageLogContext &context, const QString &text) {
    if (text.startsWith(QLatin1String("QMetaObject::connectSlotsByName")))
        g_slotWarnings << text;
    if (g_previousHandler)
        g_previousHandler(type, context, text);
}

} // namespace

void TstFormsLegible::namedSlotsConnect_data() {
    QTest::addColumn<int>("index");
    for (int i = 0; i < formCases().size(); ++i)
        QTest::addRow("%s", qPrintable(formCases().at(i).name)) << i;
}

// Every window of both programs finds the object and signal of each slot its
// form connects by name.
void TstFormsLegible::namedSlotsConnect() {
    QFETCH(int, index);
    const FormCase &c = formCases().at(index);
    g_slotWarnings.clear();
    g_previousHandler = qInstallMessageHandler(recordSlotWarnings);
    struct Restore {
        ~Restore() { qInstallMessageHandler(g_previousHandler); }
    } restore;
    // A main window is built with its run: a new run builds it under the handler.
    const bool mainWindow = c.form == QLatin1String("mainwindow.ui") || c.form == QLatin1String("labelmainwindow.ui");
    if (mainWindow)
        m_run.reset();
    ProgramRun &run = runFor(c.program, languages().first());
    QWidget *w = c.open(windowRun(run));
    QVERIFY(w);
    std::unique_ptr<QWidget> owner(w == run.mainWindow() ? nullptr : w);
    QVERIFY2(g_slotWarnings.isEmpty(), qPrintable(g_slotWarnings.join(QLatin1Char('\n'))));
}

void TstFormsLegible::legible_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("language");
    // Rows go program by program so that one run serves many windows.
    for (const QString &language : languages()) {
        for (Program program : {Program::Manager, Program::Editor}) {
            for (int i = 0; i < formCases().size(); ++i) {
                const FormCase &c = formCases().at(i);
                if (c.program == program)
                    QTest::addRow("%s %s", qPrintable(language), qPrintable(c.name)) << i << language;
            }
        }
    }
}

void TstFormsLegible::legible() {
    QFETCH(int, index);
    QFETCH(QString, language);
    const FormCase &c = formCases().at(index);
    ProgramRun &run = runFor(c.program, language);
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
    const QString shot = QStringLiteral("Legible_%1_%2").arg(language, c.name);
    QVERIFY(!saveScreenshot(w, shot).isEmpty());
    QStringList faults;
    const Catalogue &catalogue = run.catalogue();
    // Qt's own texts count as English too: its translations come with the
    // program's.
    QSet<QString> english = catalogue.translatedSources;
    if (!english.isEmpty())
        english += qtOwnTexts();
    checkArea(w, w, c.name, shot, &english, faults);
    // Every text the program asked to translate, as it opened the window,
    // has a finished translation in its context (Qt's own texts aside).
    const QSet<QPair<QString, QString>> asked = run.takeAsked();
    if (!catalogue.contexts.isEmpty()) {
        QStringList missing;
        for (const auto &text : asked) {
            const QString &context = text.first;
            const bool qtOwn = !catalogue.contexts.contains(context) && context.size() > 1 &&
                               context.at(0) == QLatin1Char('Q') && context.at(1).isUpper();
            const bool hasLetter = std::any_of(text.second.begin(), text.second.end(),
                                               [](QChar ch) { return ch.isLetter(); });
            if (!qtOwn && hasLetter && !catalogue.finished.value(context).contains(text.second))
                missing << QStringLiteral("%1: no finished translation in context %2: \"%3\"")
                               .arg(c.name, context, text.second);
        }
        missing.sort();
        faults << missing;
    }
    w->hide();
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("\n") + faults.join(QLatin1Char('\n'))));
}


// A laptop screen common in shops, and the frame a desktop puts around a
// window (a title bar of 31 and a border of 1, as on Windows at 100 %).
const QSize kLaptopScreen(1366, 768);
const QMargins kWindowFrame(1, 31, 1, 1);

void TstFormsLegible::fitsLaptopScreen_data() {
    QTest::addColumn<int>("index");
    for (Program program : {Program::Manager, Program::Editor}) {
        for (int i = 0; i < formCases().size(); ++i) {
            const FormCase &c = formCases().at(i);
            if (c.program == program)
                QTest::addRow("%s", qPrintable(c.name)) << i;
        }
    }
}

// Every window, at the size it opens at and with its frame, fits the
// laptop screen: no control starts off the screen. A page that the user
// turns to (every tab, every stacked page, also within another page) can
// make the window grow: each counts.
void TstFormsLegible::fitsLaptopScreen() {
    QFETCH(int, index);
    const FormCase &c = formCases().at(index);
    ProgramRun &run = runFor(c.program, QStringLiteral("en_US"));
    QWidget *w = c.open(windowRun(run));
    QVERIFY(w);
    std::unique_ptr<QWidget> owner(w == run.mainWindow() ? nullptr : w);
    const QSize own = w->size();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    settle();
    QStringList faults;
    // What its layout makes it grow to counts; what the test's small
    // offscreen screen cuts off does not.
    std::function<void(QWidget *, const QString &)> measure = [&](QWidget *area, const QString &where) {
        const QSize opened = own.expandedTo(w->size()).expandedTo(w->minimumSizeHint());
        const QSize framed = opened.grownBy(kWindowFrame);
        if (framed.width() > kLaptopScreen.width() || framed.height() > kLaptopScreen.height())
            faults << QStringLiteral("%1 opens at %2 (%3 with its frame), more than a %4 screen")
                          .arg(where, sizeText(opened), sizeText(framed), sizeText(kLaptopScreen));
        for (QStackedWidget *stack : area->findChildren<QStackedWidget *>()) {
            if (!shownWithin(stack, area))
                continue;
            const int current = stack->currentIndex();
            for (int i = 0; i < stack->count(); ++i) {
                if (i == current)
                    continue;
                showPage(stack, i);
                settle();
                measure(stack->widget(i), where + QStringLiteral(" / ") + pageName(stack, i));
            }
            showPage(stack, current);
            settle();
        }
    };
    measure(w, c.name);
    w->hide();
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("\n") + faults.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TstFormsLegible)
#include "tst_forms_legible.moc"
