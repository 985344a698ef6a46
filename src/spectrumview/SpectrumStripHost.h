#pragma once
#include <QWidget>

/// A host of the shared live spectrum (the main screen's strip, the analyser, a record's
/// details). The shared spectrum lives for the whole process, so the host hands it back
/// (without a parent) instead of destroying it with itself. Main thread only.
class SpectrumStripHost : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    ~SpectrumStripHost() override;
};
