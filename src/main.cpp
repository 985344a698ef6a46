#include <QApplication>

#include "engine/MeasuringStartup.h"
#include "meter/LiveLevelWindow.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/UserDefaults.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    FileSystem::applyApplicationIdentity();
    // Until the application shell registers every stored setting's default, the live window
    // shows the dB-A reading.
    UserDefaults::standard().registerDefaults({{QStringLiteral("weighting"), QStringLiteral("dB-A")}});
    MeasuringStartup::registerSharedServices();

    LiveLevelWindow window;
    window.show();
    window.start();
    return app.exec();
}
