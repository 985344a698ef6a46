#pragma once
#include <QByteArray>
#include <QString>

#include <functional>

// Folders the application keeps its files in, and the one atomic-write routine for stored state.
// Any thread.
namespace FileSystem {

/// Sets the application's name and identity so QStandardPaths answers Sonarium's folders.
void applyApplicationIdentity();

/// AppDataLocation + "/Documents" (created, 0700): records, exports, "userProperties.plist".
QString documentsDirectory();

/// The application's private scratch folder (reports, photos, movies): CacheLocation + "/tmp",
/// created 0700. It is used only while it is a real folder (not a link) owned by this user,
/// made private again when others could enter it; otherwise a fresh folder of this process in
/// the system temporary folder (0700, removed at exit) stands in, with a logged error.
QString temporaryDirectory();

/// Writes `bytes` to a temporary file beside `path`, fsyncs it and renames it over `path`, so a
/// crash leaves either the old or the new file, never a torn one. Creates missing folders.
/// `privateFile` makes the file 0600 and every folder it creates 0700 (each level, not only the
/// last). Answers false and logs the reason when any step fails; the old file is then untouched.
bool writeFileAtomically(const QString& path, const QByteArray& bytes, bool privateFile = true);

/// Creates a new file at `path` readable and writable by this account only (0600 from the first
/// moment, so no one else can open it meanwhile), for reading and writing. Never an existing
/// file and never through a link planted under the name. Answers the open descriptor (the
/// caller closes it), or -1 with a logged reason (errno set).
int createPrivateFile(const QString& path);

/// Test hook run after the temporary file is written and synced, just before the rename
/// (crash-consistency tests kill the process there). Empty by default.
void setBeforeCommitHookForTesting(std::function<void()> hook);

}  // namespace FileSystem
