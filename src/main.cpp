#include <QApplication>
#include <QLabel>

#include "platform/foundation/FileSystem.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    FileSystem::applyApplicationIdentity();
    QLabel window(QStringLiteral("Sonarium"));
    window.setAlignment(Qt::AlignCenter);
    window.resize(390, 844);
    window.show();
    return app.exec();
}
