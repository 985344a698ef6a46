#pragma once
#include <QPixmap>

#include "ui/PBStyledButton.h"

/// A button of the main screen with one picture for the normal and one for the selected
/// state (the start/stop button shows "stop" while measuring), over the styled corners and
/// border. Main thread only.
class MainScreenButton : public PBStyledButton {
    Q_OBJECT
public:
    explicit MainScreenButton(QWidget* parent = nullptr);
    /// An empty `selected` picture shows the normal one in both states.
    void setImages(const QPixmap& normal, const QPixmap& selected = {});
    void setSelected(bool selected) override;

private:
    void showImageForState();

    QPixmap normalImage_;
    QPixmap selectedImage_;
};
