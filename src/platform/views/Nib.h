#pragma once
#include <QString>
#include <QWidget>

#include <functional>

/// Named view factories, in place of interface files: a component registers how to build the
/// view (a cell, a popup frame) that a name stands for, and others build it by that name.
/// Registered at start-up; cleared between tests.
/// Main thread only.
namespace Nib {

using ViewFactory = std::function<QWidget*()>;

/// Registers (or replaces) the factory for `name`.
void registerNib(const QString& name, ViewFactory factory);
bool isRegistered(const QString& name);

/// A new view built by `name`'s factory, without a parent; none (logged) when the name is not
/// registered.
QWidget* instantiate(const QString& name);

}  // namespace Nib
