#pragma once
#include <QList>
#include <QMarginsF>
#include <QPointer>

#include <memory>

#include "platform/views/TableView.h"
#include "platform/foundation/WeakDelegate.h"
#include "ui/PopupDataManager.h"
#include "ui/PopupTableViewDelegate.h"
#include "ui/StyledCorners.h"
#include "ui/View.h"

class PopupTableTapAnywhereView;
class ViewController;

/// Distances from the anchor's edges: the top inset lowers a list shown below, the bottom inset
/// raises one shown above, the left inset moves it right (the right inset is not used).
struct PopupInsets {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;
};

/// A short list of options that drops down from (or rises above) an anchor control of a screen,
/// filled by a data manager and reporting the pick to its delegate. A clear catcher behind it
/// closes it on a press anywhere else; showing a list while one is open in the same screen
/// closes the open one instead, so one press of a button opens the list and the next closes it.
///
/// Geometry (points, in the screen view's coordinates; anchor frame X, Y, W, H):
///   rows:  each (V - maxY(anchor) - 16) / (N + 1) below, (minY(anchor) - 16) / (N + 1) above,
///          at most 65, where N is the number of options and V the height of the screen in
///          front's view;
///   below: top at Y + 8 + H + insets.top, height at most V' - (Y + 8 + H) (V' the screen's
///          view height);
///   above: bottom at Y + 8 - insets.bottom, height at most Y + 8;
///   left edge at X + 1 + insets.left, width (W - 2) x the width multiplier; the height is the
///   smaller of all rows together and the limit, rounded to whole pixels on screen.
/// The list opens and closes with a spring (0.4 s, damping 0.8, velocity 0.3) of its height;
/// 0.4 s after closing it and its catcher are removed, also when the closing was interrupted.
///
/// Main thread only.
class PopupTableView : public Styled<View>, public TableViewDataSource, public TableViewDelegate {
    Q_OBJECT
public:
    static constexpr auto kNibName = "PopupTableView";
    static constexpr auto kCellReuseIdentifier = "optionCell";
    static constexpr double kMaximumRowHeight = 65;
    static constexpr double kAnimationDuration = 0.4;

    /// Registers the interface files "PopupTableView" and "PopupTableViewCell" (start-up).
    static void registerInterfaceFiles();

    /// The list shown, or none when the call closed an open list instead (or the interface file
    /// "PopupTableView" did not yield a list).
    static PopupTableView* showInViewController(ViewController* screen, QWidget* anchor,
                                                std::shared_ptr<PopupDataManager> dataManager);
    static PopupTableView* showInViewController(ViewController* screen, QWidget* anchor,
                                                std::shared_ptr<PopupDataManager> dataManager,
                                                const QList<QWidget*>& passThroughViews);
    static PopupTableView* showInViewController(ViewController* screen, QWidget* anchor, bool above,
                                                std::shared_ptr<PopupDataManager> dataManager);
    static PopupTableView* showInViewController(ViewController* screen, QWidget* anchor, double widthMultiplier,
                                                const PopupInsets& insets, bool above,
                                                std::shared_ptr<PopupDataManager> dataManager);
    static PopupTableView* showInViewController(ViewController* screen, QWidget* anchor, double widthMultiplier,
                                                const PopupInsets& insets, bool above,
                                                std::shared_ptr<PopupDataManager> dataManager,
                                                const QList<QWidget*>& passThroughViews);

    /// Closes every list directly in the screen's view; answers whether there was one.
    static bool closeAllPopupTableViewsInViewController(ViewController* screen);

    explicit PopupTableView(QWidget* parent = nullptr);

    /// Closes this list (once; later calls do nothing).
    void removePopupView();

    bool showAboveRelatedView() const { return showAbove_; }
    PopupTableViewDelegate* delegate() const;
    /// Not owned; when the delegate is a QObject it is dropped once destroyed.
    void setDelegate(PopupTableViewDelegate* delegate);
    std::shared_ptr<PopupDataManager> dataManager() const { return dataManager_; }
    TableView* tableView() const { return tableView_; }
    PopupTableTapAnywhereView* tapAnywhereView() const { return tapAnywhereView_; }
    QWidget* relatedView() const { return relatedView_; }
    ViewController* containerViewController() const { return containerViewController_; }
    /// The height the list opens to (points, before rounding).
    double openedHeight() const { return openedHeight_; }
    /// The current value of the animated height.
    double heightConstant() const { return heightConstant_; }
    bool isClosing() const { return closing_; }

    // Table data source and delegate.
    int numberOfSectionsInTableView(TableView* tableView) override;
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRectF anchorFrame() const;
    void setHeightConstant(double height);
    void animateHeight(double target, std::function<void(bool finished)> completion);

    bool showAbove_ = false;
    WeakDelegate<PopupTableViewDelegate> delegate_;
    QWidget* borderOverlay_;
    std::shared_ptr<PopupDataManager> dataManager_;
    TableView* tableView_;
    QPointer<PopupTableTapAnywhereView> tapAnywhereView_;
    QPointer<QWidget> relatedView_;
    QPointer<ViewController> containerViewController_;
    double edgeY_ = 0;  // top edge (below) or bottom edge (above) in the screen's view
    double left_ = 0;
    double width_ = 0;
    double openedHeight_ = 0;
    double heightConstant_ = 0;
    bool closing_ = false;
};
