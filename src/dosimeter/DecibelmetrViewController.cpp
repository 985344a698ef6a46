/*
 * Hosts the dosimeter screen. It builds the header, the standard and alarm buttons, the level
 * table and a hidden alert editor, and it implements the view interface the presenter drives. It
 * also serves as the table's data source and delegate, answering from the row models the presenter
 * last sent. The presenter is created after the view loads, because its constructor pushes the
 * first models at once, and it is destroyed first so that it stops listening to the store before
 * the widgets go. Editor callbacks reach the presenter through guarded pointers, while layout
 * reruns on appearance, on inset changes and on subview layout.
 */
#include "dosimeter/DecibelmetrViewController.h"

#include <QPointer>
#include <QTimer>

#include "services/RemoteFeatureFlags.h"
#include "shell/InformationDialog.h"
#include "platform/views/ViewControllerLookup.h"
#include "services/snmEventTracer.h"
#include "dosimeter/DecibelmetrPresenter.h"
#include "dosimeter/MainNoiseInfoView.h"
#include "dosimeter/NoiseInfoTableViewCell.h"
#include "dosimeter/NotificationService.h"
#include "dosimeter/NotificationView.h"
#include "dosimeter/TutorialVideoCache.h"
#include "dosimeter/VideoTutorialPlayerViewController.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/store/StoreReviewController.h"
#include "platform/views/AlertController.h"
#include "platform/views/InformationMessage.h"
#include "platform/views/Window.h"
#include "ui/ColorPalette.h"
#include "ui/Fonts.h"
#include "ui/ImageAssets.h"
#include "ui/PBStyledButton.h"
#include "ui/RefreshColorScheme.h"
#include "ui/ScreenSchemeRefresh.h"
#include "ui/View.h"

#include <optional>

namespace {

constexpr int kScreenSideInset = 16;
constexpr int kStandardButtonHeight = 36;
constexpr int kAlarmButtonSide = 36;
// After the screen appears, a second layout and reload runs this many milliseconds later.
constexpr int kSecondReloadDelayMs = 2000;

// User-defaults key that holds the editor's start-over switch as YES or NO.
const QString kStartOverSwitchKey = QStringLiteral("START_OVER_BACKGROUND_KEY");
// Stored once the rating request has been presented, so the request is made only once.
const QString kRatingShownKey = QStringLiteral("shownBagging5starsDosimeter");

QString screenText(const char* key)
{
    return Localization::localizedString(QString::fromLatin1(key));
}

// Writes a string setting and synchronizes it immediately.
void storeSwitch(const QString& key, const QString& value)
{
    UserDefaults& store = UserDefaults::standard();
    store.setString(value, key);
    store.synchronize();
}

}  // namespace

DecibelmetrViewController::DecibelmetrViewController(BaseDecibelService& service,
                                                     std::unique_ptr<NotificationService> notificationService,
                                                     QObject* parent)
    : ViewController(parent), service_(service), notificationService_(std::move(notificationService))
{
    // The widgets must exist before the presenter, whose constructor calls straight back into
    // them.
    loadViewIfNeeded();
    presenter_ = std::make_unique<DecibelmetrPresenter>(this, service_, *notificationService_);
}

DecibelmetrViewController::~DecibelmetrViewController()
{
    // The presenter stops listening to the store before the views it drives go.
    presenter_.reset();
}

// ---- view ----

void DecibelmetrViewController::loadView()
{
    auto* root = new View();
    // Kept separately so that viewBackColor can read the background colour set on the root.
    root_ = root;
    mainInfoView_ = new MainNoiseInfoView(root);
    noiseTypeButton_ = new PBStyledButton(root);
    notificationButton_ = new PBStyledButton(root);
    tableView_ = new TableView(root);
    notificationView_ = new NotificationView(root);
    // The editor starts hidden and is shown only through the alarm button.
    notificationView_->hide();
    setView(root);
}

