#pragma once
#include <QList>
#include <QUrl>

#include <memory>

#include "dosimeter/DecibelView.h"
#include "shell/FeatureScreens.h"
#include "platform/views/TableView.h"
#include "platform/views/ViewController.h"

class BaseDecibelService;
class PBStyledButton;
class DecibelmetrPresenter;
class MainNoiseInfoView;
class NotificationService;
class NotificationView;

/// The dosimeter screen: the header with the day's levels and dose, the standard button
/// ("Standard: OSHA" / "NIOSH", a tap switches), the alarm button that opens the noise-alert
/// editor, and one row per level of the shown standard. When the rows fit the free height they
/// share it and the table does not scroll; otherwise they keep their standard height and it
/// scrolls. Tapping the normal row opens the dosimeter help page.
/// Its presenter computes everything; the screen shows what it is told (DecibelView).
/// Main thread only.
class DecibelmetrViewController : public ViewController,
                                  public DecibelView,
                                  public TableViewDataSource,
                                  public TableViewDelegate,
                                  public DosimeterTabScreen {
    Q_OBJECT
public:
    /// `service` is the day's dose store (it must outlive the screen); the screen owns
    /// `notificationService`, which reads and saves the alert settings.
    DecibelmetrViewController(BaseDecibelService& service, std::unique_ptr<NotificationService> notificationService,
                              QObject* parent = nullptr);
    ~DecibelmetrViewController() override;

    /// Asks the dosimeter rating question once ("shownBagging5starsDosimeter"), when the remote
    /// configuration allows; names the alarm button for accessibility on every call.
    void showRatingRequestIfNeeded() override;
    /// Shows the video tutorial when the remote configuration asks for it and it has not yet
    /// played (RemoteFeatureFlags::shouldShowDosimeterVideo()).
    void showTutorialVideoIfNeeded() override;
    /// Shows the video tutorial over the screen in front. A video not yet kept is fetched in the
    /// background first; the tutorial then shows as soon as it is ready while this screen is
    /// still in front, else at the next call.
    void showTutorialVideoWithoutChecking();

    /// Space kept free under the table (the tab bar of a container that lies over it), points.
    void setBottomContentInset(double inset) override;

    DecibelmetrPresenter* presenter() const { return presenter_.get(); }
    MainNoiseInfoView* mainInfoView() const { return mainInfoView_; }
    TableView* tableView() const { return tableView_; }
    PBStyledButton* noiseTypeButton() const { return noiseTypeButton_; }
    PBStyledButton* notificationButton() const { return notificationButton_; }
    NotificationView* notificationView() const { return notificationView_; }
    const QList<NoiseInfoCellViewModel>& tableModels() const { return tableModels_; }

    // ---- DecibelView ----
    PaletteColor viewBackColor() const override;
    PaletteColor viewBackColor_Workaround() const override;
    void updateMainViewWithViewModel(const MainNoiseInfoViewModel& model) override;
    void updateTableData(const QList<NoiseInfoCellViewModel>& rows, qint64 standard) override;
    void updateTableData(const QList<NoiseInfoCellViewModel>& rows, qint64 standard, const QList<int>& changedRows) override;
    void updateNotificationInfoViewWithViewModel(const NotificationViewModel& model) override;
    void updateNotificationButton(bool alertOn) override;
    void hideNotificationView() override;
    void showAlertWithError(const QString& message) override;
    void showClampedFieldValue(int field, qint64 value, const QString& message) override;

    // ---- table ----
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

    int preferredStatusBarStyle() const override { return 1; }
    void setupSchemeDependentUI() override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void baseSetup();
    void layoutSubviews();
    void reloadDataAndLayout();
    void updateStandartButtonByType(qint64 standard);
    void showNotificationSetup();
    void showTutorialVideoWhenFetched(const QUrl& url);
    /// Shown in its window with nothing presented over it.
    bool isInFront();

    BaseDecibelService& service_;
    std::unique_ptr<NotificationService> notificationService_;
    std::unique_ptr<DecibelmetrPresenter> presenter_;
    QList<NoiseInfoCellViewModel> tableModels_;
    qint64 shownStandard_ = 0;
    double bottomContentInset_ = 0;
    QMetaObject::Connection tutorialFetchWatch_;

    QWidget* root_ = nullptr;
    MainNoiseInfoView* mainInfoView_ = nullptr;
    TableView* tableView_ = nullptr;
    PBStyledButton* noiseTypeButton_ = nullptr;
    PBStyledButton* notificationButton_ = nullptr;
    NotificationView* notificationView_ = nullptr;
};
