// Test entry point: every test runs with a QApplication on the offscreen platform, in
// QStandardPaths test mode, with a fresh HOME and TMPDIR, and with shared instances reset
// afterwards so nothing leaks from one test into the next.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "platform/foundation/FileSystem.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SharedInstances.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/maps/MapServiceAddresses.h"

namespace {

class FreshEnvironmentListener : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override
    {
        dir_ = std::make_unique<QTemporaryDir>(originalTmp_ + QStringLiteral("/sonarium-test-XXXXXX"));
        qputenv("HOME", dir_->path().toUtf8());
        qputenv("TMPDIR", (dir_->path() + QStringLiteral("/tmp")).toUtf8());
        QDir().mkpath(dir_->path() + QStringLiteral("/tmp"));
    }

    void OnTestEnd(const testing::TestInfo&) override
    {
        QCoreApplication::sendPostedEvents();
        SharedInstances::resetAllForTesting();
        UserDefaults::resetStandardForTesting();
        NotificationCenter::defaultCenter().resetForTesting();
        QCoreApplication::sendPostedEvents();
        dir_.reset();
    }

    QString originalTmp_ = QDir::tempPath();
    std::unique_ptr<QTemporaryDir> dir_;
};

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    FileSystem::applyApplicationIdentity();
    MapServiceAddresses::setPublicServersAsDefault(false);  // tests talk to 127.0.0.1 only
    testing::UnitTest::GetInstance()->listeners().Append(new FreshEnvironmentListener);
    return RUN_ALL_TESTS();
}
