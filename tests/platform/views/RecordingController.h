/*
 * Writes each life-cycle call of a screen into a list shared with the test, as the name, a dot and
 * the call. Tests can then compare the order of calls across several screens. The log is not
 * owned: it must be non-null and outlive the controller.
 */
#pragma once
#include <QStringList>

#include "platform/views/ViewController.h"

/// A screen that writes every life-cycle call into a shared log as "<name>.<call>".
class RecordingController : public ViewController {
public:
    RecordingController(QString name, QStringList* log, QObject* parent = nullptr)
        : ViewController(parent), name_(std::move(name)), log_(log)
    {
    }

    QString name() const { return name_; }

    // A null parent means the screen is being removed from its container, logged as
    // willMoveToNoParent.
    void willMoveToParentViewController(ViewController* parent) override
    {
        record(parent ? "willMoveToParent" : "willMoveToNoParent");
    }
    void didMoveToParentViewController(ViewController* parent) override
    {
        record(parent ? "didMoveToParent" : "didMoveToNoParent");
    }

protected:
    void viewDidLoad() override { record("viewDidLoad"); }
    void viewWillAppear(bool) override { record("viewWillAppear"); }
    void viewDidAppear(bool) override { record("viewDidAppear"); }
    void viewWillDisappear(bool) override { record("viewWillDisappear"); }
    void viewDidDisappear(bool) override { record("viewDidDisappear"); }

private:
    void record(const char* call) { log_->append(name_ + QLatin1Char('.') + QLatin1String(call)); }

    QString name_;
    QStringList* log_;
};
