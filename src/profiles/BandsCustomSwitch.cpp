/*
 * Gives each of the three switch positions its label: label i gets kBandsSwitchTitles[i]. It also
 * sets the shared font and a colour that marks the settled position. Each label gets a rectangle
 * the size of the thumb, placed at its position.
 */
#include "profiles/BandsCustomSwitch.h"

#include <array>

#include "ui/Fonts.h"
#include "ui/Label.h"

namespace {
const std::array<QString, 3> kBandsSwitchTitles = {QStringLiteral("8"), QStringLiteral("16"), QStringLiteral("32")};
const QColor kBandsSwitchSettledLabel = Qt::white;
const QColor kBandsSwitchOtherLabel(186, 186, 195);
}  // namespace

void BandsCustomSwitch::setupLabels()
{
    const QFont font = AppFonts::namedFont(QStringLiteral("HelveticaNeue-Medium"), 13);
    for (int i = 0; i < 3; ++i) {
        const SwitchState state = SwitchState(i);
        Label* label = positionLabel(state);
        label->setText(kBandsSwitchTitles[i]);
        label->setTextAlignment(Qt::AlignCenter);
        label->setFont(font);
        // The colour is chosen from switchState() at the time of this call, so it marks whichever
        // position is settled then.
        label->setTextColor(state == switchState() ? kBandsSwitchSettledLabel : kBandsSwitchOtherLabel);
        // One point below the position, the thumb's size, above the thumb.
        label->setGeometry(QRectF(positionPoint(state) + QPointF(0, 1), currentThumbSize()).toRect());
        label->raise();
    }
}
