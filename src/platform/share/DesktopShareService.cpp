/*
 * Builds the desktop share sheet. share() keeps only the request's web links, adds file and link
 * actions to an action sheet shown over the presenter, and routes every way the sheet can end to
 * one shared completion. The static helpers do the work behind each action: saving copies under
 * free names, opening files in their default applications, putting links on the clipboard, and
 * handing links to the browser, with a follow-up alert when none opened.
 */
#include "platform/share/DesktopShareService.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QUrl>

#include <memory>

#include "platform/foundation/Localization.h"
#include "platform/registry/ServiceSlot.h"
#include "platform/views/AlertController.h"
#include "platform/views/DesktopBrowser.h"
#include "platform/views/ViewControllerLookup.h"

Q_LOGGING_CATEGORY(lcShare, "sonarium.platform.share")

ShareService& ShareService::shared()
{
    return ServiceSlot<ShareService>::getOr<DesktopShareService>();
}

void DesktopShareService::share(const Request& request, ViewController* presenter, Completion completion)
{
    // Exactly one answer, whichever way the sheet ends.
    auto answer = std::make_shared<Completion>(std::move(completion));
    // The completion is moved into a shared holder and taken out with std::exchange on first use,
    // so any later call finds it empty and does nothing.
    auto finish = [answer](bool handedOn) {
        if (Completion done = std::exchange(*answer, {}))
            done(handedOn);
    };
    const QList<QUrl> links = webLinks(request.links);
    // With no presenter, or nothing left once the non-web links are dropped, the answer is false
    // at once and no sheet is shown.
    if (!presenter || (request.files.isEmpty() && links.isEmpty())) {
        finish(false);
        return;
    }
    auto* sheet = new AlertController(request.title, request.message, AlertController::Style::ActionSheet);
    if (!request.files.isEmpty())
        addFileActions(sheet, request, finish);
    if (!links.isEmpty()) {
        sheet->addAction({Localization::localizedString(QStringLiteral("share.copy_link")), AlertAction::Style::Default,
                          [links, finish](const AlertAction&) {
                              copyLinks(links);
                              finish(true);
                          }});
        sheet->addAction({Localization::localizedString(QStringLiteral("share.open_in_browser")), AlertAction::Style::Default,
                          [links, finish](const AlertAction&) {
                              // finish waits for the launchers' answer, so the completion runs
                              // only after every link was tried; on failure the user is told
                              // first.
                              openInBrowser(links, [links, finish](bool opened) {
                                  if (!opened)
                                      tellNoBrowserOpened(links);
                                  finish(opened);
                              });
                          }});
    }
    sheet->addAction({Localization::localizedString(QStringLiteral("Cancel")), AlertAction::Style::Cancel,
                      [finish](const AlertAction&) { finish(false); }});
    presenter->presentViewController(sheet, true);
}

void DesktopShareService::addFileActions(AlertController* sheet, const Request& request, const std::function<void(bool)>& finish)
{
    // The lists are captured by value because the actions run after share() has returned.
    const QStringList files = request.files, names = request.fileNames;
    sheet->addAction({Localization::localizedString(QStringLiteral("share.save_copy")), AlertAction::Style::Default,
                      [files, names, finish](const AlertAction&) {
                          // One file gets a save dialog pre-filled with its offered name in the
                          // home folder, and several files get a folder chooser. An empty answer
                          // means the dialog was cancelled, which counts as not handed on.
                          const QString destination =
                              files.size() == 1
                                  ? QFileDialog::getSaveFileName(nullptr, QString(),
                                                                 QDir::home().filePath(offeredName(files, names, 0)))
                                  : QFileDialog::getExistingDirectory(nullptr, QString(), QDir::homePath());
                          finish(!destination.isEmpty() && saveCopies(files, destination, names));
                      }});
    sheet->addAction({Localization::localizedString(QStringLiteral("share.open_with")), AlertAction::Style::Default,
                      [files, finish](const AlertAction&) { finish(openWithDefaultApplications(files)); }});
}

QString DesktopShareService::offeredName(const QStringList& files, const QStringList& names, int index)
{
    // Only the name is taken: a name never leads the copy into another folder.
    const QString name = QFileInfo(names.value(index)).fileName();
    // names.value() gives an empty string past the end of names, so a file without a name falls
    // back to the stored file's own name.
    return name.isEmpty() ? QFileInfo(files.value(index)).fileName() : name;
}

