/*
 * Gives screens outside the profile code one entry point: the load-time and new-input hooks go to
 * NewInputOffer, opening the inputs list goes to ProfilesScenes, and the current-input plank is
 * built here.
 */
#include "profiles/ProfileScreensForOthers.h"

#include <QAbstractButton>

#include "profiles/CurrentInputTypePlankView.h"
#include "profiles/NewInputOffer.h"
#include "profiles/ProfilesScenes.h"

ProfileScreensForOthers& ProfileScreensForOthers::shared()
{
    static ProfileScreensForOthers screens;  // stateless: nothing to reset between tests
    return screens;
}

void ProfileScreensForOthers::initiateDefaultProfile()
{
    NewInputOffer::initiateDefaultProfile();
}

void ProfileScreensForOthers::observeNewInputs(ViewController* screen)
{
    NewInputOffer::observeNewInputs(screen);
}

void ProfileScreensForOthers::openInputsView(ViewController* from, const QString& source)
{
    ProfilesScenes::openInputsView(from, source);
}

CurrentInputPlank* ProfileScreensForOthers::makeInputPlank(QWidget* parent, const PaletteColor& background, std::function<void()> tapped)
{
    // The plank starts hidden and is owned by parent; each click calls tapped, and the connection
    // ends with the plank.
    auto* plank = new CurrentInputTypePlankView(parent);
    plank->hide();
    plank->setBackgroundColor(background);
    QObject::connect(plank, &QAbstractButton::clicked, plank, [tapped = std::move(tapped)] { tapped(); });
    return plank;
}
