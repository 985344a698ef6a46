/*
 * Draws the label's text itself through QTextDocument layouts. Setters store content, colour,
 * alignment, line count and fitting options; the content setters bump a version and drop the
 * cached layouts and the cached fit. Painting runs paintEvent, drawTextInRect, textRectForBounds
 * and drawText, and both placing and drawing take their documents from laidOut, which keeps a few
 * layouts keyed by width and the current look. With shrinking on, fittingScale searches for a
 * uniform scale; the document is laid out at the width divided by that scale and then painted
 * scaled, so wrapping matches the shrunk text.
 */
#include "ui/Label.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <limits>

#include "ui/ColorPalette.h"
#include "ui/Fonts.h"

namespace {

// Width with no limit; layOut turns it into Qt's -1 text width, so lines break only at explicit
// line breaks.
constexpr double kUnbounded = std::numeric_limits<double>::max();

// Height of the first `lines` lines of a laid-out document (all of it for 0).
double heightOfLines(const QTextDocument& document, int lines)
{
    const double total = document.size().height();
    if (lines <= 0)
        return total;
    // Lines are counted across blocks in order, and a line's rectangle is relative to its block,
    // so the block's top is added. Example: 2 lines, the first block holds one line, the second
    // block starts at 20 and its first line ends at 18, giving min(total, 38).
    int counted = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        const QRectF blockRect = document.documentLayout()->blockBoundingRect(block);
        for (int i = 0; i < layout->lineCount(); ++i) {
            if (++counted == lines)
                return std::min(total, blockRect.top() + layout->lineAt(i).rect().bottom());
        }
    }
    // Fewer lines than asked gives the whole document's height.
    return total;
}

// Copy of the text with each run's font replaced and its other attributes kept; used when
// measuring in a given font.
AttributedString withFont(const AttributedString& text, const QFont& font)
{
    AttributedString result;
    for (const AttributedString::Run& run : text.runs()) {
        TextAttributes attributes = run.attributes;
        attributes.font = font;
        result.append(run.text, attributes);
    }
    return result;
}

}  // namespace

Label::Label(QWidget* parent)
    : QWidget(parent), textColor_(PaletteColor::named(QStringLiteral("headerTextColor")))
{
    QWidget::setFont(AppFonts::helveticaFontWithSize(17));
}

void Label::setText(const QString& text)
{
    // Readings set the same text many times a second: an unchanged text costs no relayout.
    if (plainText_ && content_.string() == text)
        return;
    content_ = AttributedString(text, {});
    plainText_ = true;
    // Each content change bumps the version and clears the caches, then asks for new geometry and
    // a repaint.
    contentChanged();
    updateGeometry();
    update();
}

void Label::setAttributedText(const AttributedString& text)
{
    // No equality check here: every call drops the caches.
    content_ = text;
    plainText_ = false;
    contentChanged();
    updateGeometry();
    update();
}

void Label::setFont(const QFont& font)
{
    QWidget::setFont(font);
    AttributedString refonted;
    for (const AttributedString::Run& run : content_.runs()) {
        TextAttributes attributes = run.attributes;
        // With its own font cleared, each run takes the widget font just set through textDefaults.
        attributes.font.reset();
        refonted.append(run.text, attributes);
    }
    content_ = refonted;
    // The run fonts changed, which no field of the look records, so the version has to move on for
    // the caches to let go of old layouts.
    contentChanged();
    updateGeometry();
    update();
}

void Label::setTextColor(const PaletteColor& color)
{
    if (color == textColor_)
        return;
    textColor_ = color;
    // No contentChanged: the resolved colour is part of the look, so laidOut and fittingScale
    // rebuild on the next paint.
    update();
}

void Label::setTextAlignment(Qt::Alignment alignment)
{
    // Only the horizontal bits are kept; AlignRight | AlignBottom stores AlignRight.
    textAlignment_ = alignment & Qt::AlignHorizontal_Mask;
    update();
}

