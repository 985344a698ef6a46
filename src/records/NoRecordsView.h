#pragma once
#include <QWidget>

class ImageView;
class Label;

/// The records list's empty state: a picture, a title and a short explanation, centred.
/// Main thread only.
class NoRecordsView : public QWidget {
    Q_OBJECT
public:
    explicit NoRecordsView(QWidget* parent = nullptr);

    ImageView* ivLogo() const { return ivLogo_; }
    Label* lblTitle() const { return lblTitle_; }
    Label* lblSubtitle() const { return lblSubtitle_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    ImageView* ivLogo_;
    Label* lblTitle_;
    Label* lblSubtitle_;
};
