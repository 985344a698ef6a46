/*
 * Shows an anchored option list inside a screen's view. showInViewController first closes any open
 * list; otherwise it builds a new list from its interface file and makes it the data source and
 * delegate of its own table. It then places a full-screen press catcher behind the list, works out
 * the list's edge, left, width and opened height from the anchor, and springs the height open. A
 * pick goes to the weak delegate and closes the list. removePopupView springs the height to zero,
 * then after a rest hides and deletes the list and its catcher.
 */
#include "ui/PopupTableView.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QPainter>
#include <QPointer>

#include "platform/views/KeyboardActivation.h"
#include "platform/views/ViewControllerLookup.h"
#include "platform/foundation/MainQueue.h"
#include "platform/views/Nib.h"
#include "platform/views/ViewController.h"
#include "platform/views/ViewPropertyAnimator.h"
#include "platform/views/ViewTools.h"
#include "ui/ColorPalette.h"
#include "ui/PopupTableTapAnywhereView.h"
#include "ui/PopupTableViewCell.h"

Q_LOGGING_CATEGORY(lcPopupTable, "sonarium.ui.popuplist")

namespace {

// Vertical distance added to the anchor's top before the list's edge is placed.
constexpr double kAnchorGap = 8;

TimingFunction popupSpring()
{
    return TimingCurve::spring(0.8, 0.3);
}

}  // namespace

void PopupTableView::registerInterfaceFiles()
{
    // Both factories must be registered before the first show, because showInViewController
    // instantiates "PopupTableView" by name.
    Nib::registerNib(QString::fromLatin1(kNibName), [] { return new PopupTableView; });
    Nib::registerNib(QString::fromLatin1(PopupTableViewCell::kNibName), [] { return new PopupTableViewCell; });
}

namespace {

// The list's border, drawn over the rows.
class BorderOverlay : public QWidget {
public:
    explicit BorderOverlay(PopupTableView* list) : QWidget(list), list_(list)
    {
        // Presses pass through the overlay to the rows under it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The border is painted in its own child, raised over the table, so the rows' backgrounds
        // cannot cover it.
        list_->styledCorners().paintBorder(painter, rect(), ColorPalette::accentBackground());
    }

private:
    PopupTableView* list_;
};

}  // namespace