void Label::setNumberOfLines(int lines)
{
    // Negative counts become 0, meaning no line limit.
    numberOfLines_ = std::max(0, lines);
    updateGeometry();
    update();
}

void Label::setAdjustsFontSizeToFitWidth(bool adjusts)
{
    adjustsFontSizeToFitWidth_ = adjusts;
    update();
}

void Label::setMinimumScaleFactor(double factor)
{
    // The cached fit stores the minimum it was found with, so it is redone without being cleared
    // here.
    minimumScaleFactor_ = factor;
    update();
}

void Label::setTextVerticalAlignment(int alignment)
{
    verticalAlignment_ = alignment;
    update();
}

TextDefaults Label::textDefaults() const
{
    // Defaults for runs that carry no attributes of their own: widget font, resolved palette
    // colour, horizontal alignment.
    return {font(), textColor_.resolved(), textAlignment_};
}

void Label::layOut(QTextDocument& document, const AttributedString& text, double width) const
{
    text.fillDocument(document, textDefaults());
    QTextOption option = document.defaultTextOption();
    // One-line labels never wrap; others break at word boundaries, or inside a word wider than the
    // line.
    option.setWrapMode(numberOfLines_ == 1 ? QTextOption::NoWrap : QTextOption::WrapAtWordBoundaryOrAnywhere);
    document.setDefaultTextOption(option);
    document.setTextWidth(width < kUnbounded ? width : -1);
}

QSizeF Label::measureText(const AttributedString& text, const QFont& font, const QSizeF& constraint) const
{
    QTextDocument document;
    // A default-constructed QFont keeps the runs' own fonts; any other font replaces them all.
    const AttributedString measured = font == QFont() ? text : withFont(text, font);
    // One-line labels are measured unbounded, so the width is that of the whole line.
    layOut(document, measured, numberOfLines_ == 1 ? kUnbounded : constraint.width());
    return {document.idealWidth(), heightOfLines(document, numberOfLines_)};
}

void Label::contentChanged()
{
    ++contentVersion_;
    layouts_.clear();
    fit_.reset();
}

Label::Look Label::currentLook() const
{
    const TextDefaults defaults = textDefaults();
    // The colour is compared as its resolved RGBA, so a scheme change that resolves the token
    // differently gives a new look and new layouts.
    return {contentVersion_, defaults.font, defaults.color.rgba(), defaults.alignment, numberOfLines_};
}

const QTextDocument& Label::laidOut(double width) const
{
    constexpr size_t kKeptLayouts = 4;
    const Look look = currentLook();
    const auto found = std::find_if(layouts_.begin(), layouts_.end(), [&](const CachedLayout& layout) {
        // Widths compare exactly; an unchanged cached scale keeps textRect.width() / scale the
        // same between paints, so repeated paints hit.
        return layout.width == width && layout.look == look;
    });
    if (found != layouts_.end())
        return *found->document;
    // Layouts of an earlier look are of no more use (a scheme or font change).
    layouts_.erase(std::remove_if(layouts_.begin(), layouts_.end(), [&](const CachedLayout& layout) { return !(layout.look == look); }),
                   layouts_.end());
    // Entries are appended and a hit does not move them, so the front is the one added longest
    // ago.
    if (layouts_.size() >= kKeptLayouts)
        layouts_.erase(layouts_.begin());
    // The shared_ptr keeps each document at a fixed address while the vector moves its entries, so
    // the returned reference stays valid until its entry is erased.
    auto document = std::make_shared<QTextDocument>();
    layOut(*document, content_, width);
    layouts_.push_back({look, width, document});
    return *document;
}

