/*
 * Builds the row of style thumbnails from the draw service, one checkable cell per style, in the
 * service's order. A click on a cell calls selectItem() with that cell's index. selectItem() makes
 * the style current in the service and then re-checks every cell against the service's current
 * index, so exactly the current cell stays checked. resizeEvent() lays the cells out as equal
 * squares with a fixed gap, centred horizontally in the row.
 */
#include "records/camera/OverlayStyleChooser.h"

#include <QAbstractButton>
#include <QPainter>

#include "records/camera/snmDataDrawService.h"

namespace {
constexpr int kChooserSpacing = 12;
constexpr int kChooserPadding = 8;

/// One style's thumbnail; outlined while its style is current.
class OverlayStyleCell : public QAbstractButton {
public:
    OverlayStyleCell(QImage thumbnail, QString name, QWidget* parent)
        : QAbstractButton(parent), thumbnail_(std::move(thumbnail))
    {
        // A checkable button toggles itself on click, so clicking the current cell would uncheck
        // it. selectItem() runs after the click and checks it again.
        setCheckable(true);
        setAccessibleName(name);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath clip;
        // The thumbnail is clipped to a rounded rect inset 2 px with radius 8, so its corners
        // match the outline.
        clip.addRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 8, 8);
        painter.setClipPath(clip);
        painter.drawImage(rect().adjusted(2, 2, -2, -2), thumbnail_);
        painter.setClipping(false);
        // The current cell gets a red 3 px pen; the others get a faint translucent white 1 px pen.
        painter.setPen(QPen(isChecked() ? QColor(0xe5, 0x3a, 0x40) : QColor(255, 255, 255, 90), isChecked() ? 3 : 1));
        painter.setBrush(Qt::NoBrush);
        // The outline is inset 1.5 px so the pen stays inside the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 8, 8);
    }

private:
    QImage thumbnail_;
};
}  // namespace

OverlayStyleChooser::OverlayStyleChooser(snmDataDrawService& service, QWidget* parent) : QWidget(parent), service_(service)
{
    for (int i = 0; i < service_.drawersCount(); ++i) {
        const snmDataDrawer& style = service_.drawerAtIndex(i);
        auto* cell = new OverlayStyleCell(style.previewImage(), style.stringDescription(), this);
        connect(cell, &QAbstractButton::clicked, this, [this, i] { selectItem(i); });
        cells_.append(cell);
    }
    // Initial checks come from the service, so a style chosen before this row was built shows as
    // current.
    for (int i = 0; i < cells_.size(); ++i)
        cells_[i]->setChecked(i == service_.currentDrawerIndex());
}

void OverlayStyleChooser::selectItem(int index)
{
    // The service ignores an index out of range, and the re-check below then still marks the
    // unchanged current style.
    service_.setCurrentDrawerIndex(index);
    for (int i = 0; i < cells_.size(); ++i)
        cells_[i]->setChecked(i == service_.currentDrawerIndex());
}

void OverlayStyleChooser::resizeEvent(QResizeEvent*)
{
    const int side = std::max(0, height() - 2 * kChooserPadding);
    // For example, a row 80 high with 3 cells: side = 80 − 16 = 64 and total = 3·64 + 2·12 = 216.
    // In a 360-wide row, x starts at 72.
    const int total = int(cells_.size()) * side + int(std::max<qsizetype>(0, cells_.size() - 1)) * kChooserSpacing;
    // When the cells are wider than the row, x goes negative and they overflow both sides equally.
    int x = (width() - total) / 2;
    for (QAbstractButton* cell : cells_) {
        cell->setGeometry(x, kChooserPadding, side, side);
        x += side + kChooserSpacing;
    }
}