void DecibelmetrViewController::viewDidLoad()
{
    baseSetup();
    QPointer<DecibelmetrViewController> self(this);
    // Each callback captures a guarded pointer and checks the presenter, so an editor event that
    // arrives after the controller or its presenter is gone is dropped.
    notificationView_->setOnActionBlock([self](int action) {
        if (self && self->presenter_)
            self->presenter_->notificationViewActionWithType(action);
    });
    notificationView_->setOnValueChangedBlock([self](int field, const QString& text) {
        if (self && self->presenter_)
            self->presenter_->notificationViewValueChanged(field, text);
    });
    notificationView_->setOnActivationBlock([self](bool on) {
        if (!self || !self->presenter_)
            return;
        self->presenter_->notificationViewActivationsChanged(on);
    });
    notificationView_->setOnStartOverBlock([self](bool on) {
        if (!self || !self->presenter_)
            return;
        self->presenter_->notificationViewStartOverChanged(on);
        // Unlike the other editor fields, the start-over choice is also written to user defaults
        // at once, before any Save.
        storeSwitch(kStartOverSwitchKey, on ? QStringLiteral("YES") : QStringLiteral("NO"));
        if (on)
            snmEventTracer::addEvent(QStringLiteral("enableStartOverWork"));
    });
    ScreenSchemeRefresh::observeColorScheme(this);
}

void DecibelmetrViewController::baseSetup()
{
    // Every row uses the same cell type under one reuse identifier.
    tableView_->registerCellFactory(QString::fromLatin1(NoiseInfoTableViewCell::kReuseIdentifier),
                                    [] { return new NoiseInfoTableViewCell(); });
    tableView_->setRowHeight(NoiseInfoTableViewCell::kStandardHeight);
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    tableView_->setFrameShape(QFrame::NoFrame);
    tableView_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (PBStyledButton* button : {noiseTypeButton_, notificationButton_}) {
        button->setCornerRadius(4);
        button->setBackgroundColor(ColorPalette::accentBackground());
        button->setBorderWidth(1);
        button->setBorderColor(ColorPalette::lightBorder());
    }
    noiseTypeButton_->setTitleFont(AppFonts::gothamMediumFontWithSize(13));
    // Toggling the standard goes straight to the presenter, which rebuilds the header and table
    // and pushes them back through updateTableData.
    connect(noiseTypeButton_, &QAbstractButton::clicked, this, [this] { presenter_->changeNoiseMode(); });
    connect(notificationButton_, &QAbstractButton::clicked, this, &DecibelmetrViewController::showNotificationSetup);
}

void DecibelmetrViewController::setupSchemeDependentUI()
{
    // The current standard is read back from the button title so the title can be rebuilt in the
    // new scheme's colours; a title without OSHA counts as NIOSH.
    updateStandartButtonByType(noiseTypeButton_->title().contains(QStringLiteral("OSHA")) ? 0 : 1);
    notificationView_->setupColors();
    RefreshColorScheme::setBackgroundColor(view(), ColorPalette::defaultBackground());
    RefreshColorScheme::setBackgroundColor(tableView_->viewport(), ColorPalette::defaultBackground());
    notificationButton_->setTintColor(ColorPalette::notificationButton());
    // The reload also makes visible cells pick up the new scheme's colours.
    if (tableView_)
        tableView_->reloadData();
}

void DecibelmetrViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    setupSchemeDependentUI();
}

void DecibelmetrViewController::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    // Taking the notice clears it, so it is shown at most once, even if the screen appears again.
    if (const QString notice = service_.takeDayRestartNotice(); !notice.isEmpty())
        InformationMessage::show(notice);
    reloadDataAndLayout();
    QPointer<DecibelmetrViewController> self(this);
    // The delayed pass repeats layout and reload, and the guard skips it if the controller is gone
    // by then.
    MainQueue::after(kSecondReloadDelayMs, [self] {
        if (self)
            self->reloadDataAndLayout();
    });
}

