#pragma once
#include <QString>
#include <QVariantMap>

/// Event counters by key, kept as one dictionary in the user-defaults store under
/// "sonarium.eventsDefaultsKey". Counters only grow. Main thread only.
class UserDefaultsEventLogger {
public:
    static UserDefaultsEventLogger& sharedLogger();

    /// Adds one to the counter (a missing or non-numeric entry counts as 0), stores the whole
    /// dictionary and answers the new count.
    qint64 addEventWithKey(const QString& key);
    /// The counter, 0 when missing or not a number. Does not write the store.
    qint64 countOfEventWithKey(const QString& key);

private:
    UserDefaultsEventLogger();
    QVariantMap valuesDict_;
};
