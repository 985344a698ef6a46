#pragma once
#include <QByteArray>
#include <QString>

// Resources shipped with the application (the files under resources/, compiled in as Qt
// resources). Any thread.
namespace Bundle {

/// ":/<name>.<type>" searched in the resource root and then in `subdirectory` when given;
/// empty when there is no such resource. An empty type means `name` already has its suffix.
QString pathForResource(const QString& name, const QString& type, const QString& subdirectory = {});

/// The resource's bytes; empty (and a logged error) when it is missing.
QByteArray dataForResource(const QString& name, const QString& type, const QString& subdirectory = {});

}  // namespace Bundle
