#include "platform/views/Nib.h"

#include <QHash>
#include <QLoggingCategory>

#include "platform/foundation/SharedInstances.h"

Q_DECLARE_LOGGING_CATEGORY(lcViewController)

namespace {

QHash<QString, Nib::ViewFactory>& factories()
{
    static QHash<QString, Nib::ViewFactory> nibs;
    static bool resetRegistered = false;
    if (!resetRegistered) {
        resetRegistered = true;
        SharedInstances::registerReset([] {
            nibs.clear();
            resetRegistered = false;
        });
    }
    return nibs;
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
    const auto factory = factories().value(name);
    QWidget* view = factory ? factory() : nullptr;
    if (!view)
        qCWarning(lcViewController) << "No interface file" << name;
    return view;
}

}  // namespace Nib
