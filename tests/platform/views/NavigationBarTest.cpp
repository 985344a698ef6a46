// The navigation bar's back button: a back title too long for its third of the bar keeps the
// chevron and is shortened with an ellipsis, so it is never cut at both ends.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "platform/views/NavigationBar.h"
#include "platform/views/NavigationItem.h"

namespace {

constexpr auto kLongBackTitle = "Your testing history and more";

/// The back button shows all of its text: its own width is at least what the text needs.
void expectBackTextFitsItsButton(const NavigationBar& bar)
{
    const QToolButton* back = bar.backButton();
    EXPECT_LE(back->sizeHint().width(), back->width()) << back->text().toStdString();
    EXPECT_GE(back->x(), 0);
    EXPECT_LE(back->geometry().right(), bar.width() / 3 + 8);
}

TEST(NavigationBarBackButton, ALongBackTitleKeepsItsChevronAndEndsInAnEllipsis)
{
    NavigationBar bar;
    bar.resize(390, NavigationBar::kBarHeight);
    bar.show();
    NavigationItem item;
    bar.showItem(item, QStringLiteral("Audiogram"), QString::fromLatin1(kLongBackTitle));
    QCoreApplication::processEvents();

    const QString shown = bar.backButton()->text();
    EXPECT_TRUE(bar.backButton()->isVisible());
    EXPECT_TRUE(shown.startsWith(QStringLiteral("\u2039 "))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("\u2039 Your"))) << "shortened at its end only: " << shown.toStdString();
    expectBackTextFitsItsButton(bar);
}

TEST(NavigationBarBackButton, AShortBackTitleStaysWhole)
{
    NavigationBar bar;
    bar.resize(390, NavigationBar::kBarHeight);
    bar.show();
    NavigationItem item;
    bar.showItem(item, QStringLiteral("Audiogram"), QStringLiteral("Back"));
    QCoreApplication::processEvents();
    EXPECT_EQ(bar.backButton()->text(), QStringLiteral("\u2039 Back"));
    expectBackTextFitsItsButton(bar);
}

TEST(NavigationBarBackButton, FitsAgainWhenTheBarIsShownOrResizedLater)
{
    NavigationBar bar;
    bar.resize(390, NavigationBar::kBarHeight);
    NavigationItem item;
    // The item arrives while the bar is hidden (a stack whose root screen hides the bar).
    bar.showItem(item, QStringLiteral("Audiogram"), QString::fromLatin1(kLongBackTitle));
    bar.show();
    QCoreApplication::processEvents();
    expectBackTextFitsItsButton(bar);
    const QString narrow = bar.backButton()->text();
    EXPECT_TRUE(narrow.endsWith(QChar(0x2026))) << narrow.toStdString();

    bar.resize(1200, NavigationBar::kBarHeight);
    QCoreApplication::processEvents();
    EXPECT_EQ(bar.backButton()->text(), QStringLiteral("\u2039 ") + QString::fromLatin1(kLongBackTitle))
        << "a wide bar has room for the whole title";
    expectBackTextFitsItsButton(bar);
}

}  // namespace
