#pragma once
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

#include "ui/AttributedString.h"
#include "ui/PaletteColor.h"
#include "ui/RefreshColorScheme.h"

class QTextDocument;

/// The project's label: a plain or attributed text drawn by the label itself, so that it places
/// its own text rectangle. Every label of the application derives from it (Qt's own dialogs keep
/// their QLabel look).
///
/// Drawing runs paintEvent -> drawTextInRect(bounds) -> textRectForBounds() -> the text. Subclasses
/// narrow the rectangle (insets, margins) by overriding drawTextInRect() and calling on. The text
/// rectangle is as high as the text and is placed by the vertical alignment: top, middle (the
/// default, the centred look) or bottom; any other stored value keeps the centred placement.
/// Its text, colours and font sizes are in points; the colour is a palette token, so a scheme
/// change only repaints it.
/// Main thread only.
class Label : public QWidget, public SchemeColoredView {
    Q_OBJECT
public:
    enum VerticalAlignment { VerticalAlignmentTop = 0, VerticalAlignmentMiddle = 1, VerticalAlignmentBottom = 2 };

    explicit Label(QWidget* parent = nullptr);

    QString text() const { return content_.string(); }
    /// Plain text in the label's font, colour and alignment (drops any attributed text).
    virtual void setText(const QString& text);
    const AttributedString& attributedText() const { return content_; }
    virtual void setAttributedText(const AttributedString& text);

    /// The font; setting it also applies to every run of an attributed text.
    void setFont(const QFont& font);

    PaletteColor textColor() const { return textColor_; }
    void setTextColor(const PaletteColor& color);
    Qt::Alignment textAlignment() const { return textAlignment_; }
    void setTextAlignment(Qt::Alignment alignment);
    /// 0 means as many lines as needed; 1 keeps the text on one line.
    int numberOfLines() const { return numberOfLines_; }
    void setNumberOfLines(int lines);
    /// Shrinks the drawn text to fit the rectangle, down to minimumScaleFactor (0: no limit).
    bool adjustsFontSizeToFitWidth() const { return adjustsFontSizeToFitWidth_; }
    void setAdjustsFontSizeToFitWidth(bool adjusts);
    double minimumScaleFactor() const { return minimumScaleFactor_; }
    void setMinimumScaleFactor(double factor);

    int textVerticalAlignment() const { return verticalAlignment_; }
    void setTextVerticalAlignment(int alignment);

    /// Where the text goes inside `bounds`: full width, the text's height, placed vertically by
    /// the alignment.
    virtual QRectF textRectForBounds(const QRectF& bounds, int numberOfLines) const;

    /// Size of the text laid out with `font` for every run (the label's own when null) inside
    /// `constraint`: one-line labels never wrap, others wrap at the constraint's width.
    QSizeF measureText(const AttributedString& text, const QFont& font, const QSizeF& constraint) const;

    QSize sizeHint() const override;
    void refreshColorScheme() override { update(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    /// Draws the text in `rect` (after the vertical alignment step); subclasses adjust `rect`.
    virtual void drawTextInRect(QPainter& painter, const QRectF& rect);
    /// Draws the laid-out text at the top of `textRect`, shrunk when asked to fit.
    void drawText(QPainter& painter, const QRectF& textRect) const;
    TextDefaults textDefaults() const;
    void layOut(QTextDocument& document, const AttributedString& text, double width) const;

private:
    /// The content laid out at `width` in the label's current look. Paints repeat far more
    /// often than texts change, so a few recent layouts are kept until the text, font, colour,
    /// alignment or line count changes.
    const QTextDocument& laidOut(double width) const;
    /// The scale that makes the content fit `textRect` (adjustsFontSizeToFitWidth), kept as the
    /// layouts are.
    double fittingScale(const QRectF& textRect) const;
    struct Look {
        quint64 contentVersion = 0;
        QFont font;
        QRgb color = 0;
        Qt::Alignment alignment;
        int lines = 1;
        bool operator==(const Look& other) const
        {
            return contentVersion == other.contentVersion && color == other.color && alignment == other.alignment
                   && lines == other.lines && font == other.font;
        }
    };
    Look currentLook() const;
    void contentChanged();

    struct CachedLayout {
        Look look;
        double width = 0;
        std::shared_ptr<QTextDocument> document;
    };
    mutable std::vector<CachedLayout> layouts_;  // most recent last
    struct CachedFit {
        Look look;
        QSizeF size;
        double minimumScale = 0;
        double scale = 1;
    };
    mutable std::optional<CachedFit> fit_;
    quint64 contentVersion_ = 0;

    AttributedString content_;
    bool plainText_ = true;  // content_ was set by setText() (runs without attributes)
    PaletteColor textColor_;
    Qt::Alignment textAlignment_ = Qt::AlignLeft;
    int numberOfLines_ = 1;
    bool adjustsFontSizeToFitWidth_ = false;
    double minimumScaleFactor_ = 0;
    int verticalAlignment_ = VerticalAlignmentMiddle;
};
