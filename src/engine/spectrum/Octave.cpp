/*
 * Reads frequency band tables. parseOctaves keeps each text line that holds three finite numbers
 * and logs the others. parseOctavesResources loads a named table from the bundle on first use and
 * then answers it from a per-name cache.
 */
#include "engine/spectrum/Octave.h"

#include <QHash>
#include <QLoggingCategory>

#include <cmath>

#include "platform/foundation/Bundle.h"

Q_LOGGING_CATEGORY(lcBands, "sonarium.bands")

namespace {

const QString kBandTableFolder = QStringLiteral("bands");

// Fields are split on runs of spaces only, so a tab-separated line fails. One field that is not a
// finite number rejects the whole line and leaves `band` unchanged.
bool parseBand(const QString& line, Octave& band)
{
    const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (fields.size() != 3)
        return false;
    float values[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        values[i] = fields[i].toFloat(&ok);
        if (!ok || !std::isfinite(values[i]))
            return false;
    }
    band = Octave{values[0], values[1], values[2]};
    return true;
}

}  // namespace

QList<Octave> Octave::parseOctaves(const QByteArray& text, const QString& name)
{
    QList<Octave> bands;
    const QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
    // Blank lines are skipped but still counted, so the logged number i + 1 is the line's position
    // in the file; trimmed() also drops a trailing carriage return.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty())
            continue;
        Octave band;
        if (parseBand(line, band))
            bands.append(band);
        else
            qCCritical(lcBands).nospace() << "Band table \"" << name << "\" line " << i + 1
                                          << " is not \"low centre high\" in Hz, skipped: " << line;
    }
    return bands;
}

QList<Octave> Octave::parseOctavesResources(const QString& name)
{
    static QHash<QString, QList<Octave>> cache;
    if (auto it = cache.constFind(name); it != cache.constEnd())
        return *it;
    const QString path = Bundle::pathForResource(name, QStringLiteral("txt"), kBandTableFolder);
    QList<Octave> bands;
    if (path.isEmpty())
        qCCritical(lcBands) << "Band table" << name << "is missing; its bands stay empty";
    else
        bands = parseOctaves(Bundle::dataForResource(name, QStringLiteral("txt"), kBandTableFolder), name);
    // A missing table is cached too, as an empty list, so its error is logged once per name rather
    // than on every call.
    cache.insert(name, bands);
    return bands;
}
