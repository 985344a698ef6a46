/*
 * Starts the launch clock before the application object exists, so timings include its
 * construction. The window, declared after app, is destroyed before it when main returns.
 */
#include <QApplication>

#include <memory>

#include "startup/AppStartup.h"
#include "startup/LaunchTimeline.h"
#include "platform/foundation/FileSystem.h"
#include "platform/media/MediaBackend.h"
#include "platform/views/ViewController.h"
#include "platform/views/Window.h"

int main(int argc, char** argv)
{
    LaunchTimeline::start();
    QApplication app(argc, argv);
    MediaBackend::keepLibraryDebugOutputOffUnlessAsked();
    FileSystem::applyApplicationIdentity();
    const std::unique_ptr<Window> window(AppStartup::launch());
    return app.exec();
}
