#pragma once

#include "labelrecord.h"

#include <QByteArray>
#include <QDomDocument>
#include <QFont>
#include <QImage>
#include <QMainWindow>
#include <QPointF>
#include <QSharedPointer>
#include <QString>

class QAction;
class QActionGroup;
class QComboBox;
class QFontComboBox;
class QCloseEvent;
class QEvent;
class QGraphicsItem;
class QLabel;
class QPushButton;
class QRCodeSetDialog;
class YxCanvasGraphicsItem;
class YxGraphicsScene;

namespace Ui {
class MainWindow; // src/forms/labelmainwindow.ui
}

namespace labeleditor {

class YxNewDialog;
class YxCommunicationConfig;
struct TransferLabel;

// What a label file path names, by its suffix (compared without case).
enum class LabelFileKind { None, Scr, Rml };
LabelFileKind labelFileKind(const QString &path);

// The label editor's one window: the form, the tool panels, the label canvas
// and the dialogs it opens. Each group of members below is defined in the
// file its comment names.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // ---- mainwindow.cpp: construction, teardown, wiring ----
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // The form (tests and the other parts of the window reach widgets by it).
    ::Ui::MainWindow *form() const { return ui; }

    // What the window holds, read-only: the file of the label on show ("" for
    // a label never saved), whether it has unsaved changes, its size, its
    // bitmap as last rendered or loaded, the background item of the loaded
    // picture (none for a label without one), the component the property
    // panel edits and the name each component is listed under.
    QString fileName() const { return m_fileName; }
    bool isModified() const { return m_modified; }
    int labelWidthMm() const { return m_labelWidthMm; }
    int labelHeightMm() const { return m_labelHeightMm; }
    QImage labelImage() const { return m_labelImage; }
    YxCanvasGraphicsItem *canvasItem() const { return m_canvasItem; }
    TPartName currentPart() const { return m_curPartName; }
    QString partName(int part) const { return part >= 0 && part < PartCount ? m_partNames[part] : QString(); }
    // Counts the label as unchanged from here on, as a save does, but writes
    // nothing: for a test that checks what one step in the middle of an edit
    // changes, where a save would end the edit (it leaves the drawing tool).
    void markUnchanged() { m_modified = false; }

    // ---- mainwindow_load.cpp: reading label files into the window ----
    // Each loader returns true when the file's label is now on show (its
    // path the file name, the label unchanged); false leaves the label, its
    // file name, the title and the modified flag as they were.
    // A ".scr" file: nothing for an empty path or a missing file; a warning
    // when it cannot be opened or resolved.
    bool loadScrFile(const QString &path);
    // A ".rml" file: nothing for an empty path or a missing file; a warning
    // when it cannot be opened or read. Ends on the component layer.
    bool loadRmlFile(const QString &path);
    // Either loader by the path's suffix ("scr"/"rml" in any case); another
    // suffix loads nothing.
    bool loadLabelFile(const QString &path);

    // ---- mainwindow_tools.cpp ----
    void applyDrawingFont();
    void setupBarcodePanel();
    // The scene of the label canvas.
    YxGraphicsScene *labelScene() const;

    // ---- mainwindow_actions.cpp ----
    // File commands: New, Open, Save / Save as and the question to save.
    // True when the caller may go on: nothing to save, saved, or declined;
    // false on Cancel and when the chosen save did not write the file.
    bool askSaveCurrentFile();
    void refreshAfterUpload();

    // ---- mainwindow_comm.cpp: label size, width entry, communication entry ----
    void setLabelSize(int widthMm, int heightMm);
    void checkRowCount();
    // 0 read a label back, 1 send the label, 2 make and send the scale font.
    void communicate(int operation);
    // Font progress of a transfer, re-emitted as CreateFontProcess; called
    // on the transfer thread.
    void emitCreateFontProcess(const QString &text, int current, int total);
    // The open label as a scale receives it, rendered now (GUI thread only),
    // for the transfer thread that never touches the scene.
    TransferLabel labelForTransfer();
    // The label bitmap with the component items hidden, into m_labelImage
    // and g_LabelImage (files, frames, .bin).
    void renderLabelImage();

signals:
    void CreateFontProcess(QString fontName, int fontSize, int style);

public slots:
    // Also run by tests with entries no list choice gives (-1, the current one).
    void onLabelKindIndexChanged(int index);
    void onLabelPrintDirectIndexChanged(int index);
    void onClickQRCodeConfigBtn();
    void onActionResizeTriggered();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // mainwindow.cpp
    void connectWindow();

    // mainwindow_load.cpp
    void installLoadedLabel(YxCanvasGraphicsItem *canvas, qint16 widthDots, qint16 heightDots,
                            const QImage &image);
    void finishLoad(const QString &path);
    // Forgets the background item before the scene is emptied: one outside
    // the scene belongs to the window and is deleted, one in the scene goes
    // with the scene's items.
    void dropCanvasItem();

    // ---- mainwindow_tools.cpp: drawing tools and tool panels, property panel ----
    void setupEditorUi();
    void setToolCursor(bool drawing, int toolCode);
    void stopDrawing();
    // The property panel without a component: every field empty, no entry
    // chosen, so that nothing of an earlier component stays on show.
    void clearPropertyPanel();

private slots:
    void onClickDrawBackGround();
    void onClickDrawComponent();
    void onActionDrawBackgroundInfo();
    void onActionFillBackGround();
    void mousePos(QPointF pos);