double Label::fittingScale(const QRectF& textRect) const
{
    const Look look = currentLook();
    // The fit is reused only when look, rectangle size and minimum all match.
    if (fit_ && fit_->look == look && fit_->size == textRect.size() && fit_->minimumScale == minimumScaleFactor_)
        return fit_->scale;
    // Shrink the whole text uniformly until it fits, as far as the minimum scale allows.
    QTextDocument document;
    // A minimum of 0 still stops the search at 0.05.
    const double floor = std::max(minimumScaleFactor_, 0.05);
    const auto fits = [&](double s) {
        // Laying out at width / s and scaling the sizes by s checks the text as drawn at scale s:
        // a 200-wide rectangle at s = 0.5 lays out at 400.
        layOut(document, content_, textRect.width() / s);
        // Only one-line labels can be too wide, since others wrap to the width; 0.01 absorbs
        // rounding.
        const bool widthFits = numberOfLines_ != 1 || document.idealWidth() * s <= textRect.width() + 0.01;
        return widthFits && heightOfLines(document, 0) * s <= textRect.height() + 0.01;
    };
    double scale = 1;
    if (!fits(1)) {
        double low = floor, high = 1;
        // Bisection: low moves only to scales that fit and high only to scales that do not, so
        // twelve halvings leave an interval of (1 - floor) / 4096 and low is the largest scale
        // found to fit, or the floor.
        for (int i = 0; i < 12; ++i) {
            const double mid = (low + high) / 2;
            (fits(mid) ? low : high) = mid;
        }
        scale = low;
    }
    fit_ = CachedFit{look, textRect.size(), minimumScaleFactor_, scale};
    return scale;
}

QRectF Label::textRectForBounds(const QRectF& bounds, int numberOfLines) const
{
    const QTextDocument& document = laidOut(bounds.width());
    // Never taller than the bounds: text taller than the bounds gets the bounds' height.
    const double height = std::min(bounds.height(), heightOfLines(document, numberOfLines));
    // Centred first, e.g. bounds at y 0 with height 100 and text 40 high give a top of 30.
    QRectF rect(bounds.x(), bounds.y() + (bounds.height() - height) / 2, bounds.width(), height);
    switch (verticalAlignment_) {
    case VerticalAlignmentTop:
        rect.moveTop(bounds.y());
        break;
    case VerticalAlignmentBottom:
        rect.moveTop(bounds.y() + bounds.height() - height);
        break;
    default:  // middle, and any other value: the centred placement
        break;
    }
    return rect;
}

QSize Label::sizeHint() const
{
    // Wraps at the current width once the widget has one, otherwise measures unbounded; the result
    // is at least 1 x 1.
    const QSizeF size = measureText(content_, QFont(), {width() > 0 ? double(width()) : kUnbounded, kUnbounded});
    return size.toSize().expandedTo({1, 1});
}

void Label::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor background = RefreshColorScheme::backgroundColor(this).resolved();
    // No fill when the resolved background is invalid.
    if (background.isValid())
        painter.fillRect(rect(), background);
    drawTextInRect(painter, QRectF(rect()));
}

void Label::drawTextInRect(QPainter& painter, const QRectF& rect)
{
    drawText(painter, textRectForBounds(rect, numberOfLines_));
}

void Label::drawText(QPainter& painter, const QRectF& textRect) const
{
    // Empty content or a rectangle with no width draws nothing and lays nothing out.
    if (content_.isEmpty() || textRect.width() <= 0)
        return;
    const double scale = adjustsFontSizeToFitWidth_ ? fittingScale(textRect) : 1.0;
    // At width / scale, the layout spans textRect once the painter is scaled.
    const QTextDocument& document = laidOut(textRect.width() / scale);
    painter.save();
    // Glyphs may reach past a tight text rectangle (negative line spacing); the label's bounds
    // are the limit.
    painter.setClipRect(rect());
    painter.translate(textRect.topLeft());
    const double drawnHeight = heightOfLines(document, numberOfLines_) * scale;
    // The kept lines are centred in what is left, never above the top: a rectangle 50 high and
    // text drawn 30 high move down 10.
    painter.translate(0, std::max(0.0, (textRect.height() - drawnHeight) / 2));
    painter.scale(scale, scale);
    QAbstractTextDocumentLayout::PaintContext context;
    // The document layout paints with this context's palette, whose Text colour is the label's
    // resolved colour.
    context.palette.setColor(QPalette::Text, textColor_.resolved());
    document.documentLayout()->draw(&painter, context);
    painter.restore();
}
