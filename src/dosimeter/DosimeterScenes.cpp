/*
 * Registers one factory for the dosimeter scene. Each call hands the shared dose store to the
 * recorder as its mock delegate and builds a new screen over it with a fresh NotificationService.
 */
#include "dosimeter/DosimeterScenes.h"

#include "dosimeter/DecibelmetrViewController.h"
#include "dosimeter/MockDecibelService.h"
#include "dosimeter/NotificationService.h"
#include "engine/recorder/snmRecorder.h"
#include "platform/views/Storyboard.h"

void DosimeterScenes::registerScenes()
{
    Storyboard::registerScene(kStoryboard, kDosimeterScene, [] {
        MockDecibelService& store = MockDecibelService::sharedInstance();
        snmRecorder::sharedInstance().setMockDelegate(&store);
        return new DecibelmetrViewController(store, std::make_unique<NotificationService>());
    });
}
