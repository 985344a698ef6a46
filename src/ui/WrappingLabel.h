#pragma once
#include <QSizePolicy>

#include <cmath>

#include "ui/Label.h"

/// A label of any number of lines that asks its layout for the height of its text at the width
/// it is given (with a point to spare for rounding), so that a column of texts never clips or
/// spreads one. Main thread only.
class WrappingLabel : public Label {
public:
    explicit WrappingLabel(QWidget* parent = nullptr) : Label(parent)
    {
        setNumberOfLines(0);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        return int(std::ceil(measureText(attributedText(), QFont(), QSizeF(width, kTallestText)).height())) + 2;
    }
    QSize sizeHint() const override { return {Label::sizeHint().width(), heightForWidth(width() > 0 ? width() : 300)}; }

private:
    static constexpr double kTallestText = 100000;
};
