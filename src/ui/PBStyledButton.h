#pragma once
#include "ui/Button.h"
#include "ui/StyledCorners.h"

/// A localised button with a corner radius (half its height when round), a border and a
/// background, re-applied on every repaint so a size change keeps the shape.
/// Main thread only.
class PBStyledButton : public Styled<LocalisedButton> {
    Q_OBJECT
public:
    explicit PBStyledButton(QWidget* parent = nullptr);

protected:
    void paintBackground(QPainter& painter) override;
};

/// The hearing-test button: corner radius 4, title 0xF0C3C8 on 0xCA3947.
class HTStyledButton : public PBStyledButton {
    Q_OBJECT
public:
    explicit HTStyledButton(QWidget* parent = nullptr);
};

/// A styled button that names the social account it signs in with.
class GMSocialAccountButton : public PBStyledButton {
    Q_OBJECT
public:
    using PBStyledButton::PBStyledButton;
    QString socialType() const { return socialType_; }
    void setSocialType(const QString& type) { socialType_ = type; }

private:
    QString socialType_;
};