void DecibelmetrViewController::viewDidLayoutSubviews()
{
    layoutSubviews();
    tableView_->reloadData();
}

void DecibelmetrViewController::reloadDataAndLayout()
{
    layoutSubviews();
    tableView_->reloadData();
}

void DecibelmetrViewController::setBottomContentInset(double inset)
{
    // Negative insets count as 0. Before the view is loaded, the value is only kept for the next
    // layout.
    bottomContentInset_ = std::max(0.0, inset);
    if (isViewLoaded())
        reloadDataAndLayout();
}

void DecibelmetrViewController::layoutSubviews()
{
    QWidget* root = view();
    const int width = root->width();
    const Window* win = window();
    // The header starts 12 px down, plus the window's top safe inset when the root's top lies
    // inside that inset: a root at y 0 with a 44 px inset puts the header at 56.
    const int top = (win && root->mapTo(root->window(), QPoint()).y() < win->safeAreaInsets().top() ? win->safeAreaInsets().top() : 0) + 12;
    mainInfoView_->setGeometry(kScreenSideInset, top, width - 2 * kScreenSideInset, MainNoiseInfoView::kPreferredHeight);
    const int buttonsTop = mainInfoView_->geometry().bottom() + 12;
    // The standard button takes half the width, capped at 200 px, while the alarm button is a
    // square at the right edge.
    noiseTypeButton_->setGeometry(kScreenSideInset, buttonsTop, std::min(200, width / 2), kStandardButtonHeight);
    notificationButton_->setGeometry(width - kScreenSideInset - kAlarmButtonSide, buttonsTop, kAlarmButtonSide, kAlarmButtonSide);
    const int tableTop = buttonsTop + kStandardButtonHeight + 10;
    // The table stays clear of the home indicator, or of a tab bar laid over the screen.
    const int bottomInset = std::max(int(bottomContentInset_), win ? win->safeAreaInsets().bottom() : 0);
    // The table fills what is left and never gets a negative height: a 700 px root with the table
    // at 200 and a 34 px inset leaves 466.
    tableView_->setGeometry(0, tableTop, width, std::max(0, root->height() - tableTop - bottomInset));
    // The editor covers the whole root and is raised over everything else.
    notificationView_->setGeometry(root->rect());
    notificationView_->raise();
}

// ---- DecibelView ----

PaletteColor DecibelmetrViewController::viewBackColor() const
{
    // Falls back to the default background when there is no root yet or no background colour has
    // been set on it.
    const PaletteColor background = root_ ? RefreshColorScheme::backgroundColor(root_) : PaletteColor();
    return background.isNull() ? ColorPalette::defaultBackground() : background;
}

PaletteColor DecibelmetrViewController::viewBackColor_Workaround() const
{
    return ColorPalette::defaultBackground();
}

void DecibelmetrViewController::updateMainViewWithViewModel(const MainNoiseInfoViewModel& model)
{
    mainInfoView_->setupWithMainInfoModel(model);
}

void DecibelmetrViewController::updateTableData(const QList<NoiseInfoCellViewModel>& rows, qint64 standard)
{
    updateStandartButtonByType(standard);
    tableModels_ = rows;
    tableView_->reloadData();
}

void DecibelmetrViewController::updateTableData(const QList<NoiseInfoCellViewModel>& rows, qint64 standard,
                                                const QList<int>& changedRows)
{
    updateStandartButtonByType(standard);
    // Single cells are refreshed only when both the stored models and the table's row count match
    // the new row count; otherwise the whole table reloads.
    const bool sameRows = rows.size() == tableModels_.size() && tableView_->numberOfRowsInSection(0) == rows.size();
    tableModels_ = rows;
    if (!sameRows) {
        tableView_->reloadData();
        return;
    }
    // Rows for which the table returns no cell of this type are skipped; they get the new model
    // the next time cellForRowAtIndexPath configures them.
    for (int row : changedRows) {
        if (auto* cell = qobject_cast<NoiseInfoTableViewCell*>(tableView_->cellForRowAtIndexPath(IndexPath{0, row})))
            cell->setupWithNoiseCellViewModel(tableModels_.value(row));
    }
}

