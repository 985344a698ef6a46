/*
 * Draws a brief check or cross over the current screen's view and removes it after a delay.
 * showOverCurrentScreen asks for the current view controller, creates an overlay child of its
 * view, then shows and raises it. It also arms a single-shot timer that closes the overlay.
 * Because the overlay deletes itself on close, the timer is its only cleanup. The overlay lets
 * mouse input pass through, so the screen underneath keeps working while it shows.
 */
#include "hearing/HealthExportMarks.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "platform/views/ViewControllerLookup.h"
#include "platform/views/ViewController.h"

namespace {

constexpr int kHealthMarkSide = 96;
constexpr int kHealthMarkShownMs = 1500;

class HealthExportMarkView final : public QWidget {
public:
    HealthExportMarkView(QWidget* parent, bool success) : QWidget(parent), success_(success)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // Lets the timed close() also free the widget.
        setAttribute(Qt::WA_DeleteOnClose);
        // The overlay takes the parent's rect once, at creation.
        setGeometry(parent->rect());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // A 96-pixel square centred in the widget: on an 800x600 view its top-left corner is at
        // (352, 252).
        const QRectF box(QPointF(width() / 2.0 - kHealthMarkSide / 2.0, height() / 2.0 - kHealthMarkSide / 2.0),
                         QSizeF(kHealthMarkSide, kHealthMarkSide));
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 200));
        painter.drawRoundedRect(box, 12, 12);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QPointF c = box.center();
        QPainterPath mark;
        if (success_) {
            // Check: a short stroke down to the right, then a long stroke up to the right, as
            // offsets from the square's centre.
            mark.moveTo(c + QPointF(-22, 2));
            mark.lineTo(c + QPointF(-7, 17));
            mark.lineTo(c + QPointF(22, -14));
        } else {
            mark.moveTo(c + QPointF(-18, -18));
            mark.lineTo(c + QPointF(18, 18));
            mark.moveTo(c + QPointF(18, -18));
            mark.lineTo(c + QPointF(-18, 18));
        }
        painter.drawPath(mark);
    }

private:
    bool success_;
};

}  // namespace

void HealthExportMarks::showOverCurrentScreen(bool success)
{
    ViewController* screen = ViewControllerLookup::currentViewController();
    QWidget* view = screen ? screen->view() : nullptr;
    if (!view)
        return;
    auto* mark = new HealthExportMarkView(view, success);
    mark->show();
    mark->raise();
    // The mark is the timer's context, so the call is dropped once the mark is gone; the QPointer
    // checks again before close().
    QTimer::singleShot(kHealthMarkShownMs, mark, [mark = QPointer<QWidget>(mark)] {
        if (mark)
            mark->close();
    });
}
