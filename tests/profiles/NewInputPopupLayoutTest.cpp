// The new-input popup's layout: however long the input's and profiles' names, its buttons do not
// run into each other and show their whole titles, on a small and a large phone in both colour
// schemes. Grabs go to SONARIUM_GRAB_DIR (or "grabs" beside the test program).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>

#include "ProfileTestSupport.h"
#include "platform/device/DeviceProfile.h"
#include "engine/inputs/DeviceInputsService.h"
#include "platform/views/AlertController.h"
#include "profiles/NewInputOffer.h"
#include "support/ScreenTestSupport.h"
#include "ui/PBAppearance.h"

namespace {

using namespace ProfileTestSupport;

// One parameter set for the suite. preset is a name that DeviceProfile::preset accepts, and scheme
// is an id that setSchemeWithId accepts. Both also make up the grab file names and the generated
// test names.
struct PopupLayoutCase {
    const char* preset;
    const char* scheme;
};

// Each test runs in a window sized like the preset's main screen. Its root is a bare home
// controller that NewInputOffer watches, so new-input popups are presented on home.
class NewInputPopupLayout : public ServiceTest, public testing::WithParamInterface<PopupLayoutCase> {
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        DeviceProfile::setCurrent(DeviceProfile::preset(QString::fromLatin1(GetParam().preset)));
        PBAppearance::appearance().setApplicationWindow(&window);
        PBAppearance::appearance().setSchemeWithId(QString::fromLatin1(GetParam().scheme));
        // The window takes its size from DeviceProfile::current(), so setCurrent on the line
        // before must already have run.
        window.resize(DeviceProfile::current().mainScreenBounds().toSize());
        window.setRootViewController(home);
        window.makeKeyAndVisible();
        // Without this observer, the notification that offer() posts would never lead to a popup.
        NewInputOffer::observeNewInputs(home);
    }

    // The appearance singleton keeps a pointer to the window. The window is a fixture member
    // destroyed after TearDown, so the pointer is cleared here before the window is gone.
    void TearDown() override { PBAppearance::appearance().setApplicationWindow(nullptr); }

    // Connects `port`, offers it and waits for the popup to be on screen.
    AlertController* offer(const AudioSessionPortDescription& port)
    {
        // The port is added to the scripted routes first, so the input still counts as connected
        // when the offer is checked after its delay. AnOfferForAnInputThatWentMeanwhileIsDropped
        // shows that an offer for a vanished input is dropped.
        routes->inputs.append(port);
        const auto input = DeviceInputDescription::initWithPort(port);
        NotificationCenter::defaultCenter().post(DeviceInputsService::NewExternalInputNotification, {},
                                                 {{DeviceInputsService::ExternalInputKey, QVariant::fromValue(input)}});
        AlertController* popup = nullptr;
        // The assignment inside the lambda leaves the popup in `popup` once polling succeeds. The
        // limit is the offer's own delay plus an 8000 ms margin for slow machines.
        TestSupport::waitUntil([&] { return (popup = qobject_cast<AlertController*>(home->presentedViewController())); },
                               NewInputOffer::kPopupDelayMs + 8000);
        // Waiting for transitions lets the buttons reach their final geometry before they are
        // measured. A null popup is still returned, so callers must ASSERT on it.
        EXPECT_TRUE(popup && ScreenTestSupport::waitForTransitions(window));
        return popup;
    }

    void grab(const QString& name)
    {
        // The environment variable wins when set. Otherwise grabs go to a "grabs" folder next to
        // the test binary.
        const QString folder = qEnvironmentVariable("SONARIUM_GRAB_DIR", QCoreApplication::applicationDirPath() + "/grabs");
        // mkpath creates any missing parent folders and succeeds if the folder already exists.
        QDir().mkpath(folder);
        // Spaces are stripped from the preset name. For example, name "monitor", preset "Small
        // phone" and scheme "default" give popup-monitor-Smallphone-default.png.
        const QString file = QStringLiteral("%1/popup-%2-%3-%4.png")
                                 .arg(folder, name, QString::fromLatin1(GetParam().preset).remove(' '),
                                      QString::fromLatin1(GetParam().scheme));
        // The file path is printed only when saving fails.
        EXPECT_TRUE(window.grab().save(file)) << file.toStdString();
    }

    Window window;
    // This is built at fixture construction, so it already exists when SetUp makes it the root and
    // hands it to the observer.
    ViewController* home = new ViewController;
};