void DecibelmetrViewController::updateStandartButtonByType(qint64 standard)
{
    // shownStandard_ records the value; 0 names OSHA, and any other value names NIOSH.
    shownStandard_ = standard;
    const QString name = standard == 0 ? QStringLiteral("OSHA") : QStringLiteral("NIOSH");
    // The %@ in the localized format is replaced by the standard's name. That name, located from
    // the end, gets the minor colour, while the rest keeps the details colour.
    const QString title = screenText("Standard: %@").replace(QStringLiteral("%@"), name);
    TextAttributes whole;
    whole.color = ColorPalette::detailsText();
    AttributedString attributed(title, whole);
    const int at = int(title.lastIndexOf(name));
    if (at >= 0)
        attributed.editAttributes(at, int(name.size()), [](TextAttributes& run) { run.color = ColorPalette::weightingModeMinor(); });
    noiseTypeButton_->setAttributedTitle(attributed);
}

void DecibelmetrViewController::updateNotificationInfoViewWithViewModel(const NotificationViewModel& model)
{
    notificationView_->setupWithModel(model);
}

void DecibelmetrViewController::updateNotificationButton(bool alertOn)
{
    notificationButton_->setSelected(alertOn);
    notificationButton_->setImage(ImageAssets::imageNamed(alertOn ? QStringLiteral("notificationBellActive") : QStringLiteral("notificationBell"),
                                                          QSizeF(20, 20)));
}

void DecibelmetrViewController::hideNotificationView()
{
    notificationView_->hide();
}

void DecibelmetrViewController::showAlertWithError(const QString& message)
{
    auto* alert = new AlertController(screenText("Error"), message, AlertController::Style::Alert);
    // A single cancel-style OK action with no handler closes the alert.
    alert->addAction({screenText("OK"), AlertAction::Style::Cancel, {}});
    presentViewController(alert, true);
}

void DecibelmetrViewController::showClampedFieldValue(int field, qint64 value, const QString& message)
{
    // The editor field shows the clamped value before the message appears.
    notificationView_->setFieldValue(field, value);
    InformationMessage::show(message);
}

// ---- table ----

int DecibelmetrViewController::numberOfRowsInSection(TableView*, int)
{
    return int(tableModels_.size());
}

TableViewCell* DecibelmetrViewController::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    TableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(QString::fromLatin1(NoiseInfoTableViewCell::kReuseIdentifier), indexPath);
    if (auto* row = qobject_cast<NoiseInfoTableViewCell*>(cell))
        row->setupWithNoiseCellViewModel(tableModels_.value(indexPath.row));
    return cell;
}

double DecibelmetrViewController::heightForRowAtIndexPath(TableView* tableView, const IndexPath&)
{
    // Rows share the table height equally but never drop below the standard row height: a 600 px
    // table gives 120 px each to 5 rows, but with 20 rows (30 px each) the standard height wins if
    // it is larger.
    const double shared = tableModels_.isEmpty() ? tableView->rowHeight() : double(tableView->height()) / double(tableModels_.size());
    return shared >= tableView->rowHeight() ? shared : tableView->rowHeight();
}

void DecibelmetrViewController::didSelectRowAtIndexPath(TableView*, const IndexPath& indexPath)
{
    // Only the normal-noise row opens the help screen; taps on level rows are ignored.
    if (tableModels_.value(indexPath.row).type != NoiseInfoCellViewModel::Normal)
        return;
    ViewController* page = FeatureScreens::instantiate(FeatureScreens::kDosimeterHelp);
    if (!page)
        return;  // logged by the table
    page->setModalPresentationStyle(ModalPresentationStyle::FullScreen);
    presentViewController(page, true);
}

// ---- alert editor, rating, tutorial ----

