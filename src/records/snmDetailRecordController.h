#pragma once
#include <QPointer>
#include <QTimer>

#include <memory>

#include "platform/views/ViewController.h"
#include "records/snmRecordModel.h"

class Button;
class Label;
class MapView;
class QSlider;
class SpectrumStripHost;
class snmRecordsViewController;

/// One saved record: a map with a pin at the place recorded nearest in time to its save (no map
/// at all for a record without a place), the
/// record's name (click it to rename), its readings and audio length, and the live spectrum of
/// its audio while it plays (an empty plot before it first plays, never the spectrum of the
/// input shown before). Playing feeds the record's ".caf" file through the application's
/// one audio chain instead of the microphone; leaving the screen gives the chain back to the
/// microphone. The bar's share button offers the record's audio, its lossless copy and its CSV
/// files, only those that exist. When the record list is loaded again (a settings file that reads
/// again), the screen keeps its record by its file name; a record no longer listed takes the
/// user back to the list, with a word on why.
/// Main thread only.
class snmDetailRecordController : public ViewController {
    Q_OBJECT
public:
    static constexpr int kTickMs = 70;

    explicit snmDetailRecordController(QObject* parent = nullptr);
    ~snmDetailRecordController() override;

    void setRecordModel(std::shared_ptr<snmRecordModel> record);
    std::shared_ptr<snmRecordModel> recordModel() const { return recordModel_; }
    /// The list screen that opened this one; it stores renames.
    void setRvc(snmRecordsViewController* list) { rvc_ = list; }
    /// Fills the title and puts the pin on the map, which shows only when there is a place.
    void updateView();

    void changeName();
    void renameRecordWithName(const QString& name);
    void stopStartPlayingRecord();
    void startPlaying();
    void stopPlaying();
    void changeTime(int sliderValue);
    void shareRecord();
    /// The share sheet's choices, of those whose files exist: the audio, the lossless copy, the
    /// CSV files.
    QStringList shareChoices() const;
    /// The files a choice shares (only those that exist).
    QStringList filesForChoice(const QString& choice) const;
    /// The names the record's `files` are offered under: the record's title as a file name
    /// (RecordsExport::fileTitle), each with its file's ending (".caf", "_extended.csv", ...).
    QStringList sharedFileNames(const QStringList& files) const;

    bool isPlaying() const { return isPlaying_; }
    QString fileUrl() const { return fileUrl_; }
    QString titleText() const;
    Label* lblTitle() const { return lblTitle_; }
    Label* lblDate() const { return lblDate_; }
    Label* lblLeft() const { return lblLeft_; }
    Label* lblMiddle() const { return lblMiddle_; }
    Label* lblRight() const { return lblRight_; }
    Label* lblTime() const { return lblTime_; }
    Button* btnPlayStop() const { return btnPlayStop_; }
    Button* shareButton() const { return shareButton_; }
    QSlider* slider() const { return slider_; }
    MapView* mapView() const { return mapView_; }

    int preferredStatusBarStyle() const override { return 1; }
    void setupSchemeDependentUI() override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void updateTime();
    /// The record's name or date and its readings in the player row, and its title in the bar.
    void showRecordTexts();
    /// Finds this screen's record in the list loaded again.
    void followListLoaded();
    /// Seconds of the record's audio (0 without it).
    double fileDuration() const;
    void placeSpectrum();
    /// The audio's length in the time label and the slider (0 while a cut file is completed).
    void showAudioDuration();

    std::shared_ptr<snmRecordModel> recordModel_;
    QPointer<snmRecordsViewController> rvc_;
    QString fileUrl_;
    double duration_ = 0;  // seconds of the record's audio
    bool isPlaying_ = false;
    QTimer timer_;
    MapView* mapView_ = nullptr;
    Label* lblTitle_ = nullptr;
    Label* lblDate_ = nullptr;
    Label* lblLeft_ = nullptr;
    Label* lblMiddle_ = nullptr;
    Label* lblRight_ = nullptr;
    Label* lblTime_ = nullptr;
    Button* btnPlayStop_ = nullptr;
    Button* shareButton_ = nullptr;
    QSlider* slider_ = nullptr;
    /// Holds the shared spectrum while the screen shows it, and hands it back when it goes.
    SpectrumStripHost* spectrumHost_ = nullptr;
};
