/*
 * Keeps a process-wide table from names to view factories: registerNib adds or replaces a factory
 * under a name, isRegistered checks for a name, and instantiate runs the named factory and logs a
 * warning when that gives no view.
 */
#include "platform/views/Nib.h"

#include <QHash>
#include <QLoggingCategory>

#include "platform/views/ProcessWide.h"

Q_DECLARE_LOGGING_CATEGORY(lcViewController)

namespace {

QHash<QString, Nib::ViewFactory>& factories()
{
    static ProcessWide<QHash<QString, Nib::ViewFactory>> nibs;
    return nibs.get();
}

}  // namespace

namespace Nib {

void registerNib(const QString& name, ViewFactory factory)
{
    factories().insert(name, std::move(factory));
}

bool isRegistered(const QString& name)
{
    return factories().contains(name);
}

QWidget* instantiate(const QString& name)
{
    // An unknown name yields an empty factory, which converts to false.
    const auto factory = factories().value(name);
    QWidget* view = factory ? factory() : nullptr;
    if (!view)
        qCWarning(lcViewController) << "No interface file" << name;
    return view;
}

}  // namespace Nib