void DecibelmetrViewController::showNotificationSetup()
{
    InformationDialog::submitLastKnownController(view());
    // The editor is sized to cover the whole view and raised above the table and buttons before it
    // is shown.
    notificationView_->setGeometry(view()->rect());
    notificationView_->show();
    notificationView_->raise();
    snmEventTracer::addEvent(QStringLiteral("Setup noise notification"));
}

void DecibelmetrViewController::showRatingRequestIfNeeded()
{
    UserDefaults& store = UserDefaults::standard();
    // The request is made at most once. It needs the key never stored, the remote flag on and the
    // screen in a window, and the key is written as soon as the alert is presented, whatever the
    // answer.
    if (!store.hasStoredValue(kRatingShownKey) && RemoteFeatureFlags::showBagging() && window()) {
        auto* alert = new AlertController(screenText("newdosimetermode"), screenText("bagforfivestars"), AlertController::Style::Alert);
        alert->addAction({screenText("Yes"), AlertAction::Style::Default, [](const AlertAction&) {
                              snmEventTracer::addEvent(QStringLiteral("yesbaggingDosimeter"));
                              StoreReviewController::requestReviewByUser();
                          }});
        alert->addAction({screenText("No, thanks."), AlertAction::Style::Cancel,
                          [](const AlertAction&) { snmEventTracer::addEvent(QStringLiteral("nobagging")); }});
        presentViewController(alert, true);
        store.setString(QStringLiteral("YES"), kRatingShownKey);
        store.synchronize();
    }
    // The alarm button's accessible name is set on every call, whether or not the request was
    // shown.
    notificationButton_->setAccessibleName(screenText("dosimeter.accessibility.alarm"));
}

void DecibelmetrViewController::showTutorialVideoIfNeeded()
{
    if (RemoteFeatureFlags::shouldShowDosimeterVideo())
        showTutorialVideoWithoutChecking();
}

void DecibelmetrViewController::showTutorialVideoWithoutChecking()
{
    // The tutorial is presented over the frontmost controller, or over this one if none is found.
    ViewController* front = ViewControllerLookup::currentViewController();
    if (!front)
        front = this;
    auto* tutorial = new VideoTutorialPlayerViewController();
    tutorial->setModalPresentationStyle(ModalPresentationStyle::FullScreen);
    tutorial->setModalTransitionStyle(ModalTransitionStyle::CrossDissolve);
    tutorial->loadViewIfNeeded();
    const QUrl pending = tutorial->pendingVideoURL();
    // A closed tutorial, or one whose video is still being fetched, is discarded. A pending URL is
    // watched so that presentation is tried again once that video is ready.
    if (tutorial->isClosed() || !pending.isEmpty()) {
        tutorial->deleteLater();  // nothing to play, or not yet
        if (!pending.isEmpty())
            showTutorialVideoWhenFetched(pending);
        return;
    }
    front->presentViewController(tutorial, true);
}

void DecibelmetrViewController::showTutorialVideoWhenFetched(const QUrl& url)
{
    // Only one watch exists at a time, so any earlier one is dropped before connecting again.
    disconnect(tutorialFetchWatch_);
    tutorialFetchWatch_ = connect(&TutorialVideoCache::shared(), &TutorialVideoCache::videoReady, this,
                                  [this, url](const QUrl& ready) {
                                      // Ready signals for other videos are ignored, and the watch
                                      // ends on the first match.
                                      if (ready != url)
                                          return;
                                      disconnect(tutorialFetchWatch_);
                                      // Only over this screen while the user is on it; else the
                                      // next opening of the tab plays the kept copy.
                                      if (isInFront())
                                          showTutorialVideoWithoutChecking();
                                  });
}

bool DecibelmetrViewController::isInFront()
{
    ViewController* front = ViewControllerLookup::currentViewController();
    // The screen is in front when it is loaded and visible and is either the frontmost controller
    // itself or sits inside the frontmost controller's view.
    return isViewLoaded() && view()->isVisible() && front && (front == this || front->view()->isAncestorOf(view()));
}
