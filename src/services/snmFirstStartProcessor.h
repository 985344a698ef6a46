#pragma once
#include <QString>
#include <QVariantMap>

/// Records, once per feature version, the remote-configuration values that shaped this
/// installation, and keeps them all in "userProperties.plist" in the documents folder, which
/// accompanies every issue report. Each versioned step hands its properties to the analytics
/// facade only the first time its once-only key is seen; on every run its properties are merged
/// into the file without replacing a value already there. Main thread.
class snmFirstStartProcessor {
public:
    snmFirstStartProcessor() = delete;

    /// Runs every step, writes the file, attaches it to the issue-report service and runs
    /// fireFirstStartExecution(). Called when the splash screen moves on.
    static void fireFirstSetupFirebaseParams();

    /// The merge step: when `onceOnlyKey` is new, hands `properties` to the analytics facade;
    /// then adds each property whose name `fileDictionary` lacks.
    static void setNewProperties(const QVariantMap& properties, const QString& onceOnlyKey, QVariantMap& fileDictionary);

    /// The cohort properties (week, day and month of the first run), once per installation.
    static void fireFirstStartExecution();

    /// The documents folder's "userProperties.plist".
    static QString userPropertiesFilePath();
};