PopupTableView::PopupTableView(QWidget* parent)
    : Styled<View>(parent), tableView_(new TableView(this)), borderOverlay_(new BorderOverlay(this))
{
    setObjectName(QStringLiteral("popupTableView"));
    // The height limit decides how many rows show, and the scrollbar stays hidden even when rows
    // overflow.
    tableView_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// --- Showing -------------------------------------------------------------------------------------

PopupTableView* PopupTableView::showInViewController(ViewController* screen, QWidget* anchor,
                                                     std::shared_ptr<PopupDataManager> dataManager)
{
    return showInViewController(screen, anchor, 1.0, {}, false, std::move(dataManager), {});
}

PopupTableView* PopupTableView::showInViewController(ViewController* screen, QWidget* anchor,
                                                     std::shared_ptr<PopupDataManager> dataManager,
                                                     const QList<QWidget*>& passThroughViews)
{
    return showInViewController(screen, anchor, 1.0, {}, false, std::move(dataManager), passThroughViews);
}

PopupTableView* PopupTableView::showInViewController(ViewController* screen, QWidget* anchor, bool above,
                                                     std::shared_ptr<PopupDataManager> dataManager)
{
    return showInViewController(screen, anchor, 1.0, {}, above, std::move(dataManager), {});
}

PopupTableView* PopupTableView::showInViewController(ViewController* screen, QWidget* anchor, double widthMultiplier,
                                                     const PopupInsets& insets, bool above,
                                                     std::shared_ptr<PopupDataManager> dataManager)
{
    return showInViewController(screen, anchor, widthMultiplier, insets, above, std::move(dataManager), {});
}

PopupTableView* PopupTableView::showInViewController(ViewController* screen, QWidget* anchor, double widthMultiplier,
                                                     const PopupInsets& insets, bool above,
                                                     std::shared_ptr<PopupDataManager> dataManager,
                                                     const QList<QWidget*>& passThroughViews)
{
    // Without a screen, an anchor and a data manager nothing is shown and null is returned.
    if (!screen || !anchor || !dataManager)
        return nullptr;
    // A show while a list is open only closes it. This is how a second press of the anchor button
    // toggles the list shut.
    if (closeAllPopupTableViewsInViewController(screen))
        return nullptr;

    QWidget* nib = Nib::instantiate(QString::fromLatin1(kNibName));
    auto* list = qobject_cast<PopupTableView*>(nib);
    if (!list) {
        qCWarning(lcPopupTable) << "The interface file" << kNibName << "holds no option list";
        // The instantiated widget is not a list, so it is deleted here instead of being left
        // behind without a parent.
        delete nib;
        return nullptr;
    }
    QWidget* host = screen->view();
    list->relatedView_ = anchor;
    list->containerViewController_ = screen;
    list->dataManager_ = dataManager;
    list->showAbove_ = above;
    list->setBorderColor(ColorPalette::lightBorder());
    list->setBorderWidth(1);
    list->setCornerRadius(5);

    // Rows are dequeued under the fixed reuse identifier, built from the data manager's interface
    // file.
    list->tableView_->registerNib(dataManager->cellNibName(), QString::fromLatin1(kCellReuseIdentifier));
    list->tableView_->setDataSource(list);
    list->tableView_->setDelegate(list);

    // The catcher can outlive the list. Through the QPointer its action does nothing once the list
    // has been deleted.
    QPointer<PopupTableView> guard(list);
    auto* catcher = new PopupTableTapAnywhereView(passThroughViews, [guard] {
        if (guard)
            guard->removePopupView();
    });
    // The catcher is added before the list and covers the whole host, so the list, added later,
    // lies above it.
    ViewTools::addSubview(host, catcher);
    catcher->setGeometry(host->rect());
    list->tapAnywhereView_ = catcher;

    // The anchor, in the screen's view, moved a little inwards and down.
    const QRectF frame = list->anchorFrame();
    // The list starts one point inside each side of the anchor, and the width shrinks by two to
    // match.
    const double x = frame.x() + 1;
    const double y = frame.y() + kAnchorGap;
    const double w = frame.width() - 2;
    const double h = frame.height();
    // Reloaded before counting, so the row counts reflect the data manager.
    list->tableView_->reloadData();
    int rows = 0;
    for (int section = 0; section < list->tableView_->numberOfSections(); ++section)
        rows += list->tableView_->numberOfRowsInSection(section);
    // The row height ignores the index path, so the height of row 0 times the row count gives the
    // total, help row included. With no rows the total stays 0.
    const double rowHeight = rows > 0 ? list->heightForRowAtIndexPath(list->tableView_, {0, 0}) : 0;
    const double total = rows * rowHeight;
    ViewTools::addSubview(host, list);

    double limit;
    if (above) {
        // Above the anchor, edgeY_ is the list's bottom edge and the limit is the space above Y.
        // With anchor frame (20, 100, 200, 40), Y is 108, so the limit is 108.
        list->edgeY_ = y - insets.bottom;
        limit = y;
    } else {
        // Below the anchor, edgeY_ is the list's top edge. With the same anchor and a host 800
        // high, the edge is 148 + insets.top and the limit is 800 - 148 = 652.
        list->edgeY_ = y + h + insets.top;
        limit = host->height() - (y + h);
    }
    list->left_ = x + insets.left;
    list->width_ = w * widthMultiplier;
    // With 5 rows of 65, the list opens to min(325, limit).
    list->openedHeight_ = std::min(total, limit);

    // Esc closes the list as a press beside it does; the focus goes back to where it opened.
    KeyboardActivation::closeOnEscape(list, [list, opener = QPointer<QWidget>(QApplication::focusWidget())] {
        list->removePopupView();
        if (opener)
            opener->setFocus(Qt::OtherFocusReason);
    });

    // The list starts at zero height and springs to openedHeight_; nothing needs to run on
    // completion.
    list->setHeightConstant(0);
    list->animateHeight(list->openedHeight_, {});
    return list;
}

bool PopupTableView::closeAllPopupTableViewsInViewController(ViewController* screen)
{
    if (!screen)
        return false;
    // Only direct children of the screen's view are found, which is where showInViewController
    // adds lists.
    const auto lists = screen->view()->findChildren<PopupTableView*>(QString(), Qt::FindDirectChildrenOnly);
    for (PopupTableView* list : lists)
        list->removePopupView();
    // Lists still closing are counted too. A show during the 0.4 s spring and 0.4 s rest therefore
    // returns null without opening a new list.
    return !lists.isEmpty();
}

QRectF PopupTableView::anchorFrame() const
{
    QWidget* anchor = relatedView_;
    QWidget* host = containerViewController_ ? containerViewController_->view() : nullptr;
    // Once the anchor or the screen is gone, the frame is empty.
    if (!anchor || !host)
        return {};
    return ViewTools::convertRect(anchor->rect(), anchor, host);
}

// --- Height --------------------------------------------------------------------------------------

void PopupTableView::setHeightConstant(double height)
{
    heightConstant_ = height;
    const int pixels = static_cast<int>(std::lround(height));
    // Above the anchor the top moves up as the height grows, so the bottom stays at edgeY_. With
    // edgeY_ 108 and height 65.4, the top is round(42.6) = 43 and the height 65.
    const int top = static_cast<int>(std::lround(showAbove_ ? edgeY_ - height : edgeY_));
    setGeometry(static_cast<int>(std::lround(left_)), top, static_cast<int>(std::lround(width_)), pixels);
}

void PopupTableView::animateHeight(double target, std::function<void(bool)> completion)
{
    const double from = heightConstant_;
    QPointer<PopupTableView> guard(this);
    ViewPropertyAnimator::animate(
        kAnimationDuration, 0, popupSpring(),
        [&](ViewPropertyAnimator& animator) {
            animator.addAnimation(
                [guard, from, target](double progress) {
                    if (guard)
                        guard->setHeightConstant(std::max(0.0, from + (target - from) * progress));
                },
                this);
        },
        std::move(completion));
}

void PopupTableView::removePopupView()
{
    // Later calls return at once, so a press and an Esc together close the list only once.
    if (closing_)
        return;
    closing_ = true;
    QPointer<PopupTableView> guard(this);
    // The catcher is read now, while the list is still alive.
    QPointer<PopupTableTapAnywhereView> catcher = tapAnywhereView_;
    // Removed after the closing spring and a short rest, also when the spring was interrupted:
    // a list or catcher left behind would swallow every later press on the screen.
    animateHeight(0, [guard, catcher](bool) {
        MainQueue::after(static_cast<int>(kAnimationDuration * 1000), [guard, catcher] {
            // Each widget is hidden before deleteLater, so it stops catching presses at once
            // rather than when deletion runs.
            for (QWidget* view : {static_cast<QWidget*>(catcher.data()), static_cast<QWidget*>(guard.data())})
                if (view) {
                    view->hide();
                    view->deleteLater();
                }
        });
    });
}

// --- Table ---------------------------------------------------------------------------------------

int PopupTableView::numberOfSectionsInTableView(TableView*)
{
    // The second section exists only for the help row.
    return dataManager_ && dataManager_->hasHelp() ? 2 : 1;
}

int PopupTableView::numberOfRowsInSection(TableView*, int section)
{
    if (!dataManager_)
        return 0;
    // Any section other than 0 is the help section and holds one row.
    return section == 0 ? dataManager_->itemsCount() : 1;
}

TableViewCell* PopupTableView::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    TableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(QString::fromLatin1(kCellReuseIdentifier), indexPath);
    // The accent background is set before setupCell, so the data manager can override it.
    RefreshColorScheme::setBackgroundColor(cell->contentView(), ColorPalette::accentBackground());
    dataManager_->setupCell(cell, indexPath);
    return cell;
}

