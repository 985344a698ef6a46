#pragma once
#include <QList>
#include <QPair>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <functional>

/// A small fixed-step physics world for the mini game, in scene points with y pointing up:
/// static edge loops (rectangle outlines) and dynamic rectangles under gravity, impulses, and
/// category contacts. A dynamic body touching an edge loop's outline is pushed back out of it
/// (it rests on a floor, stops under a ceiling), and a contact is reported once per touch when
/// either body's category is in the other's contact-test mask.
/// Main thread only.
class GamePhysicsWorld {
public:
    /// Points per second squared: 9.8 m/s² at 150 points per metre.
    static constexpr double kGravity = -9.8 * 150;
    static constexpr double kStepSeconds = 1.0 / 60.0;

    struct Body {
        int id = 0;
        bool dynamic = false;
        QRectF frame;          ///< the rectangle (dynamic) or the loop's outline (static)
        QPointF velocity;      ///< points per second (dynamic)
        double mass = 1;       ///< kg
        quint32 category = 0;
        quint32 contactTestMask = 0;
    };

    /// Answers the new body's id.
    int addEdgeLoop(const QRectF& frame, quint32 category, quint32 contactTestMask);
    int addDynamicRectangle(const QRectF& frame, double mass, quint32 category, quint32 contactTestMask);
    void removeBody(int id);
    void removeAll();
    Body* body(int id);
    /// A static body moved or resized by the game (scrolling pipes).
    void setFrame(int id, const QRectF& frame);

    /// Changes velocity by impulse / mass (N s -> points per second, as the game tunes it).
    void applyImpulse(int id, const QPointF& impulse);

    /// Called with (a, b) for every new contact.
    void setContactHandler(std::function<void(const Body& a, const Body& b)> handler) { onContact_ = std::move(handler); }

    /// Advances one fixed step.
    void step();

private:
    static bool touchesOutline(const QRectF& box, const QRectF& loop);

    QList<Body> bodies_;
    QList<QPair<int, int>> touching_;
    std::function<void(const Body&, const Body&)> onContact_;
    int nextId_ = 1;
};
