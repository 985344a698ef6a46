#pragma once
// Moving through screens with the keyboard as a user does, and what every Tab stop must show.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QSet>
#include <QTest>

#include "dosimeter/DecibelmetrViewController.h"
#include "meter/snmMainViewController.h"
#include "platform/views/KeyboardActivation.h"
#include "platform/views/TableViewCell.h"
#include "platform/views/TapGestureRecognizer.h"
#include "platform/views/ViewTools.h"
#include "platform/views/Window.h"
#include "shell/snmNavigationTabBarItem.h"
#include "support/ScreenTestSupport.h"
#include "ui/CustomSwitch.h"
#include "ui/RoundRectBorderButton.h"

namespace KeyboardTest {

/// A widget the mouse can click: one of the kit's controls, or a view that takes taps and shows
/// the pointing hand.
inline bool isClickableControl(QWidget* widget)
{
    if (qobject_cast<QAbstractButton*>(widget) || qobject_cast<TableViewCell*>(widget) || qobject_cast<CustomSwitch*>(widget)
        || qobject_cast<RoundRectBorderButton*>(widget) || qobject_cast<snmNavigationTabBarItem*>(widget))
        return true;
    return widget->findChild<TapGestureRecognizer*>(QString(), Qt::FindDirectChildrenOnly)
           && widget->cursor().shape() == Qt::PointingHandCursor;
}

/// Whether the user sees `control` in `front` and can click it (lists count whole: they scroll).
inline bool isUsableOnScreen(QWidget* control, QWidget* front, const Window& window)
{
    if (!control->isVisible() || !control->isEnabled() || control->testAttribute(Qt::WA_TransparentForMouseEvents)
        || control->size().isEmpty())
        return false;
    bool inList = false;
    for (QWidget* w = control; w && w != front; w = w->parentWidget()) {
        if (ViewTools::alpha(w) < 0.01)
            return false;
        inList = inList || qobject_cast<QScrollArea*>(w);
    }
    return inList || window.rect().intersects(QRect(control->mapTo(&window, QPoint(0, 0)), control->size()));
}

inline QString describeControl(const QWidget* control)
{
    return QStringLiteral("%1 '%2' at %3,%4")
        .arg(QString::fromLatin1(control->metaObject()->className()), control->objectName())
        .arg(control->mapTo(control->window(), QPoint(0, 0)).x())
        .arg(control->mapTo(control->window(), QPoint(0, 0)).y());
}

inline void pressOnFocus(QWidget* window, Qt::Key key)
{
    QWidget* target = QApplication::focusWidget();
    QTest::keyClick(target ? target : window, key);
}

/// Every Tab stop is a control the user sees on the screen in front (not hidden, not under
/// another view, not outside the window) and shows where the focus is: its ring (a text field
/// shows its cursor instead).
inline void expectStopInSightWithRing(const Window& window, QWidget* focused, const char* screenName)
{
    QWidget* front = window.frontArea();
    EXPECT_TRUE(front && front->isAncestorOf(focused)) << screenName << ": " << qPrintable(describeControl(focused))
                                                       << " is not on the screen in front";
    // What lies over the middle of the part the user can see: for a row of a list, the part
    // inside the list's viewport (Tab has scrolled it there), else what is not clipped away.
    QScrollArea* list = nullptr;
    for (QWidget* w = focused->parentWidget(); w && w != front && !list; w = w->parentWidget())
        list = qobject_cast<QScrollArea*>(w);
    QRect seen = focused->visibleRegion().boundingRect();
    if (list) {
        const QPoint inView = focused->mapTo(list->viewport(), QPoint(0, 0));
        seen = QRect(inView, focused->size()).intersected(list->viewport()->rect()).translated(-inView);
    }
    if (front) {
        QWidget* hit = seen.isEmpty() ? nullptr : front->childAt(focused->mapTo(front, seen.center()));
        EXPECT_TRUE(!seen.isEmpty() && (!hit || hit == focused || focused->isAncestorOf(hit) || hit->isAncestorOf(focused)))
            << screenName << ": " << qPrintable(describeControl(focused)) << " is out of sight"
            << (hit ? qPrintable(QStringLiteral(", under ") + describeControl(hit)) : "");
    }
    if (!qobject_cast<QLineEdit*>(focused))
        EXPECT_TRUE(KeyboardActivation::isFocusRingShown(focused))
            << screenName << ": " << qPrintable(describeControl(focused)) << " shows no focus ring";
}

/// Tabs once round the screen in front, checking that every stop is in sight and shows its
/// ring, and then that every clickable control inside `area` was reached.
inline void expectEveryControlReachedByTab(Window& window, QWidget* area, const char* screenName)
{
    ASSERT_TRUE(ScreenTestSupport::waitForTransitions(window));
    QWidget* front = window.frontArea();
    ASSERT_NE(front, nullptr);
    QList<QWidget*> controls;
    for (QWidget* widget : area->findChildren<QWidget*>())
        if (front->isAncestorOf(widget) && isClickableControl(widget) && isUsableOnScreen(widget, front, window))
            controls.append(widget);
    ASSERT_FALSE(controls.isEmpty()) << screenName << " shows controls";

    QSet<QWidget*> reached;
    QWidget* first = nullptr;
    for (int step = 0; step < 500; ++step) {
        pressOnFocus(&window, Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        if (!focused)
            continue;
        if (focused == first)
            break;  // once round
        first = first ? first : focused;
        reached.insert(focused);
        expectStopInSightWithRing(window, focused, screenName);
    }
    for (QWidget* control : controls)
        EXPECT_TRUE(reached.contains(control)) << screenName << ": Tab never reaches " << qPrintable(describeControl(control));
}

/// The dosimeter shown over the meter `screen`, once its container shows; none when it does not.
inline DecibelmetrViewController* shownDosimeter(snmMainViewController* screen)
{
    if (!TestSupport::waitUntil([&] { return screen->dosimeterContainer()->isVisible(); }))
        return nullptr;
    for (ViewController* child : screen->childViewControllers())
        if (auto* dosimeter = qobject_cast<DecibelmetrViewController*>(child))
            return dosimeter;
    return nullptr;
}

/// Moves the focus to `control` with Tab alone; answers whether it got there.
inline bool tabTo(Window& window, const QWidget* control)
{
    for (int step = 0; step < 500 && QApplication::focusWidget() != control; ++step)
        pressOnFocus(&window, Qt::Key_Tab);
    return QApplication::focusWidget() == control;
}

}  // namespace KeyboardTest
