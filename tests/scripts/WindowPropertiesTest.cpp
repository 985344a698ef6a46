// The launched app's main window as an X window manager reads it: the real app on a private
// Xvfb display, its properties read back with xprop. A window manager that reads WM_NAME (twm)
// titles a window without it "Untitled"; newer ones read _NET_WM_NAME and _NET_WM_ICON.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include "support/TestSupport.h"

namespace {

using TestSupport::waitUntil;

/// An X server of the test's own on the first free display, ended with the object.
class PrivateXServer {
public:
    PrivateXServer()
    {
        // -displayfd 1: the server picks a free display and writes its number on its output.
        server_.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                                               QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                                               QStringLiteral("1280x1024x24")});
        QByteArray said;
        waitUntil([&] {
            said += server_.readAllStandardOutput();
            return said.contains('\n') || server_.state() == QProcess::NotRunning;
        });
        bool numeric = false;
        const int number = said.trimmed().toInt(&numeric);
        if (numeric)
            display_ = QStringLiteral(":%1").arg(number);
    }
    ~PrivateXServer()
    {
        server_.terminate();
        if (!server_.waitForFinished(30000))
            server_.kill();
        server_.waitForFinished(30000);
    }
    /// ":N", or empty when the server did not start.
    QString display() const { return display_; }
    bool isRunning() const { return server_.state() == QProcess::Running; }

private:
    QProcess server_;
    QString display_;
};

/// What an X client prints for `arguments` on `display`.
QString xOutput(const QString& display, const QString& program, const QStringList& arguments)
{
    QProcess client;
    client.start(program, QStringList{QStringLiteral("-display"), display} + arguments);
    client.waitForFinished(30000);
    return QString::fromLatin1(client.readAllStandardOutput());
}

/// The identifier of the app's shown window: of class "sonarium", with a size of its own, and
/// mapped (Qt sets a window's properties before it maps it).
QString appWindowOn(const QString& display)
{
    static const QRegularExpression appWindow(QStringLiteral(R"((0x[0-9a-f]+) .*\("sonarium" "[^"]*"\)\s+(\d+)x(\d+))"));
    for (const QRegularExpressionMatch& match : appWindow.globalMatch(xOutput(display, QStringLiteral("xwininfo"),
                                                                            {QStringLiteral("-root"), QStringLiteral("-tree")}))) {
        if (match.captured(2).toInt() > 100 && match.captured(3).toInt() > 100
            && xOutput(display, QStringLiteral("xwininfo"), {QStringLiteral("-id"), match.captured(1)}).contains(QStringLiteral("IsViewable")))
            return match.captured(1);
    }
    return {};
}

/// The end of what was written to the file at `path`.
QByteArray said(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().right(4000) : QByteArray("(nothing)");
}

}  // namespace

TEST(WindowProperties, TheMainWindowIsNamedForEveryWindowManagerAndCarriesItsIcon)
{
    for (const char* program : {"Xvfb", "xprop", "xwininfo"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
            GTEST_FAIL() << program << " is missing (scripts/install-deps installs xvfb and x11-utils)";
    PrivateXServer x;
    ASSERT_FALSE(x.display().isEmpty()) << "Xvfb did not start";

    QProcess app;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME",
                             "XDG_STATE_HOME"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("DISPLAY"), x.display());
    app.setProcessEnvironment(environment);
    // What the app says goes to a file, so a launch that ends early says why.
    const QString log = TestSupport::tempPath("app.log");
    app.setStandardOutputFile(QProcess::nullDevice());
    app.setStandardErrorFile(log);
    app.start(QStringLiteral(SONARIUM_APP_PATH), {});
    ASSERT_TRUE(app.waitForStarted(30000));
    QString window;
    const bool shown = waitUntil([&] {
        window = appWindowOn(x.display());
        return !window.isEmpty() || app.state() == QProcess::NotRunning;
    });
    const QString names = window.isEmpty() ? QString()
                                           : xOutput(x.display(), QStringLiteral("xprop"),
                                                     {QStringLiteral("-id"), window, QStringLiteral("WM_NAME"), QStringLiteral("_NET_WM_NAME")});
    // The icon as 32-bit numbers: width, height, then width x height pixels, for each size (all of
    // it: xprop reads 250000 bytes unless told more).
    const QString icon = window.isEmpty() ? QString()
                                          : xOutput(x.display(), QStringLiteral("xprop"),
                                                    {QStringLiteral("-id"), window, QStringLiteral("-len"), QStringLiteral("4000000"),
                                                     QStringLiteral("-notype"), QStringLiteral("-f"),
                                                     QStringLiteral("_NET_WM_ICON"), QStringLiteral("32c"), QStringLiteral("_NET_WM_ICON")});
    const bool endedByItself = app.state() == QProcess::NotRunning;
    const bool serverRan = x.isRunning();
    app.terminate();
    if (!app.waitForFinished(30000))
        app.kill();
    app.waitForFinished(30000);

    ASSERT_TRUE(shown && !window.isEmpty())
        << "the app showed no window; "
        << (endedByItself ? qPrintable(QStringLiteral("it ended by itself (%1 %2)")
                                           .arg(app.exitStatus() == QProcess::CrashExit ? QStringLiteral("crashed, signal")
                                                                                       : QStringLiteral("exit code"))
                                           .arg(app.exitCode()))
                          : "it was still running")
        << (serverRan ? "" : "; the X server had ended") << "; it said:\n"
        << said(log).toStdString();
    EXPECT_TRUE(names.contains(QStringLiteral("WM_NAME(STRING) = \"Sonarium\""))) << names.toStdString();
    EXPECT_TRUE(names.contains(QStringLiteral("_NET_WM_NAME(UTF8_STRING) = \"Sonarium\""))) << names.toStdString();
    const QStringList numbers = icon.section(QLatin1Char('='), 1).split(QLatin1Char(','), Qt::SkipEmptyParts);
    ASSERT_GE(numbers.size(), 2) << "no _NET_WM_ICON: " << icon.left(200).toStdString();
    const qsizetype width = numbers[0].trimmed().toLongLong(), height = numbers[1].trimmed().toLongLong();
    EXPECT_EQ(width, 512);
    EXPECT_EQ(height, 512);
    EXPECT_GE(numbers.size(), 2 + width * height) << "the icon's pixels are all there";
}
