/*
 * Builds the two opening pages of the hearing test: the intro with its logo and start button, and
 * the before-the-test list of four icon-and-text rows. loadView (before-the-test only) lays out
 * the widgets; viewDidLoad fills them with localized text and wires the single continue button.
 * Each page stores a passed flag in UserDefaults on its way out. The intro also schedules the
 * reminder questions and logs a start event tagged first or next.
 */
#include "hearing/screens/flow/HTIntroScreens.h"

#include <QBoxLayout>

#include "services/Utils.h"
#include "services/snmEventTracer.h"
#include "hearing/HearingTestNotificationManager.h"
#include "hearing/screens/flow/HearTestNavigationController.h"
#include "hearing/screens/flow/HTScreenLayout.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/UserDefaults.h"
#include "ui/ColorPalette.h"
#include "ui/ImageAssets.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/LabelText.h"
#include "ui/PBStyledButton.h"
#include "ui/RefreshColorScheme.h"
#include "ui/StyledViews.h"

namespace {
constexpr int kIntroPictureSide = 160;
constexpr int kBeforeTestIconSide = 40;

// A function-local static, so the list is built once on first use; its order is the row order, and
// loadView indexes it with 0 to 3.
const QStringList& beforeTestIcons()
{
    static const QStringList icons{QStringLiteral("topBar_quite"), QStringLiteral("topBar_headphones"),
                                   QStringLiteral("topBar_volume"), QStringLiteral("topBar_tutorial")};
    return icons;
}
}  // namespace

// --- intro -------------------------------------------------------------------------------------

void HTIntroViewController::viewDidLoad()
{
    HTBaseIntroViewController::viewDidLoad();
    HearingTestNotificationManager::addQuestionNotificationsIfNeeded();
    // The keys come from virtuals, so the adaptation subclass changes the text without overriding
    // this method.
    setTitleText(Localization::localizedString(titleKey()), Localization::localizedString(descriptionKey()));

    auto* picture = new ImageView(view());
    picture->setImage(ImageAssets::tinted(
        ImageAssets::imageNamed(QStringLiteral("hearTestIntroLogo"), QSizeF(kIntroPictureSide, kIntroPictureSide)),
        PaletteColor::named(QStringLiteral("brandRed")).resolved()));
    // Stretch factor 1 lets the picture take spare height, and the minimum keeps it at half its
    // 160-point side (80) on a short screen.
    picture->setMinimumHeight(kIntroPictureSide / 2);
    contentArea()->addWidget(picture, 1);

    showOption(btnOption1(), QStringLiteral("hearTestIntroStart"));
    connect(btnOption1(), &QAbstractButton::clicked, this,
            [this] { performSegueWithIdentifier(QString::fromLatin1(kGoNextSegue)); });

    // The helper's result picks the test_number property: true gives "first", false gives "next".
    const QVariantMap properties{{QStringLiteral("test_number"),
                                  Utils::checkIfFirstTimeAndPutKeyIfSo(QStringLiteral("strtHearingTest"))
                                      ? QStringLiteral("first")
                                      : QStringLiteral("next")}};
    snmEventTracer::addEvent(QStringLiteral("Start next test"), properties);
    // The adaptation variant logs this second event, with the same properties, on top of the
    // common one.
    if (isAdaptationVariant())
        snmEventTracer::addEvent(QStringLiteral("hearing_test.improve_sound.intro_opened"), properties);
}

void HTIntroViewController::prepareForSegue(StoryboardSegue& segue, QObject* sender)
{
    HTBaseIntroViewController::prepareForSegue(segue, sender);
    // This runs for every segue out of the intro, so the flag is set whatever path leaves the
    // page.
    UserDefaults::standard().setBool(true, QString::fromLatin1(HearTestNavigationController::kIntroPassedKey));
}

// --- before the test ---------------------------------------------------------------------------

void HTBeforeTestViewController::loadView()
{
    HTBaseIntroViewController::loadView();
    contentArea()->addSpacing(8);
    // Exactly four rows, matched by index to beforeTestIcons() and, in viewDidLoad, to keys item1
    // to item4; ivOption and lblOption read them back 1-based.
    for (int i = 0; i < 4; ++i) {
        auto* row = new QHBoxLayout;
        row->setSpacing(16);
        auto* icon = new PBStyledImageView(view());
        icon->setFixedSize(kBeforeTestIconSide, kBeforeTestIconSide);
        icon->setRound(true);
        RefreshColorScheme::setBackgroundColor(icon, PaletteColor::named(QStringLiteral("brandRed")));
        icon->setContentMode(ImageView::ContentMode::Center);
        icon->setImage(ImageAssets::tinted(ImageAssets::imageNamed(beforeTestIcons()[i], QSizeF(22, 22)), Qt::white));
        Label* label = HTScreenLayout::makeBody(view());
        // AlignTop keeps the icon level with the first line when the label wraps.
        row->addWidget(icon, 0, Qt::AlignTop);
        row->addWidget(label, 1);
        contentArea()->addLayout(row);
        ivOptions_.append(icon);
        lblOptions_.append(label);
    }
    contentArea()->addStretch(1);
}

void HTBeforeTestViewController::viewDidLoad()
{
    HTBaseIntroViewController::viewDidLoad();
    setTitleText(Localization::localizedString(QStringLiteral("hearTest.before_test.title")));
    // i + 1 turns the 0-based index into the 1-based key suffix: row 0 shows item1, row 3 shows
    // item4; 6 is the extra line spacing.
    for (int i = 0; i < lblOptions_.size(); ++i) {
        LabelText::setTextWithLineSpacing(
            *lblOptions_[i], Localization::localizedString(QStringLiteral("hearTest.before_test.item%1").arg(i + 1)), 6);
    }
    showOption(btnOption1(), QStringLiteral("hearTest.before_test.continue"));
    connect(btnOption1(), &QAbstractButton::clicked, this, &HTBeforeTestViewController::goNext);
}

void HTBeforeTestViewController::goNext()
{
    // This page sets its flag only here, not in prepareForSegue, so the flag is written only when
    // continue is pressed or goNext is called.
    UserDefaults::standard().setBool(true, QString::fromLatin1(HearTestNavigationController::kWhyPassedKey));
    performSegueWithIdentifier(QString::fromLatin1(kGoNextSegue));
}
