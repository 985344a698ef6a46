#pragma once
#include <QColor>
#include <QString>
#include <QWidget>

/// One row of a TableView. Content goes into contentView(), which fills the cell. While pressed
/// the cell shows its highlight colour (unless its selection style is none); a click that is
/// released inside it selects its row.
/// Main thread only.
class TableViewCell : public QWidget {
    Q_OBJECT
public:
    enum class SelectionStyle { None, Default };

    explicit TableViewCell(QWidget* parent = nullptr);

    QWidget* contentView() const { return contentView_; }
    QString reuseIdentifier() const { return reuseIdentifier_; }
    void setReuseIdentifier(const QString& identifier) { reuseIdentifier_ = identifier; }

    SelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(SelectionStyle style) { selectionStyle_ = style; }
    /// Colour laid over the cell while it is highlighted.
    void setHighlightColor(const QColor& color);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);

signals:
    /// A click was released inside the cell.
    void tapped();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* contentView_;
    QWidget* highlightOverlay_;
    QString reuseIdentifier_;
    SelectionStyle selectionStyle_ = SelectionStyle::Default;
    bool highlighted_ = false;
};
