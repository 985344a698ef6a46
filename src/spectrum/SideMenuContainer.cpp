/*
 * Hosts a full-size front screen and a menu panel that slides in from the right edge over a
 * dimming layer. Root resizes and presses on the dimming layer arrive through eventFilter.
 * setMenuShown is the one place that opens or closes the panel: it animates the panel frame and
 * the dimming alpha and brackets the menu's appearance calls. pushFrontViewController swaps the
 * embedded front screen and then closes the menu.
 */
#include "spectrum/SideMenuContainer.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

#include <algorithm>

#include "platform/views/KeyboardActivation.h"
#include "platform/views/TimingCurve.h"
#include "platform/views/ViewPropertyAnimator.h"
#include "platform/views/ViewTools.h"

namespace {
constexpr double kMenuShare = 0.4;
constexpr int kMenuMinimumWidth = 200;
constexpr int kMenuMaximumWidth = 320;
// The dimming widget's own alpha when dimmed; the darkening itself comes from its half-transparent
// stylesheet background.
constexpr double kDimmedAlpha = 1.0;
}  // namespace

SideMenuContainer::SideMenuContainer(ViewController* front, ViewController* rightMenu, QObject* parent)
    : ViewController(parent), front_(front), menu_(rightMenu)
{
    for (ViewController* child : {front, rightMenu}) {
        if (child && !child->parent())
            child->setParent(this);
    }
}

SideMenuContainer* SideMenuContainer::containing(const ViewController* screen)
{
    for (ViewController* c = screen ? screen->parentViewController() : nullptr; c; c = c->parentViewController()) {
        if (auto* container = qobject_cast<SideMenuContainer*>(c))
            return container;
    }
    return nullptr;
}

void SideMenuContainer::loadView()
{
    auto* root = new QWidget();
    // Root resizes drive layoutChildren, and the dimming filter turns presses into closing the
    // menu.
    root->installEventFilter(this);
    // Creation order sets the stacking: front host at the bottom, dimming above it, panel on top.
    // setMenuShown raises the layers again when opening.
    frontHost_ = new QWidget(root);
    dimming_ = new QWidget(root);
    dimming_->setObjectName(QStringLiteral("sideMenuDimming"));
    dimming_->setAttribute(Qt::WA_StyledBackground, true);
    dimming_->setStyleSheet(QStringLiteral("#sideMenuDimming { background: rgba(0, 0, 0, 128); }"));
    dimming_->installEventFilter(this);
    dimming_->hide();
    panel_ = new QWidget(root);
    panel_->hide();
    KeyboardActivation::closeOnEscape(panel_, [this] { setFrontViewPositionNormal(true); });  // as a press on the dimming does
    setView(root);
}

void SideMenuContainer::viewDidLoad()
{
    ViewController::viewDidLoad();
    if (front_)
        embed(front_, frontHost_);
    if (menu_)
        embed(menu_, panel_);
    layoutChildren();
}

void SideMenuContainer::embed(ViewController* child, QWidget* host)
{
    addChildViewController(child);
    QWidget* childView = child->view();
    childView->setParent(host);
    childView->setGeometry(host->rect());
    childView->show();
    child->didMoveToParentViewController(this);
}

QRect SideMenuContainer::menuFrame(bool open)
{
    const QSize size = view()->size();
    // Worked widths: a 400-wide container gives 160, clamped up to 200; 600 gives 240, open at x =
    // 360; 1000 gives 400, clamped down to 320. When closed, the panel sits just beyond the right
    // edge.
    const int width = std::clamp(int(size.width() * kMenuShare), kMenuMinimumWidth, kMenuMaximumWidth);
    return {open ? size.width() - width : size.width(), 0, width, size.height()};
}

void SideMenuContainer::layoutChildren()
{
    QWidget* root = view();
    frontHost_->setGeometry(root->rect());
    dimming_->setGeometry(root->rect());
    panel_->setGeometry(menuFrame(menuShown_));
    for (QWidget* host : {frontHost_, panel_}) {
        for (QWidget* child : host->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            child->setGeometry(host->rect());
    }
}

void SideMenuContainer::rightRevealToggleAnimated(bool animated)
{
    setMenuShown(!menuShown_, animated);
}

void SideMenuContainer::setFrontViewPositionNormal(bool animated)
{
    setMenuShown(false, animated);
}

void SideMenuContainer::pushFrontViewController(ViewController* front, bool animated)
{
    // A null or unchanged front skips the swap, but the menu still closes.
    if (front && front != front_) {
        ViewController* old = front_;
        if (old) {
            old->willMoveToParentViewController(nullptr);
            old->view()->hide();
            // The old view is unparented as well as hidden, so a later layoutChildren no longer
            // stretches it along with frontHost_'s children.
            old->view()->setParent(nullptr);
            old->removeFromParentViewController();
        }
        front_ = front;
        if (isViewLoaded()) {
            embed(front, frontHost_);
            layoutChildren();
        }
    }
    setMenuShown(false, animated);
}

void SideMenuContainer::setMenuShown(bool shown, bool animated)
{
    // Without a loaded view or a menu nothing can be shown, so the state is forced to closed.
    if (!isViewLoaded() || !menu_) {
        menuShown_ = false;
        return;
    }
    if (shown == menuShown_)
        return;
    menuShown_ = shown;
    if (shown) {
        menu_->beginAppearanceTransition(true, animated);
        dimming_->show();
        dimming_->raise();
        panel_->show();
        panel_->raise();
        // When animated, opening starts the panel just off the right edge with the dimming clear,
        // so the animation slides the panel in and fades the dimming up.
        panel_->setGeometry(menuFrame(false));
        ViewTools::setAlpha(dimming_, animated ? 0.0 : kDimmedAlpha);
    }
    const QRect target = menuFrame(shown);
    QPointer<SideMenuContainer> self(this);
    // finish runs after the animation, or at once when not animated. On closing only, it hides the
    // layers and begins the menu's disappearance. In every case it then ends the appearance
    // transition. It does nothing if the container was deleted in the meantime.
    auto finish = [self, shown](bool) {
        if (!self)
            return;
        if (!shown) {
            self->dimming_->hide();
            self->panel_->hide();
            self->menu_->beginAppearanceTransition(false, false);
        }
        self->menu_->endAppearanceTransition();
    };
    if (!animated) {
        panel_->setGeometry(target);
        ViewTools::setAlpha(dimming_, shown ? kDimmedAlpha : 0.0);
        finish(true);
        return;
    }
    QWidget* panel = panel_;
    QWidget* dimming = dimming_;
    ViewPropertyAnimator::animate(kSlideSeconds, 0, TimingCurve::easeOut(),
                                  [panel, dimming, target, shown](ViewPropertyAnimator& animator) {
                                      animator.addFrameAnimation(panel, target);
                                      animator.addAlphaAnimation(dimming, shown ? kDimmedAlpha : 0.0);
                                  },
                                  finish);
}

QList<ViewController*> SideMenuContainer::childrenForAppearanceForwarding() const
{
    QList<ViewController*> children;
    if (front_)
        children << front_;
    return children;
}

bool SideMenuContainer::eventFilter(QObject* watched, QEvent* event)
{
    if (isViewLoaded() && watched == view() && event->type() == QEvent::Resize)
        layoutChildren();
    // A press on the dimming closes the menu with animation and is consumed, so it never reaches
    // the front screen.
    if (watched == dimming_ && event->type() == QEvent::MouseButtonPress) {
        setFrontViewPositionNormal(true);
        return true;
    }
    return ViewController::eventFilter(watched, event);
}
