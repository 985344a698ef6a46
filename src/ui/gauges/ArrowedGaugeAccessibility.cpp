/*
 * Exposes an ArrowedGaugeView to screen readers as a group whose children are its widget children,
 * followed by one static-text element for each painted scale text that is not marked hidden. A
 * text element holds only its index among those texts and looks up the gauge's current texts on
 * every query, so it stays usable while the gauge has at least that many. The gauge's interface
 * registers text elements lazily in child() and unregisters them when it is destroyed. install
 * registers the factory with QAccessible once per process.
 */
#include "ui/gauges/ArrowedGaugeAccessibility.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QTransform>

#include <vector>

#include "ui/gauges/ArrowedGaugeView.h"

namespace {

/// The painted texts a screen reader is told about, in drawing order.
std::vector<const GaugeScaleText*> announcedTexts(const ArrowedGaugeView* gauge)
{
    std::vector<const GaugeScaleText*> texts;
    if (gauge) {
        // Hidden texts are skipped, so indexes count announced texts only: with texts A, hidden B
        // and C, index 1 is C.
        for (const GaugeScaleText& text : gauge->valueLabels())
            if (!text.accessibilityHidden)
                texts.push_back(&text);
    }
    return texts;
}

/// One painted text of the gauge, found again by its place among the announced texts on every
/// question (the gauge rebuilds its texts on every redraw).
class GaugeTextAccessible : public QAccessibleInterface {
public:
    GaugeTextAccessible(ArrowedGaugeView* gauge, int index) : gauge_(gauge), index_(index) {}

    // Becomes invalid once the gauge is gone or has no announced text at this index any more.
    bool isValid() const override { return textNow() != nullptr; }
    // There is no backing QObject; the element lives in the accessibility registry only.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return gauge_ ? gauge_->window()->windowHandle() : nullptr; }
    // Asks the installed factory chain, so the parent is the gauge's group interface.
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(gauge_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    void setText(QAccessible::Text, const QString&) override {}

    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.readOnly = true;
        // Reported invisible both when the gauge is hidden and when it has been destroyed.
        state.invisible = !gauge_ || !gauge_->isVisible();
        return state;
    }

    QString text(QAccessible::Text kind) const override
    {
        const GaugeScaleText* text = textNow();
        if (!text)
            return {};
        switch (kind) {
        case QAccessible::Name:
            // The name falls back to the shown text when no accessible name is set, while Value
            // always gives the shown text.
            return text->accessibleName.isEmpty() ? text->text : text->accessibleName;
        case QAccessible::Value:
            return text->text;
        default:
            return {};
        }
    }

    /// The text's turned 40 x 18 box, on screen.
    QRect rect() const override
    {
        const GaugeScaleText* text = textNow();
        if (!text)
            return {};
        QTransform placed;
        placed.translate(text->centre.x(), text->centre.y());
        placed.rotateRadians(text->rotation);
        // The 40 x 18 box is centred on the origin, turned, then moved to the text's centre. Its
        // bounding rectangle is taken: a quarter turn at (100, 50) gives 91..109 across and 30..70
        // down.
        const QRect box = placed.mapRect(QRectF(-20, -9, 40, 18)).toAlignedRect();
        // Moved from gauge coordinates to global screen coordinates, keeping the size.
        return QRect(gauge_->mapToGlobal(box.topLeft()), box.size());
    }

private:
    const GaugeScaleText* textNow() const
    {
        const std::vector<const GaugeScaleText*> texts = announcedTexts(gauge_);
        // An index past the current count gives null, which every query treats as the text being
        // gone.
        return index_ < int(texts.size()) ? texts[size_t(index_)] : nullptr;
    }

    QPointer<ArrowedGaugeView> gauge_;
    const int index_;
};

/// The gauge as a group: its widget children (none so far), then its painted texts.
class ArrowedGaugeAccessible : public QAccessibleWidget {
public:
    explicit ArrowedGaugeAccessible(ArrowedGaugeView* gauge) : QAccessibleWidget(gauge, QAccessible::Grouping) {}

    ~ArrowedGaugeAccessible() override
    {
        for (const QAccessible::Id id : textIds_)
            QAccessible::deleteAccessibleInterface(id);
    }

    // Counted afresh on every call, so the number follows the gauge's current texts.
    int childCount() const override { return QAccessibleWidget::childCount() + int(announcedTexts(gauge()).size()); }

    QAccessibleInterface* child(int index) const override
    {
        const int widgets = QAccessibleWidget::childCount();
        // Widget children come first and texts after: with no widget children and 3 texts, child 2
        // is the third text.
        if (index < widgets)
            return QAccessibleWidget::child(index);
        const int textIndex = index - widgets;
        if (textIndex >= int(announcedTexts(gauge()).size()))
            return nullptr;
        // Made once per place and kept: a reader may hold on to the interfaces it was given.
        while (int(textIds_.size()) <= textIndex)
            textIds_.push_back(QAccessible::registerAccessibleInterface(new GaugeTextAccessible(gauge(), int(textIds_.size()))));
        return QAccessible::accessibleInterface(textIds_[size_t(textIndex)]);
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // Only registered text elements are matched here; anything else is looked up among the
        // widget children.
        for (size_t k = 0; k < textIds_.size(); ++k)
            if (QAccessible::accessibleInterface(textIds_[k]) == child)
                return QAccessibleWidget::childCount() + int(k);
        return QAccessibleWidget::indexOfChild(child);
    }

private:
    ArrowedGaugeView* gauge() const { return static_cast<ArrowedGaugeView*>(widget()); }

    mutable std::vector<QAccessible::Id> textIds_;
};

QAccessibleInterface* arrowedGaugeFactory(const QString& className, QObject* object)
{
    // Answers only for this gauge class and returns null for any other object, so other factories
    // and Qt's defaults handle them.
    if (className == QLatin1String(ArrowedGaugeView::staticMetaObject.className()))
        if (auto* gauge = qobject_cast<ArrowedGaugeView*>(object))
            return new ArrowedGaugeAccessible(gauge);
    return nullptr;
}

}  // namespace

void ArrowedGaugeAccessibility::install()
{
    // The static's initialiser runs once, so calling install again never adds the factory twice.
    static const bool installed = [] {
        QAccessible::installFactory(arrowedGaugeFactory);
        return true;
    }();
    Q_UNUSED(installed);
}
