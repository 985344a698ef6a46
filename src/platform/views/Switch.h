#pragma once
#include <QAbstractButton>
#include <QColor>

/// The platform's on/off switch: a rounded track (the on tint when on) with a white knob,
/// 51 x 31 points. A click flips it and then emits valueChanged() with the new state; setOn()
/// changes it without the signal, as code that mirrors a stored setting needs.
/// Main thread only.
class Switch : public QAbstractButton {
    Q_OBJECT
public:
    explicit Switch(QWidget* parent = nullptr);

    bool isOn() const { return isChecked(); }
    void setOn(bool on);
    QColor onTintColor() const { return onTint_; }
    void setOnTintColor(const QColor& color);
    /// The track's outline and off colour.
    void setTintColor(const QColor& color);

    QSize sizeHint() const override { return {51, 31}; }

signals:
    /// The user flipped the switch; `on` is its new state.
    void valueChanged(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor onTint_{52, 199, 89};
    QColor tint_{120, 120, 128};
};
