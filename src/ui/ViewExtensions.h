#pragma once
#include <QColor>
#include <QPointF>
#include <QSizeF>

class QWidget;

/// Shadows, rounded corners and a glow for any widget. Main thread only.
namespace ViewExtensions {

/// A drop shadow (offset, blur radius, opacity, colour); `cornerRadius` rounds the widget too.
void addShadow(QWidget* view, const QSizeF& offset, double radius, double opacity, const QColor& color,
               double cornerRadius);
/// Rounds the widget's corners and clips its content to them (a styled widget takes it as its
/// cornerRadius, any other widget as a mask of its current size).
void addCornerRadius(QWidget* view, double radius);

/// The widget's glow view (a copy of its silhouette in the glow colour, just above it in its
/// parent), or null when it is not glowing.
QWidget* glowView(const QWidget* view);
/// Starts a glow unless one exists: the silhouette fades between the two intensities (as
/// opacities), back and forth while `repeat`, once otherwise.
void startGlowing(QWidget* view, const QColor& color, double fromIntensity, double toIntensity, bool repeat);
void startGlowing(QWidget* view, const QColor& color, double intensity);
void startGlowing(QWidget* view);
/// Glows for half a second.
void glowOnce(QWidget* view);
/// A short white glow centred on `location` inside `inView`, removed at the next turn of the main
/// queue.
void glowOnceAtLocation(QWidget* view, const QPointF& location, QWidget* inView);
void stopGlowing(QWidget* view);

}  // namespace ViewExtensions
