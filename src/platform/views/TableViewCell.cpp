/*
 * Implements the table row widget. A content view and a highlight overlay both fill the cell and
 * are resized together. A left press shows the overlay unless the selection style is None. The
 * release always hides it and emits tapped() only when it happens inside the cell. Keyboard
 * activation emits tapped() directly, without the highlight.
 */
#include "platform/views/TableViewCell.h"

#include <QMouseEvent>

#include "platform/views/KeyboardActivation.h"

TableViewCell::TableViewCell(QWidget* parent)
    : QWidget(parent), contentView_(new QWidget(this)), highlightOverlay_(new QWidget(this))
{
    contentView_->setObjectName(QStringLiteral("contentView"));
    // The highlight lies over the content, which usually paints its own background.
    highlightOverlay_->setAttribute(Qt::WA_TransparentForMouseEvents);
    highlightOverlay_->setAutoFillBackground(true);
    highlightOverlay_->hide();
    setHighlightColor(QColor(128, 128, 128, 60));
    KeyboardActivation::install(this, [this] { emit tapped(); });
}

void TableViewCell::setHighlightColor(const QColor& color)
{
    QPalette palette = highlightOverlay_->palette();
    palette.setColor(QPalette::Window, color);
    highlightOverlay_->setPalette(palette);
}

void TableViewCell::setHighlighted(bool highlighted)
{
    if (highlighted_ == highlighted)
        return;
    highlighted_ = highlighted;
    highlightOverlay_->setVisible(highlighted);
    // Raised each time so the overlay stays above children added to the cell after construction.
    highlightOverlay_->raise();
}

void TableViewCell::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    if (selectionStyle_ != SelectionStyle::None)
        setHighlighted(true);
    // Accepting the press makes the cell the mouse grabber, so it receives the release even when
    // that happens outside it.
    event->accept();
}

void TableViewCell::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    setHighlighted(false);
    if (rect().contains(event->position().toPoint()))
        emit tapped();
}

void TableViewCell::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    contentView_->setGeometry(rect());
    highlightOverlay_->setGeometry(rect());
}
