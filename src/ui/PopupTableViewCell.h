#pragma once
#include <QPointer>

#include "platform/views/TableViewCell.h"

class Label;

/// The new-feature badge of an option row (the content area's badge view implements it): told
/// when the option it marks has been picked.
class FeatureBadge {
public:
    virtual ~FeatureBadge() = default;
    virtual void featureExplored() = 0;
};

/// The row of the option lists, interface file "PopupTableViewCell": the option's title and, when
/// a data manager puts one in, a new-feature badge with its own label. Data managers fill it.
/// Main thread only.
class PopupTableViewCell : public TableViewCell {
    Q_OBJECT
public:
    static constexpr auto kNibName = "PopupTableViewCell";

    explicit PopupTableViewCell(QWidget* parent = nullptr);

    Label* lblTitle() const { return lblTitle_; }
    /// The badge view (a FeatureBadge), or none.
    QWidget* featureBadge() const { return featureBadge_; }
    void setFeatureBadge(QWidget* badge);
    Label* lblNewFeatureTitle() const { return lblNewFeatureTitle_; }

    /// Tells the badge, when there is one, that its feature has been explored.
    void featureExplored();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    Label* lblTitle_;
    Label* lblNewFeatureTitle_;
    QPointer<QWidget> featureBadge_;
};