    // ---- mainwindow_components.cpp: component list and property editors ----
    void onActionComponentConfig();
    void onAddComponentList(TPart *parts, TPartName part);
    void onDelComponentList(TPart *parts, TPartName part);
    void onComponentNameCurrentIndexChanged(int row);
    void onSelectItemChanged(QGraphicsItem *item);
    void onUpdateComponnentPosition(TPartName part, double x, double y);
    void onItemResizing(QGraphicsItem *item);
    void onComponentPosEditingFinished();
    void onComponentReturnPressed();
    void onComponentWidthEditingFinished();
    void onComponentWidthEditReturnPressed();
    void onRowPropCurrentIndexChanged(int index);
    void onfontsListCurrentRowChanged(int row);
    void onDirectCurrentIndexChanged(int index);
    // The on_... slots are connected by name when the form is set up.
    void on_fontStyleList_currentIndexChanged(int index);
    void on_fontStyleList_currentIndexChanged(const QString &text);
    void on_fontStyleList_activated(const QString &text);
    void on_QRCodeConfigBtn_clicked();
    void on_actionName_triggered();
    void onbarcodeSizeCurrentIndexChanged(int index);
    void onBarcodeFormatCurrentIndexChanged(int index);
    void onScaleFontChanged(const QFont &font);
    void onActionUndoTriggered();
    void onActionRedoTriggered();
    void onCursorRecovery();
    void onSwitchOnSelectItem();

    // ---- mainwindow_actions.cpp: label kind, pictures and window actions ----
    void onActionNewTriggered();
    void onActionOpenTriggered();
    void onActionSaveYxLabelFile();
    void onActionLoadPicTriggered();
    void on_actionSaveToBin_triggered();
    void onActionDownloadLabel();
    void onActonUploadLabel();
    void onActionDownloadFnt_triggered();
    void onActionExitTriggered();
    void onActionAbout();
    void onActionComponetPanel(bool on);
    void onActionComponetProperty(bool on);
    void onTabWidgetCurrentChanged(int index);
    void onLineWidthCurrentIndexChanged(int index);
    void onBrushStyleCurrentIndexChanged(int index);
    void onCurrentFontChanged(const QFont &font);
    void onFontSizeCurrentIndexChanged(int index);
    void onActionFontConfig();
    void on_actionFont_triggered();
    void on_actionNew_triggered();
    void on_actionResize_triggered();
    void on_actionDownload_label_triggered();

private:
    // mainwindow_components.cpp
    void applyComponentPosition();
    int componentListRow(int part) const;

    // mainwindow_actions.cpp
    // The background layer of an .rml file: every drawn item hidden, since
    // the file keeps those items as elements of their own.
    QImage renderLabelImageAll();
    // Writes the label to m_fileName (".scr" or ".rml"); 0, or -1 when
    // nothing was written (no writer for the suffix, or a failed write).
    int saveLabelFile();
    // A new label of that kind index and size, with nothing on it and the
    // default QR settings (counted as saved); file name and title untouched.
    void startEmptyLabel(int kindIndex, int widthMm, int heightMm);
    void setupTaxActions();
    // True when the scale can take the label; otherwise tells the user by
    // how much it is too large, before anything is written or sent.
    bool labelFitsScale();
    // Adds the file's picture to the canvas, or tells the user why not.
    void insertPicture(const QString &path, const QPointF &pos);
    // Runs the save command; bool: the command came from "Save as".
    int runSaveCommand(bool saveAs);

    ::Ui::MainWindow *ui = nullptr;
    YxNewDialog *m_resizeDialog = nullptr;

    // The window's state, shared by its files and named as such by the
    // design. Outside code reads it through the accessors above; the tool
    // bar's widgets carry their member names as object names.
    QFontComboBox *m_fontFamilyBox = nullptr;
    QFontComboBox *m_scaleFontBox = nullptr;
    QComboBox *m_fontWeightBox = nullptr;
    QRCodeSetDialog *m_qrCodeDialog = nullptr;
    QAction *m_downloadFontAction = nullptr;
    QComboBox *m_fontSizeBox = nullptr;
    YxNewDialog *m_newLabelDialog = nullptr;
    QLabel *m_positionLabel = nullptr;
    QComboBox *m_brushStyleBox = nullptr;
    QComboBox *m_labelKindBox = nullptr;
    QPushButton *m_labelSizeButton = nullptr;
    QString m_fileName;
    YxCommunicationConfig *m_commDialog = nullptr;
    QComboBox *m_lineWidthBox = nullptr;
    QActionGroup *m_toolGroup = nullptr;
    QImage m_labelImage;
    TPartName m_curPartName = TPartName(0);
    bool m_modified = false;
    YxCanvasGraphicsItem *m_canvasItem = nullptr;
    int m_labelWidthMm = 56;
    int m_labelHeightMm = 40;
    int m_penWidth = 1;
    int m_brushStyle = 1;
    QFont m_drawFont;
    int m_fontPixelSize = 0;
    QString m_scaleFontName;
    QString m_caption;
    // Bitmap bytes of the last loaded label: the packed bytes of the file and
    // the expanded bytes of the shown picture. Owned; a loader replaces them.
    struct LoadBuffers {
        QByteArray packed;
        QByteArray expanded;
    } m_loadBuffers;
    QSharedPointer<QDomDocument> m_domDocument;
    QString m_partNames[PartCount];
};

// The one main window while it exists (set by its constructor).
extern MainWindow *g_MainWindow;

} // namespace labeleditor