double PopupTableView::heightForRowAtIndexPath(TableView*, const IndexPath&)
{
    const int options = dataManager_ ? dataManager_->itemsCount() : 0;
    const QRectF anchor = anchorFrame();
    ViewController* front = ViewControllerLookup::currentViewController();
    QWidget* frontView = front ? front->view() : (containerViewController_ ? containerViewController_->view() : nullptr);
    const double screenHeight = frontView ? frontView->height() : 0;
    // Space runs from the anchor to the top of the front screen's view, or to its bottom, less 16.
    // With V = 800, an anchor bottom of 300 and N = 4, each row gets (800 - 300 - 16) / 5 = 96.8
    // before the cap.
    const double space = showAbove_ ? anchor.top() - 16 : screenHeight - anchor.bottom() - 16;
    // The divisor is N + 1 even when the list has no help row. The cap of 65 wins in the example
    // above.
    return std::min(space / (options + 1), kMaximumRowHeight);
}

void PopupTableView::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    // Taps during the closing spring are ignored, so no second pick is reported.
    if (closing_ || !dataManager_)
        return;
    if (indexPath.section == 1) {
        if (PopupTableViewDelegate* receiver = delegate())
            receiver->popupTableViewCallHelp(this);
    } else {
        // An option that cannot be picked returns without closing the list.
        if (!dataManager_->userCanSelectItemAtIndex(indexPath.row))
            return;
        if (PopupTableViewDelegate* receiver = delegate())
            receiver->popupTableView(this, dataManager_->itemAtIndex(indexPath.row));
    }
    // The tapped cell is marked as explored before the list closes.
    if (auto* cell = qobject_cast<PopupTableViewCell*>(tableView->cellForRowAtIndexPath(indexPath)))
        cell->featureExplored();
    removePopupView();
}

// --- Delegate and drawing ------------------------------------------------------------------------

PopupTableViewDelegate* PopupTableView::delegate() const
{
    return delegate_.get();
}

void PopupTableView::setDelegate(PopupTableViewDelegate* delegate)
{
    delegate_.set(delegate);
}

void PopupTableView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The rounded outline is filled with the accent background. The border overlay paints the edge
    // on top.
    painter.setBrush(ColorPalette::accentBackground().resolved());
    painter.drawPath(styledCorners().outline(rect()));
}

void PopupTableView::resizeEvent(QResizeEvent* event)
{
    Styled<View>::resizeEvent(event);
    // The rows fill the list, clipped to its rounded corners; the border lies over them.
    tableView_->setGeometry(rect());
    borderOverlay_->setGeometry(rect());
    // The overlay is raised after each resize, so it stays above the table.
    borderOverlay_->raise();
    // At zero height, at the start of opening and when closed, the table's previous mask is left
    // as it was.
    if (rect().isEmpty())
        return;
    // The rows are clipped to the list's rounded corners.
    tableView_->setMask(QRegion(styledCorners().outline(rect()).toFillPolygon().toPolygon()));
}
