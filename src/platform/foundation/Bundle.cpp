#include "platform/foundation/Bundle.h"

#include <QFile>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcBundle, "sonarium.bundle")

QString Bundle::pathForResource(const QString& name, const QString& type, const QString& subdirectory)
{
    // ("report", "pdf") gives "report.pdf"; ("report.pdf", "") gives the same name.
    const QString file = type.isEmpty() ? name : name + QLatin1Char('.') + type;
    QStringList candidates{QStringLiteral(":/") + file};
    if (!subdirectory.isEmpty())
        candidates.append(QStringLiteral(":/") + subdirectory + QLatin1Char('/') + file);
    for (const QString& path : candidates) {
        if (QFile::exists(path))
            return path;
    }
    // An empty path means no candidate exists.
    return {};
}

QByteArray Bundle::dataForResource(const QString& name, const QString& type, const QString& subdirectory)
{
    const QString path = pathForResource(name, type, subdirectory);
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        qCWarning(lcBundle) << "Missing resource" << name << type << subdirectory;
        return {};
    }
    return file.readAll();
}
