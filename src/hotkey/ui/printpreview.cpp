/*
 * Shows the editor's model in a second list laid out for paper and prints a picture of that list.
 * The list's widget size, set from the sheet type, is also the size of the picture. The model is
 * shared, not copied, so it must outlive the dialog and unsaved edits show up too.
 */
#include "hotkey/ui/printpreview.h"

#include "hotkey/itemdata.h"
#include "hotkey/ui/printitemdelegate.h"
#include "hotkey/ui/printseam.h"
#include "ui_printpreview.h"

#include <QImage>
#include <QPainter>
#include <QSortFilterProxyModel>

Printpreview::Printpreview(QAbstractItemModel *model, QWidget *parent) : QDialog(parent), ui(new Ui_Printpreview) {
    ui->setupUi(this);
    ui->LandscapeRadioBtn->setChecked(true);
    connect(ui->CloseBtn, &QPushButton::clicked, this, &QDialog::reject);

    PrintSheetLayout layout;
    // A stored type outside the table leaves the list at the size and spacing of the form.
    if (printSheetLayout(storedHotkeySheetType(), &layout)) {
        ui->listView->resize(layout.listSize);
        ui->listView->setSpacing(layout.spacing);
    }
    setFixedSize(830, 730);
    ui->listView->setFrameShape(QFrame::NoFrame);

    m_delegate = new PrintItemDelegate(this);
    ui->listView->setItemDelegate(m_delegate);

    auto *proxy = new QSortFilterProxyModel(ui->listView);
    proxy->setSourceModel(model);
    proxy->setFilterRole(Qt::UserRole);
    proxy->setDynamicSortFilter(true);
    ui->listView->setModel(proxy);
    ui->listView->setViewMode(QListView::IconMode);
    // Has to follow setViewMode, since icon mode switches dragging on.
    ui->listView->setDragEnabled(false);
}

Printpreview::~Printpreview() {
    delete ui;
}

QImage Printpreview::sheetImage() const {
    QImage image(ui->listView->width(), ui->listView->height(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is filled before the list is rendered onto it.
    image.fill(Qt::transparent);
    ui->listView->render(&image, QPoint(0, 0), QRegion(),
                         QWidget::DrawWindowBackground | QWidget::DrawChildren);
    return image;
}

void Printpreview::on_pushButton_clicked() {
    std::unique_ptr<QPrinter> printer = printSeam().choosePrinter(this);
    if (!printer)
        return;
    // Orientation and size are set before the painter begins, so that they hold for the page it
    // opens.
    printer->setPageOrientation(ui->LandscapeRadioBtn->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer->setPageSize(QPageSize(QPageSize::A4));
    const QImage image = sheetImage();
    QPainter painter;
    if (!painter.begin(printer.get()))
        return;
    painter.scale(1.0, 1.0);
    painter.drawImage(QPointF(8.0, 8.0), image);
    painter.end();
}