QString DesktopShareService::freeNameIn(const QDir& folder, const QString& name)
{
    const QFileInfo info(name);
    // completeBaseName keeps every dot but the last. With "take.wav" and "take (2).wav" taken,
    // "take.wav" yields "take (3).wav"; "a.tar.gz" yields "a.tar (2).gz" and "notes" yields "notes
    // (2)".
    const QString base = info.completeBaseName(), suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    QString candidate = name;
    for (int n = 2; QFileInfo::exists(folder.filePath(candidate)); ++n)
        candidate = QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(suffix);
    return candidate;
}

bool DesktopShareService::saveCopies(const QStringList& files, const QString& destination, const QStringList& names)
{
    bool allCopied = true;
    for (int index = 0; index < files.size(); ++index) {
        const QString& file = files[index];
        // Into a folder nobody was asked about the files in it: a name taken there gets a number.
        // One file goes where the save dialog was told, which asked before replacing.
        const QString target =
            files.size() == 1 ? destination : QDir(destination).filePath(freeNameIn(QDir(destination), offeredName(files, names, index)));
        // Copying a file onto itself would remove the source below, so that case is skipped and
        // still counts as copied.
        if (QFileInfo(target).absoluteFilePath() == QFileInfo(file).absoluteFilePath())
            continue;
        // QFile::copy does not overwrite an existing file, so a file the save dialog agreed to
        // replace is removed first.
        if (QFile::exists(target))
            QFile::remove(target);
        // A failed copy does not stop the loop: the other files are still tried, and the result
        // reports false.
        if (!QFile::copy(file, target)) {
            qCWarning(lcShare) << "Could not save a copy of" << file << "as" << target;
            allCopied = false;
        }
    }
    return allCopied;
}

bool DesktopShareService::openWithDefaultApplications(const QStringList& files)
{
    bool allOpened = true;
    for (const QString& file : files) {
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(file))) {
            qCWarning(lcShare) << "No application opened" << file;
            allOpened = false;
        }
    }
    return allOpened;
}

QList<QUrl> DesktopShareService::webLinks(const QList<QUrl>& links)
{
    QList<QUrl> web;
    for (const QUrl& link : links) {
        const QString scheme = link.scheme().toLower();
        if (link.isValid() && !link.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")))
            web.append(link);
        else
            qCWarning(lcShare) << "Not a web link, not offered:" << link.toString();
    }
    return web;
}

void DesktopShareService::copyLinks(const QList<QUrl>& links)
{
    QStringList lines;
    for (const QUrl& link : links)
        lines.append(link.toString());
    QGuiApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
}

void DesktopShareService::tellNoBrowserOpened(const QList<QUrl>& links)
{
    // The browser sheet's words; here the addresses stand above them, as the alert's title, and
    // "Copy link" puts them on the clipboard. On whatever screen is in front once the answer came.
    ViewController* front = ViewControllerLookup::currentViewController();
    if (!front)
        return;  // no window to say it in; DesktopBrowser logged it
    QStringList addresses;
    for (const QUrl& link : links)
        addresses.append(link.toString());
    auto* alert = new AlertController(addresses.join(QLatin1Char('\n')),
                                      Localization::localizedString(QStringLiteral("browser.not_opened")),
                                      AlertController::Style::Alert);
    alert->addAction({Localization::localizedString(QStringLiteral("share.copy_link")), AlertAction::Style::Default,
                      [links](const AlertAction&) { copyLinks(links); }});
    alert->addAction({Localization::localizedString(QStringLiteral("Close")), AlertAction::Style::Cancel, {}});
    front->presentViewController(alert, true);
}

void DesktopShareService::openInBrowser(const QList<QUrl>& links, const std::function<void(bool)>& opened)
{
    // A browser took a link only once its launcher exits with success, so the answer waits for
    // every launcher; the application is the context, as the answer is owed whatever screen closed.
    struct Tally {
        qsizetype waiting = 0;
        bool allOpened = true;
    };
    // waiting starts at the link count and each launcher's answer lowers it by one. The answer
    // that brings it to 0 reports whether every launcher took its link, so opened runs once. links
    // must not be empty: with none, no launcher starts and opened is never called.
    auto tally = std::make_shared<Tally>(Tally{links.size(), true});
    for (const QUrl& link : links) {
        // DesktopBrowser logs a link no browser took.
        DesktopBrowser::open(link, QCoreApplication::instance(), [tally, opened](bool tookIt) {
            if (!tookIt)
                tally->allOpened = false;
            if (--tally->waiting == 0)
                opened(tally->allOpened);
        });
    }
}
