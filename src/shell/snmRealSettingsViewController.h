#pragma once
#include <QList>
#include <QString>

#include <functional>

#include "platform/views/TableView.h"
#include "platform/views/ViewController.h"
#include "shell/FeatureScreens.h"

/// The settings screen: a table of rows pushed on the navigation stack. Its rows flip stored
/// switches (auto-start, background running, notifications, auto-save, lossless recording,
/// health export, light scheme), open the application's other screens by storyboard scene (microphone
/// profiles, calibration, dosimeter, camera overlay, gauge and icon choosers, help), the
/// response-time and auto-save choices, the rating and feedback flows, the daily-dose reset and
/// the legal pages; its last section shows the version and build.
///
/// Sections, in order: rating and feedback; health export (on every device); lossless
/// recording; "CALIBRATION" (microphone profiles, when that feature is on); the feed, dosimeter
/// and camera overlay (each only when the tab bar does not already offer it); "SETTINGS";
/// "settings.interface"; "RESPONSE TIME"; help; the legal pages; the version line. A hidden
/// row keeps its place with height 0. Every appearance reloads the rows from the stored settings
/// and remote flags.
///
/// A screen whose scene no feature has registered yet is not opened; that is logged.
/// Main thread only.
class snmRealSettingsViewController : public ViewController, public TableViewDataSource, public TableViewDelegate {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 43;
    /// Registers the screen as the table's scene FeatureScreens::kSettings.
    static void registerScene();

    /// The response-time row: "Fast" for 200 ms, "Slow" for 500 ms, else "<n>ms"; empty when
    /// nothing is stored.
    static QString responseTimeText();
    /// "Auto-save 30 min" followed by the stored minutes (30 when none) and "min.".
    static QString autoSaveTitle();
    /// "version-<version>   build-<build>".
    static QString versionLine();

    /// `microphoneProfilesOn` is the switch of the microphone-profile feature, asked at every
    /// reload (unset: RemoteFeatureFlags::micProfilesLogicEnabled()): on, the profiles row
    /// shows; off, the "CALIBRATION" row does.
    explicit snmRealSettingsViewController(std::function<bool()> microphoneProfilesOn = {}, QObject* parent = nullptr);

    TableView* tableView() const;
    /// The row titled `title` (its localised text), when present; for tests and tools.
    std::optional<IndexPath> indexPathOfRowTitled(const QString& title) const;

    int preferredStatusBarStyle() const override;
    void setupSchemeDependentUI() override;

    void showInfoAboutHealthAppExport();
    void showInfoAboutLosslessRecording();

    // TableViewDataSource / TableViewDelegate
    int numberOfSectionsInTableView(TableView* tableView) override;
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    QWidget* viewForHeaderInSection(TableView* tableView, int section) override;
    double heightForHeaderInSection(TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    enum class RowId {
        RateApp, Feedback, HealthExport, LosslessRecording, MicrophoneProfiles, Feed, Dosimeter, VideoOverlay,
        Calibration, AutoStart, Background, Notifications, AutoSave, ResetDose, Theme, ChooseGauge, ChooseIcon, ResponseTime, Help,
        Privacy, Terms, Disclaimer,
    };
    enum class Accessory { None, Disclosure, Switch };
    struct Row {
        RowId id;
        QString title;
        QChar glyph;
        Accessory accessory = Accessory::None;
        bool hidden = false;
    };
    struct Section {
        QString header;
        double headerHeight = 0;
        QList<Row> rows;
        bool versionFooter = false;
    };

    /// The sections as the stored settings and remote flags say now.
    QList<Section> buildSections() const;
    void reloadSections();
    const Row* rowAt(const IndexPath& indexPath) const;
    void prepareSwitch(class snmTableViewCellWithSwitcher* cell, RowId id) const;
    /// Pushes the scene `identifier` of `storyboard`; logs and stays when it is not registered.
    void pushScene(const FeatureScreens::Scene& scene);
    void rateApp();
    void openCameraOverlay();
    /// Asks before the day's noise dose is reset; only "Reset" resets it.
    void confirmDailyNoiseDoseReset();
    void resetDailyNoiseDose();
    void showInformation(const QString& message, const QString& okEvent);

    QList<Section> sections_;
    std::function<bool()> microphoneProfilesOn_;
};
