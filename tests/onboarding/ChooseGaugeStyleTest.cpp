/*
 * Checks the gauge-style chooser screen on its own, first by driving its controller directly and
 * then by laying it out on two phone presets in two colour schemes. The first two tests load the
 * view and check that Continue is dimmed and disabled until a card is chosen. They also check that
 * a click on Continue stores the style, rewrites the response-time default, sets the shown flag
 * and asks the router for one next step. The parameterised test checks that the title, the three
 * cards and the button sit inside the view from top to bottom, that each card's preview holds all
 * its own parts and is really drawn, and it saves a screenshot. AppSettingsState, UserDefaults,
 * DeviceProfile and PBAppearance are reached through process-wide accessors, so each test sets the
 * values it reads before building the chooser.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QTest>

#include "services/AppSettingsState.h"
#include "platform/device/DeviceProfile.h"
#include "onboarding/ChooseGaugeStyleView.h"
#include "onboarding/ChooseGaugeStyleViewController.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/views/ViewTools.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/PBAppearance.h"

namespace {

/// Counts the steps the chooser asks for; the rest of the router is not used by the chooser.
class CountingRouter : public AppOnboardingRouterProtocol {
public:
    void includeStepFromStoryboard(const QString&, const QString&) override {}
    void excludeStepWithIdentifier(const QString&) override {}
    // The only call the tests count: one Continue click must raise it by exactly one.
    void nextOnboardingStep() override { ++steps; }
    void interruptOnboarding() override {}
    bool canBeInterrupted() const override { return false; }
    bool pushNotificationViewInQueue() const override { return false; }
    AppOnboardingRouterDelegate* routerControllerDelegate() const override { return nullptr; }
    int steps = 0;
};

TEST(ChooseGaugeStyleTest, WithoutAStoredStyleNothingIsSelectedAndContinueIsDimmed)
{
    ChooseGaugeStyleViewController chooser;
    // Loading the view first is what builds the scene, so every scene() read below comes after
    // this call.
    chooser.view();
    EXPECT_EQ(chooser.selectedGaugeType(), 0);
    // An alpha of 0.6 together with the disabled state is how the chooser shows that no style is
    // chosen yet.
    EXPECT_DOUBLE_EQ(ViewTools::alpha(chooser.scene()->btnContinue), 0.6);
    EXPECT_FALSE(chooser.scene()->btnContinue->isEnabled());
    EXPECT_FALSE(chooser.scene()->lblChangeLater->text().isEmpty()) << "outside a navigation stack the note shows";
    EXPECT_EQ(chooser.scene()->vSecondContainer->accessibleName(), QStringLiteral("Divided round gauge"));

    // Calls the selection handler directly instead of clicking, so only the state change is
    // tested; choosing the divided card maps to MainGaugeType::Round.
    chooser.dividedGaugeSelected();
    EXPECT_DOUBLE_EQ(ViewTools::alpha(chooser.scene()->btnContinue), 1.0);
    EXPECT_TRUE(chooser.scene()->btnContinue->isEnabled());
    EXPECT_EQ(chooser.selectedGaugeType(), MainGaugeType::Round);
}

TEST(ChooseGaugeStyleTest, ConfirmingStoresTheStyleEveryTimeAndGoesOnWithTheRouter)
{
    // Stored before the chooser is built, so loading the view preselects Arrow, as the next check
    // shows.
    AppSettingsState::currentState().setMainGaugeType(MainGaugeType::Arrow);
    ChooseGaugeStyleViewController chooser;
    auto router = std::make_shared<CountingRouter>();
    chooser.setRouter(router);
    chooser.view();
    EXPECT_EQ(chooser.selectedGaugeType(), MainGaugeType::Arrow);
    // A value other than the expected 200, so the check below can only pass if Continue wrote the
    // response time again.
    UserDefaults::standard().setInteger(900, QStringLiteral("RESPONSE_TIME_IN_MILLISECONDS"));
    // A real mouse click through Qt, so the button's connection is exercised; a disabled button
    // would not react to it.
    QTest::mouseClick(chooser.scene()->btnContinue, Qt::LeftButton);
    EXPECT_EQ(router->steps, 1);
    EXPECT_EQ(AppSettingsState::currentState().mainGaugeType(), MainGaugeType::Arrow);
    EXPECT_EQ(UserDefaults::standard().integerForKey(QStringLiteral("RESPONSE_TIME_IN_MILLISECONDS")), 200)
        << "the arrowed gauge is set again, with its response time";
    EXPECT_TRUE(UserDefaults::standard().boolForKey(QStringLiteral("onboarding.iconsAndGaugesWasShown")));
}

}  // namespace

namespace {

// One grab case: a DeviceProfile preset name and a PBAppearance scheme id, kept as C strings so
// the Values list can be written as literals.
struct ChooserGrabCase {
    const char* preset;
    const char* scheme;
};

class ChooseGaugeStyleGrabTest : public ::testing::TestWithParam<ChooserGrabCase> {};

TEST_P(ChooseGaugeStyleGrabTest, CardsTitleAndButtonFitTheScreenWithoutOverlapping)
{
    // Both settings are global and are set before the chooser exists, so its view is built for
    // that device and scheme.
    DeviceProfile::setCurrent(DeviceProfile::preset(QString::fromLatin1(GetParam().preset)));
    PBAppearance::appearance().setSchemeWithId(QString::fromLatin1(GetParam().scheme));
    // Stores a style so the screenshot shows one card selected.
    AppSettingsState::currentState().setMainGaugeType(MainGaugeType::Round);
    ChooseGaugeStyleViewController chooser;
    QWidget* view = chooser.view();
    view->resize(DeviceProfile::current().mainScreenBounds().toSize());
    view->show();
    // Flushes pending layout requests so the geometries read below are final.
    QCoreApplication::sendPostedEvents();
    ChooseGaugeStyleView* s = chooser.scene();
    // Listed from top to bottom; the loop requires each widget to start at or below the bottom of
    // the one before it.
    const QList<QWidget*> stacked{s->lblTitle, s->vFirstContainer, s->vSecondContainer, s->vThirdContainer, s->btnContinue};
    for (int i = 0; i < stacked.size(); ++i) {
        EXPECT_TRUE(view->rect().contains(stacked[i]->geometry())) << i;
        // More than 20 pixels tall rules out a widget that was squeezed to nothing yet still fits
        // inside the view.
        EXPECT_GT(stacked[i]->height(), 20) << i;
        if (i > 0)
            EXPECT_LE(stacked[i - 1]->geometry().bottom(), stacked[i]->geometry().top()) << i;
    }
    // Each preview stays in its square, clear of the name and the checkbox, and nothing of a
    // gauge (numbers, scale labels) shows outside it.
    for (GaugeOptionCard* card : {s->vFirstContainer, s->vSecondContainer, s->vThirdContainer}) {
        // The preview's geometry is in card coordinates, so it is compared with card->rect() and
        // with its siblings the name and the checkbox.
        const QRect preview = card->preview->geometry();
        EXPECT_TRUE(card->rect().contains(preview)) << card->accessibleName().toStdString();
        EXPECT_FALSE(preview.intersects(card->lblName->geometry())) << card->accessibleName().toStdString();
        EXPECT_FALSE(preview.intersects(card->ivSelected->geometry())) << card->accessibleName().toStdString();
        // findChildren searches recursively. Skipping hidden widgets, the preview itself and the
        // card's direct children leaves only the parts nested in the preview, each mapped into
        // card coordinates.
        for (const QWidget* part : card->findChildren<QWidget*>())
            if (part->isVisible() && part != card->preview && part->parentWidget() != card)
                EXPECT_TRUE(preview.contains(QRect(part->mapTo(card, QPoint(0, 0)), part->size())))
                    << "a part of the " << card->accessibleName().toStdString() << " preview stands out of it";
        const QImage drawn = card->grab(preview).toImage();
        // The preview's top-left pixel is taken as its background colour.
        const QColor background = card->grab(QRect(preview.topLeft(), QSize(1, 1))).toImage().pixelColor(0, 0);
        int drawnPixels = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                drawnPixels += drawn.pixelColor(x, y) != background;
        // More than a fiftieth of the pixels must differ from the background: a 100 by 100 preview
        // needs over 200.
        EXPECT_GT(drawnPixels, drawn.width() * drawn.height() / 50) << "the " << card->accessibleName().toStdString() << " is drawn";
    }
    // A grabs folder one level above the test binary; mkpath creates the missing parts and
    // succeeds when the folder already exists.
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../grabs");
    QDir().mkpath(folder);
    // Spaces become underscores, so "iPhone 12" with "whiteScheme" is saved as
    // chooser-iPhone_12-whiteScheme.png.
    EXPECT_TRUE(view->grab().save(folder + QStringLiteral("/chooser-%1-%2.png")
                                                .arg(QString::fromLatin1(GetParam().preset).replace(' ', '_'),
                                                     QString::fromLatin1(GetParam().scheme))));
}

// Two presets times two schemes give four runs, each one with its own screenshot.
INSTANTIATE_TEST_SUITE_P(SchemesAndDevices, ChooseGaugeStyleGrabTest,
                         ::testing::Values(ChooserGrabCase{"iPhone 12", "default"}, ChooserGrabCase{"iPhone 12", "whiteScheme"},
                                           ChooserGrabCase{"iPhone 8", "default"}, ChooserGrabCase{"iPhone 8", "whiteScheme"}));

}  // namespace
