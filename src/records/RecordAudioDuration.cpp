#include "records/RecordAudioDuration.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>

#include "platform/audio/AudioFileReader.h"

namespace {
struct KnownDuration {
    qint64 size = -1;
    QDateTime modified;
    double seconds = 0;
};

QHash<QString, KnownDuration>& knownDurations()
{
    static QHash<QString, KnownDuration> known;
    return known;
}
}  // namespace

double RecordAudioDuration::seconds(const QString& path)
{
    const QFileInfo file(path);
    if (path.isEmpty() || !file.isFile())
        return 0.0;
    KnownDuration& known = knownDurations()[path];
    if (known.size != file.size() || known.modified != file.lastModified()) {
        AudioFileReader reader;
        known = {file.size(), file.lastModified(), reader.open(path) ? reader.durationSeconds() : 0.0};
    }
    return known.seconds;
}
