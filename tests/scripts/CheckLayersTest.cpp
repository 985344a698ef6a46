// scripts/check-layers, run as the test run runs it: the project's own tree passes, the
// architecture page shows the script's table, and a small tree with one include against the
// table (in either form, or a circle among the platform stand-ins) fails with the file, the
// line and the rule.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

struct LayerCheckRun {
    int exitCode = -1;
    QString output;
};

LayerCheckRun runLayerCheck(const QString& rootOrOption)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("python3"), {QStringLiteral(SONARIUM_SOURCE_DIR "/scripts/check-layers"), rootOrOption});
    if (!process.waitForFinished(60000))
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAll())};
}

void writeSource(const QString& root, const QString& path, const QString& text)
{
    const QString full = root + QStringLiteral("/src/") + path;
    ASSERT_TRUE(QDir().mkpath(QFileInfo(full).path()));
    QFile file(full);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
}

struct IncludeCase {
    const char* file;
    const char* include;  // as written, with its quotes or angle brackets
    bool allowed;
    const char* existing = nullptr;  // a file under src/ the include may find, written first
};

class CheckLayersIncludes : public ::testing::TestWithParam<IncludeCase> {};

}  // namespace

TEST(CheckLayers, TheProjectsOwnTreeFollowsTheTable)
{
    const LayerCheckRun run = runLayerCheck(QStringLiteral(SONARIUM_SOURCE_DIR));
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
}

TEST(CheckLayers, TheArchitecturePageShowsTheTableTheScriptChecks)
{
    const LayerCheckRun run = runLayerCheck(QStringLiteral("--table"));
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    const QString table = run.output.trimmed();
    ASSERT_TRUE(table.startsWith(QStringLiteral("| layer"))) << run.output.toStdString();
    QFile page(QStringLiteral(SONARIUM_SOURCE_DIR "/docs/architecture.md"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(page.readAll()).contains(table + QLatin1Char('\n')))
        << "docs/architecture.md must carry the output of scripts/check-layers --table:\n" << table.toStdString();
}

TEST_P(CheckLayersIncludes, AnIncludeFailsExactlyWhenTheTableForbidsIt)
{
    const IncludeCase& c = GetParam();
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    if (c.existing)
        writeSource(root.path(), QString::fromLatin1(c.existing), QStringLiteral("#pragma once\n"));
    writeSource(root.path(), QString::fromLatin1(c.file),
                QStringLiteral("#pragma once\n#include <QString>\n#include %1\n").arg(QString::fromLatin1(c.include)));

    const LayerCheckRun run = runLayerCheck(root.path());
    if (c.allowed) {
        EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    } else {
        EXPECT_EQ(run.exitCode, 1) << run.output.toStdString();
        const QString where = QStringLiteral("src/%1:3: includes %2").arg(QString::fromLatin1(c.file), QString::fromLatin1(c.include));
        EXPECT_TRUE(run.output.contains(where)) << run.output.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, CheckLayersIncludes,
    ::testing::Values(
        // Downward and within a folder: allowed.
        IncludeCase{"engine/fft/A.h", "\"platform/dsp/Fft.h\"", true}, IncludeCase{"ui/A.h", "\"services/Localised.h\"", true},
        IncludeCase{"records/A.h", "\"shell/FeatureScreens.h\"", true}, IncludeCase{"meter/gauges/A.h", "\"meter/B.h\"", true},
        IncludeCase{"startup/A.cpp", "\"hearing/HearingStartup.h\"", true},
        IncludeCase{"records/A.cpp", "<shell/FeatureScreens.h>", true}, IncludeCase{"meter/A.cpp", "\"A.moc\"", true},
        IncludeCase{"meter/gauges/A.cpp", "\"../B.h\"", true, "meter/B.h"},
        // System headers, from anywhere, the files at the top of src/ included.
        IncludeCase{"pch.h", "<QtWidgets>", true}, IncludeCase{"engine/A.cpp", "<pulse/error.h>", true},
        // Upward: the kit into the shell, the engine into widgets, a platform stand-in into a feature.
        IncludeCase{"ui/Label.cpp", "\"shell/snmAppDelegate.h\"", false}, IncludeCase{"engine/A.cpp", "\"spectrumview/snmSpectrum.h\"", false},
        IncludeCase{"platform/audio/A.cpp", "\"records/B.h\"", false}, IncludeCase{"services/A.cpp", "\"ui/Label.h\"", false},
        // Sideways between features, and a feature into the start-up room.
        IncludeCase{"records/A.cpp", "\"meter/MainScreenView.h\"", false}, IncludeCase{"hearing/A.cpp", "\"profiles/B.h\"", false},
        IncludeCase{"meter/A.cpp", "\"startup/AppStartup.h\"", false},
        // The same, in angle brackets (src/ is a public include folder, so these compile).
        IncludeCase{"records/A.cpp", "<meter/MainScreenView.h>", false}, IncludeCase{"services/A.h", "<shell/snmAppDelegate.h>", false},
        // A path that only names its folder after normalising, or leaves src/.
        IncludeCase{"platform/audio/A.cpp", "\"platform/../meter/X.h\"", false},
        IncludeCase{"engine/A.cpp", "\"engine/./../ui/Label.h\"", false},
        IncludeCase{"meter/A.cpp", "\"../records/B.h\"", false, "records/B.h"},
        IncludeCase{"services/A.cpp", "\"../../outside/X.h\"", false},
        // Files at the top of src/ (the precompiled header): system headers only.
        IncludeCase{"pch.h", "\"meter/A.h\"", false}, IncludeCase{"pch.h", "<engine/A.h>", false},
        IncludeCase{"Top.cpp", "\"platform/views/A.h\"", false},
        // Every source file is read, whatever its extension.
        IncludeCase{"services/A.hpp", "\"shell/B.h\"", false}, IncludeCase{"engine/A.inl", "<ui/B.h>", false},
        IncludeCase{"ui/A.cc", "\"meter/B.h\"", false}));

TEST(CheckLayers, AFolderWithoutARowFails)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    writeSource(root.path(), QStringLiteral("gadgets/A.h"), QStringLiteral("#pragma once\n"));
    const LayerCheckRun run = runLayerCheck(root.path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.output.contains(QStringLiteral("folder 'gadgets' has no row"))) << run.output.toStdString();
}

TEST(CheckLayers, PlatformStandInsMayIncludeEachOtherButNotInACircle)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    writeSource(root.path(), QStringLiteral("platform/audio/A.h"), QStringLiteral("#include \"platform/foundation/F.h\"\n"));
    writeSource(root.path(), QStringLiteral("platform/foundation/F.h"), QStringLiteral("#pragma once\n"));
    EXPECT_EQ(runLayerCheck(root.path()).exitCode, 0);

    writeSource(root.path(), QStringLiteral("platform/foundation/G.h"), QStringLiteral("#include \"platform/session/S.h\"\n"));
    writeSource(root.path(), QStringLiteral("platform/session/S.h"), QStringLiteral("#include \"platform/audio/A.h\"\n"));
    const LayerCheckRun run = runLayerCheck(root.path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.output.contains(QStringLiteral("circle (audio -> foundation -> session -> audio)"))) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("src/platform/session/S.h:1"))) << run.output.toStdString();
}