// Every button lies inside the popup's card, apart from the others, and its title, wrapped to
// the button's width, fits in it with no word cut.
void expectButtonsApartAndWhole(AlertController* popup)
{
    // Holds the frames of the buttons already checked. Each new frame is compared with every
    // earlier one, so three buttons make three pair checks.
    QList<QRect> frames;
    // Stays a null QRect until the first button sets it. All buttons are then compared against the
    // first button's parent.
    QRect card;
    for (int i = 0; i < popup->actions().size(); ++i) {
        QAbstractButton* button = popup->buttonForAction(i);
        // An ASSERT inside a void helper only returns from this helper; the calling test carries
        // on.
        ASSERT_TRUE(button);
        const QString title = popup->actions().at(i).title;
        SCOPED_TRACE(title.toStdString());
        EXPECT_EQ(button->text(), title);
        // Frames are mapped into the popup view's coordinates, so buttons with different parents
        // can be compared.
        const QRect frame(button->mapTo(popup->view(), QPoint()), button->size());
        if (card.isNull())
            card = QRect(button->parentWidget()->mapTo(popup->view(), QPoint()), button->parentWidget()->size());
        EXPECT_TRUE(card.contains(frame)) << "inside the card";
        for (const QRect& other : frames)
            EXPECT_FALSE(frame.intersects(other)) << "apart from the other buttons";
        frames.append(frame);

        const QFontMetrics metrics(button->font());
        // The width leaves 8 px of the button for padding. The height of 10000 keeps the bounding
        // rect from being clipped, so its height counts every wrapped line.
        const QRect room(0, 0, button->width() - 8, 10000);
        const QRect wrapped = metrics.boundingRect(room, Qt::AlignCenter | Qt::TextWordWrap, title);
        EXPECT_LE(wrapped.height(), button->height()) << "every line of the title fits";
        // Word wrapping never breaks inside a word. A single word wider than the room would
        // therefore overflow the button no matter how many lines are allowed.
        for (const QString& word : title.split(' '))
            EXPECT_LE(metrics.horizontalAdvance(word), room.width()) << "no word is cut";
    }
}

// First a name with no profile, which gives two buttons. Then a long name with a matching profile,
// which gives three.
TEST_P(NewInputPopupLayout, ButtonsShowTheirWholeTitlesApartForShortAndLongNames)
{
    AlertController* popup =
        offer(Ports::port("remapped-monitor", "Remapped Monitor of Null Output", AudioSessionPortType::USBAudio));
    ASSERT_TRUE(popup);
    ASSERT_EQ(popup->actions().size(), 2) << "add and use current";
    expectButtonsApartAndWhole(popup);
    grab("monitor");
    // offer() returns whatever AlertController home is presenting. The first popup must be fully
    // gone, or the second offer would return it at once.
    popup->dismissViewControllerAnimated(false, {});
    ASSERT_TRUE(ScreenTestSupport::waitForTransitions(window));

    // A long input name, and a long profile name made for it: three buttons.
    const auto longPort = Ports::port("usb-long", "Focusrite Scarlett Solo USB Audio Interface Analog Stereo Input",
                                      AudioSessionPortType::USBAudio);
    // The profile's input is the long port's own description. That is what adds the third,
    // "enable" button to the next offer.
    service().addProfile(tunedProfile(service().newProfileId(), "Studio condenser on the long boom arm by the window",
                                      DeviceInputDescription::initWithPort(longPort), {}, 0));
    popup = offer(longPort);
    ASSERT_TRUE(popup);
    ASSERT_EQ(popup->actions().size(), 3) << "add, use current and enable the profile";
    expectButtonsApartAndWhole(popup);
    grab("long-names");
}

// Two presets times two schemes make four runs per test.
INSTANTIATE_TEST_SUITE_P(DevicesAndSchemes, NewInputPopupLayout,
                         testing::Values(PopupLayoutCase{"iPhone 12", "default"}, PopupLayoutCase{"iPhone 12", "whiteScheme"},
                                         PopupLayoutCase{"iPhone 8", "default"}, PopupLayoutCase{"iPhone 8", "whiteScheme"}),
                         [](const auto& info) {
                             // gtest parameter names may only hold letters, digits and
                             // underscores, so spaces are removed from the preset. A preset "Small
                             // phone" with scheme "default" becomes "Smallphone_default".
                             return QStringLiteral("%1_%2")
                                 .arg(QString::fromLatin1(info.param.preset).remove(' '), QString::fromLatin1(info.param.scheme))
                                 .toStdString();
                         });

}  // namespace
