#pragma once
#include <QColor>
#include <QPointer>
#include <QRectF>
#include <QVector>

#include "ui/View.h"

class Label;

/// The five hearing-loss grades as a column of rounded bars, top (no loss) to bottom (severe),
/// each in its grade colour. The bar of the current grade is wider and joins a panel to its
/// right in the same colour; with `shouldShowText` the bars carry their titles and the panel
/// the grade's description. Drawn with QPainter from a geometry value that tests read.
/// Main thread only.
class HearingLossReportView : public View {
    Q_OBJECT
public:
    struct Bar {
        int grade;
        QRectF rect;
        QColor colour;
        bool enabled;
    };
    struct Drawing {
        QVector<Bar> bars;          ///< grades 0..4, top to bottom
        QRectF mainFrame;           ///< the panel of the current grade; empty when no grade is shown
        QColor mainFrameColour;
    };

    explicit HearingLossReportView(QWidget* parent = nullptr);

    /// Grade colours 0x98C85C, 0xECCB1C, 0xEC991C, 0xD76656, 0xCA3947; black for others.
    static QColor colorForLevel(int grade);
    /// Localised grade title and description; empty for other grades.
    static QString titleForLevel(int grade);
    static QString bodyForLevel(int grade);

    int hearingLossLevel() const { return hearingLossLevel_; }
    void setHearingLossLevel(int grade);
    bool shouldShowText() const { return shouldShowText_; }
    void setShouldShowText(bool show);
    void setCornersRadius(double radius);
    void setFontSize(double size);
    void setLevelItemsInset(double inset);

    Drawing drawingForSize(const QSizeF& size) const;
    Drawing drawing() const { return drawingForSize(size()); }

    /// The description label of the current grade (none without text).
    Label* lblMainText() const { return lblMainText_; }
    /// The title labels of the bars, top to bottom (none without text).
    QVector<Label*> levelLabels() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    /// Removes the text labels and makes them again for the current size and grade.
    void redraw();
    /// Stores a property the texts depend on and makes them again when it changed.
    template <class T>
    void setTextProperty(T& property, T value);
    Label* makeLevelLabel(const QString& text);

    QVector<QPointer<Label>> levelLabels_;
    QPointer<Label> lblMainText_;
    bool shouldShowText_ = false;
    double cornersRadius_ = 2;
    int hearingLossLevel_ = 0;
    double fontSize_ = 17;
    double levelItemsInset_ = 12;
};
