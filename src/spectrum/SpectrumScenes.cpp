/*
 * Registers one scene whose factory builds a new side-menu container holding a fresh analyser in
 * front and a fresh menu, both owned by the container. The scene is then made the storyboard's
 * first scene.
 */
#include "spectrum/SpectrumScenes.h"

#include "platform/views/Storyboard.h"
#include "spectrum/RightMenuVC.h"
#include "spectrum/SideMenuContainer.h"
#include "spectrum/ViewControllerSpectrum.h"

void SpectrumScenes::registerScenes()
{
    const QString storyboard = QString::fromLatin1(kStoryboard);
    const QString scene = QString::fromLatin1(kSideMenuScene);
    Storyboard::registerScene(storyboard, scene,
                              [] { return new SideMenuContainer(new ViewControllerSpectrum(), new RightMenuVC()); });
    Storyboard::setInitialScene(storyboard, scene);
}
