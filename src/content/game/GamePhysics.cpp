/*
 * Keeps every body in one flat list searched by id; ids come from nextId_, which only counts up,
 * and removeAll does not reset it, so an id is never handed out twice. step() moves each dynamic
 * body by gravity and its velocity, pushes it back out of any static outline it crosses, and
 * collects the (mover, edge) pairs touching after this step. Only pairs absent from the previous
 * step's touching_ reach the contact handler, so touching_ must be replaced at the end of each
 * step.
 */
#include "content/game/GamePhysics.h"

#include <algorithm>

int GamePhysicsWorld::addEdgeLoop(const QRectF& frame, quint32 category, quint32 contactTestMask)
{
    // An edge loop gets mass 0 and no velocity, so applyImpulse ignores it and step never moves
    // it.
    bodies_.append({nextId_, false, frame, {}, 0, category, contactTestMask});
    return nextId_++;
}

int GamePhysicsWorld::addDynamicRectangle(const QRectF& frame, double mass, quint32 category, quint32 contactTestMask)
{
    bodies_.append({nextId_, true, frame, {}, mass, category, contactTestMask});
    return nextId_++;
}

void GamePhysicsWorld::removeBody(int id)
{
    bodies_.removeIf([id](const Body& body) { return body.id == id; });
    // Dropping the body's pairs keeps touching_ from holding an id that no longer exists.
    touching_.removeIf([id](const QPair<int, int>& pair) { return pair.first == id || pair.second == id; });
}

void GamePhysicsWorld::removeAll()
{
    bodies_.clear();
    touching_.clear();
}

// Linear search. The returned pointer points into bodies_ and must not be kept across an add or
// remove, since either can move or drop the element.
GamePhysicsWorld::Body* GamePhysicsWorld::body(int id)
{
    for (Body& body : bodies_)
        if (body.id == id)
            return &body;
    return nullptr;
}

void GamePhysicsWorld::setFrame(int id, const QRectF& frame)
{
    if (Body* b = body(id))
        b->frame = frame;
}

void GamePhysicsWorld::applyImpulse(int id, const QPointF& impulse)
{
    Body* b = body(id);
    // Unknown ids, static bodies and zero mass are ignored, which avoids a division by zero.
    // Example: impulse (0, 40) on mass 0.1 adds 400 points per second upward.
    if (b && b->dynamic && b->mass > 0)
        b->velocity += impulse / b->mass;
}

bool GamePhysicsWorld::touchesOutline(const QRectF& box, const QRectF& loop)
{
    // Overlapping the loop's area without lying wholly inside it means crossing its outline.
    return box.intersects(loop) && !loop.adjusted(0.001, 0.001, -0.001, -0.001).contains(box);
}

void GamePhysicsWorld::step()
{
    QList<QPair<int, int>> touchingNow;
    for (Body& mover : bodies_) {
        if (!mover.dynamic)
            continue;
        const QRectF before = mover.frame;
        // Velocity first, then position. From rest, one step gives a velocity of -24.5 and a fall
        // of about 0.41 points.
        mover.velocity.ry() += kGravity * kStepSeconds;
        mover.frame.translate(mover.velocity * kStepSeconds);
        // as_const keeps the range loop from detaching the list while `mover` refers into it.
        for (const Body& edge : std::as_const(bodies_)) {
            if (edge.dynamic || !touchesOutline(mover.frame, edge.frame))
                continue;
            touchingNow.append({mover.id, edge.id});
            // Back to the side of the outline the mover came from (y points up: a QRectF's
            // top() is its lowest edge), which stops its vertical motion. Side hits (a pipe's
            // flank) are not pushed back and keep the vertical speed: the mover falls on past
            // the flank instead of being held against it.
            constexpr double kSlack = 0.001;
            bool stoppedVertically = false;
            // The mover started inside the loop (the scene's outline), so it is clamped back in on
            // whichever side it crossed.
            if (edge.frame.adjusted(-kSlack, -kSlack, kSlack, kSlack).contains(before)) {
                if (mover.frame.top() < edge.frame.top()) {
                    mover.frame.moveTop(edge.frame.top());
                    stoppedVertically = true;
                }
                if (mover.frame.bottom() > edge.frame.bottom()) {
                    mover.frame.moveBottom(edge.frame.bottom());
                    stoppedVertically = true;
                }
            } else if (before.top() >= edge.frame.bottom() - kSlack) {
                mover.frame.moveTop(edge.frame.bottom());
                stoppedVertically = true;
            } else if (before.bottom() <= edge.frame.top() + kSlack) {
                mover.frame.moveBottom(edge.frame.top());
                stoppedVertically = true;
            }
            if (stoppedVertically)
                mover.velocity.setY(0);
        }
    }
    // Only pairs new since the last step are reported, and only when the masks match. Example:
    // bird category 2 against a pipe's mask 2 gives 2 & 2, which is non-zero, so the pair is
    // reported.
    for (const QPair<int, int>& pair : touchingNow) {
        if (touching_.contains(pair))
            continue;
        const Body* a = body(pair.first);
        const Body* b = body(pair.second);
        if (a && b && onContact_ && ((a->category & b->contactTestMask) || (b->category & a->contactTestMask)))
            onContact_(*a, *b);
    }
    // A pair that separates and then touches again is reported again.
    touching_ = touchingNow;
}
