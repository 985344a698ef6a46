#pragma once
#include <QPointer>
#include <QTimer>

#include <memory>

#include "platform/views/TableView.h"
#include "platform/views/TableViewCell.h"

class Button;
class ImageView;
class Label;
class QSlider;
class RecordPlayer;
class snmRecordModel;
class snmRecordsTableViewCell;

/// Told when a row's play/stop button is clicked. Main thread.
class snmRecordsTableViewCellDelegate {
public:
    virtual ~snmRecordsTableViewCellDelegate() = default;
    virtual void startStopPlaying(snmRecordsTableViewCell* cell) = 0;
};

/// One row of the records list: play/stop button, the record's name or date, its readings
/// ("MIN"/"PEAK", "MAX", "AVG"), the length of its audio and, while it plays, a position
/// slider. The row plays the record's ".caf" file itself.
/// Main thread only.
class snmRecordsTableViewCell : public TableViewCell {
    Q_OBJECT
public:
    static constexpr double kRowHeight = 67;
    static constexpr double kPlayingRowHeight = 87;

    explicit snmRecordsTableViewCell(QWidget* parent = nullptr);
    ~snmRecordsTableViewCell() override;

    void setupWithRecord(const snmRecordModel& record, const IndexPath& indexPath);
    void setDelegate(snmRecordsTableViewCellDelegate* delegate) { delegate_ = delegate; }
    IndexPath cellIndexPath() const { return indexPath_; }

    bool isPlaying() const { return isPlaying_; }
    void startPlaying();
    /// Stops and moves the position 1 s on, so playing again resumes a little later.
    void stopPlaying();
    void setSliderHidden(bool hidden);

    Label* lblDate() const { return lblDate_; }
    Label* lblLeft() const { return lblLeft_; }
    Label* lblMiddle() const { return lblMiddle_; }
    Label* lblRight() const { return lblRight_; }
    Label* lblTime() const { return lblTime_; }
    Button* btnPlayStop() const { return btnPlayStop_; }
    QSlider* slider() const { return slider_; }
    RecordPlayer* player() const { return player_.get(); }

    /// Shows or hides the row's delete button (a drag to the left reveals it, and so does the
    /// Delete key on the row; Esc hides it again).
    void setDeleteButtonShown(bool shown);
    Button* btnDelete() const { return btnDelete_; }

signals:
    /// The row's delete button was clicked.
    void deleteRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    /// The player of audioPath_, opened on first use.
    RecordPlayer* openPlayer();

    void updateTime();

    Button* btnPlayStop_;
    Label* lblDate_;
    Label* lblLeft_;
    Label* lblMiddle_;
    Label* lblRight_;
    Label* lblTime_;
    ImageView* timeIndicator_;
    ImageView* disclosure_;
    QSlider* slider_;
    Button* btnDelete_;
    QTimer timer_;
    QString audioPath_;
    std::unique_ptr<RecordPlayer> player_;
    IndexPath indexPath_;
    bool isPlaying_ = false;
    snmRecordsTableViewCellDelegate* delegate_ = nullptr;
};
