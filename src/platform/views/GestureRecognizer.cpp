/*
 * Routes mouse input to recognisers through a single dispatcher, created on first use as a child
 * of the application and installed as its event filter. It feeds left-button presses, moves and
 * releases to each enabled recogniser whose visible view contains the pressed widget. Recognisers
 * register in their constructor and leave in their destructor, and participants are held through
 * QPointer so one deleted mid-press drops out. When a recogniser recognises, setState() calls back
 * into the dispatcher, which drops the rivals still in Possible and, if asked, cancels the
 * widget's own press so the rest of it is swallowed. After an ended, cancelled or failed gesture,
 * setState() returns the recogniser to Possible and calls reset().
 */
#include "platform/views/GestureRecognizer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>

#include <vector>

// Routes mouse presses to the recognisers of the pressed widget and its ancestors, and settles
// which recogniser wins. One per application, installed as an application event filter.
class GestureDispatcher : public QObject {
public:
    static GestureDispatcher& instance()
    {
        // First reached from the first recogniser's constructor, so qApp must exist by then; the
        // application object owns the dispatcher.
        static auto* dispatcher = new GestureDispatcher(qApp);
        return *dispatcher;
    }

    void add(GestureRecognizer* recognizer) { recognizers_.push_back(recognizer); }
    void remove(GestureRecognizer* recognizer)
    {
        std::erase(recognizers_, recognizer);
        // Also drops participants whose QPointer is already null, so the list keeps only live
        // recognisers.
        std::erase_if(participants_, [recognizer](const auto& p) { return p == recognizer || !p; });
    }

    // A participant changed state (possibly outside an event, like a long press's timer).
    void stateChanged(GestureRecognizer* recognizer)
    {
        const auto state = recognizer->state();
        // A continuous gesture counts at Began, a discrete one at Ended; a tap reaching Ended
        // counts, while a pan reaching Ended does not, having counted at Began.
        const bool recognised = state == GestureRecognizer::State::Began
                                || (state == GestureRecognizer::State::Ended && !recognizer->isContinuous());
        if (!recognised)
            return;
        // Rivals still in Possible stop tracking and are erased just below; any that had already
        // begun keep the press.
        for (const auto& other : participants_)
            if (other && other != recognizer && other->state_ == GestureRecognizer::State::Possible)
                other->tracking_ = false;
        std::erase_if(participants_, [](const auto& p) { return !p || !p->tracking_; });
        if (recognizer->cancelsTouchesInView())
            cancelPressedWidget();
    }

    void cancelParticipants()
    {
        // Iterates a copy because cancel() emits action(), and its handlers may add or delete
        // recognisers and so change participants_.
        auto participants = participants_;
        for (const auto& participant : participants)
            if (participant)
                participant->cancel();
        participants_.clear();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
            // sendingCancel_ keeps the synthetic release from cancelPressedWidget() out of the
            // recognisers; the filter never consumes that event.
            if (sendingCancel_ || !watched->isWidgetType())
                return false;
            return mouseEvent(static_cast<QWidget*>(watched), static_cast<QMouseEvent*>(event));
        case QEvent::Hide:
            if (watched->isWidgetType())
                cancelParticipantsInside(static_cast<QWidget*>(watched));
            return false;
        case QEvent::ApplicationDeactivate:
            cancelParticipants();
            return false;
        default:
            return false;
        }
    }

private:
    explicit GestureDispatcher(QObject* parent) : QObject(parent) { qApp->installEventFilter(this); }

    bool mouseEvent(QWidget* widget, QMouseEvent* event)
    {
        const QPointF global = event->globalPosition();
        // The timestamp and global position together identify one physical event as Qt passes it
        // up the parent chain.
        const auto time = static_cast<qint64>(event->timestamp());
        if (event->type() == QEvent::MouseButtonPress) {
            if (event->button() != Qt::LeftButton)
                return false;
            // Qt hands a press nobody accepted on to the parent widgets; that is the same press.
            const bool propagated = pressed_ && widget->isAncestorOf(pressed_) && time == pressTime_ && global == pressGlobal_;
            if (propagated)
                return false;
            // A new press ends whatever is left of the previous one (a press whose release never
            // came, or one cancelled while held).
            cancelParticipants();
            swallowing_ = false;
            pressed_ = widget;
            pressTime_ = time;
            pressGlobal_ = global;
            // Clears the duplicate-move check so the first move of the new press is always
            // delivered.
            lastMoveTime_ = -1;
            for (GestureRecognizer* recognizer : recognizers_) {
                QWidget* view = recognizer->view();
                if (!recognizer->isEnabled() || !view || !view->isVisible() || !(view == widget || view->isAncestorOf(widget)))
                    continue;
                // Only a button pressed inside the view is left alone; a press on the view itself
                // still goes to the recogniser.
                if (recognizer->yieldsToControls() && widget != view && qobject_cast<QAbstractButton*>(widget))
                    continue;
                participants_.push_back(recognizer);
            }
            // Iterates a copy because touchBegan() may call setState(), and stateChanged() erases
            // from participants_.
            for (const auto& participant : std::vector(participants_)) {
                if (!participant)
                    continue;
                participant->tracking_ = true;
                participant->startLocation_ = participant->currentLocation_ = global;
                participant->touchBegan(global, time);
            }
            // Removes participants that failed or finished while handling touchBegan().
            prune();
            return false;
        }
        // With no participants and nothing swallowed, moves and releases pass to the widgets
        // untouched.
        if (participants_.empty() && !swallowing_)
            return false;
        const bool release = event->type() == QEvent::MouseButtonRelease;
        if (event->type() == QEvent::MouseMove && !(event->buttons() & Qt::LeftButton))
            return false;
        if (release && event->button() != Qt::LeftButton)
            return false;
        // Like presses, moves nobody accepts travel on to the parents: count each move once.
        if (!release && time == lastMoveTime_ && global == lastMoveGlobal_)
            return swallowing_;
        lastMoveTime_ = time;
        lastMoveGlobal_ = global;
        for (const auto& participant : std::vector(participants_)) {
            if (!participant || !participant->tracking_)
                continue;
            participant->currentLocation_ = global;
            if (release)
                participant->touchEnded(global, time);
            else
                participant->touchMoved(global, time);
        }
        prune();
        // Read after the moves are delivered, since a participant may recognise inside
        // touchMoved() and turn swallowing on.
        const bool swallow = swallowing_;
        if (!release && !swallow)
            return false;
        // A release closes the press: participants left over stop tracking and the press state is
        // cleared, so the next press starts fresh.
        if (release) {
            for (const auto& participant : participants_)
                if (participant)
                    participant->tracking_ = false;
            participants_.clear();
            swallowing_ = false;
            pressed_ = nullptr;
        }
        // True consumes the event, so a widget whose press was cancelled never sees the real
        // release.
        return swallow;
    }

    // The pressed widget loses its press: a release far outside it, which no button takes as a
    // click. The rest of the press goes only to the recognisers.
    void cancelPressedWidget()
    {
        // Runs once per press; swallowing is set even without a pressed widget, so the rest of the
        // press still goes only to recognisers.
        if (swallowing_)
            return;
        swallowing_ = true;
        if (!pressed_)
            return;
        // The point lies far outside the widget in its own coordinates and is mapped to global for
        // the event, so no button takes the release as a click.
        const QPointF far(-100000, -100000);
        QMouseEvent release(QEvent::MouseButtonRelease, far, pressed_->mapToGlobal(far), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        sendingCancel_ = true;
        QApplication::sendEvent(pressed_, &release);
        sendingCancel_ = false;
    }

    void cancelParticipantsInside(QWidget* hidden)
    {
        auto participants = participants_;
        for (const auto& participant : participants)
            if (participant && participant->view() && (participant->view() == hidden || hidden->isAncestorOf(participant->view())))
                participant->cancel();
        prune();
    }

    void prune()
    {
        std::erase_if(participants_, [](const auto& p) { return !p || !p->tracking_; });
    }

    std::vector<GestureRecognizer*> recognizers_;
    // The recognisers watching the current press; QPointer because any of them may be deleted
    // mid-press.
    std::vector<QPointer<GestureRecognizer>> participants_;
    QPointer<QWidget> pressed_;
    qint64 pressTime_ = 0;
    QPointF pressGlobal_;
    qint64 lastMoveTime_ = -1;
    QPointF lastMoveGlobal_;
    // True once a recogniser has cancelled the pressed widget; the remaining moves and the release
    // of this press are then consumed.
    bool swallowing_ = false;
    bool sendingCancel_ = false;
};

// The view is the parent, so the recogniser is deleted with its view.
GestureRecognizer::GestureRecognizer(QWidget* view) : QObject(view), view_(view)
{
    GestureDispatcher::instance().add(this);
}

GestureRecognizer::~GestureRecognizer()
{
    GestureDispatcher::instance().remove(this);
}

void GestureRecognizer::setEnabled(bool enabled)
{
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    if (!enabled)
        cancel();
}

QPointF GestureRecognizer::locationInView(const QWidget* view) const
{
    return view ? view->mapFromGlobal(currentLocation_) : currentLocation_;
}

void GestureRecognizer::cancel()
{
    // Nothing to end when it is neither tracking a press nor past Possible.
    if (!tracking_ && state_ == State::Possible)
        return;
    // For example, a pan at Changed becomes Cancelled, while a long press still Possible during
    // the hold becomes Failed.
    const bool began = state_ == State::Began || state_ == State::Changed;
    setState(began ? State::Cancelled : State::Failed);
}

void GestureRecognizer::setState(State state)
{
    state_ = state;
    const bool finished = state == State::Ended || state == State::Cancelled || state == State::Failed;
    if (finished)
        tracking_ = false;
    // The dispatcher hears before the action goes out, so rivals are dropped and the widget's
    // press is cancelled before any handler runs.
    GestureDispatcher::instance().stateChanged(this);
    // A pan sends for Began, Changed, Ended and Cancelled; a tap sends only for Ended.
    const bool sends = isContinuous() ? (state != State::Possible && state != State::Failed) : state == State::Ended;
    // An action handler may delete this recogniser, so the reset below runs only if it is still
    // alive.
    QPointer<GestureRecognizer> guard(this);
    if (sends)
        emit action(this);
    if (guard && finished) {
        // Reset runs after the action, so handlers still read the final state and location.
        state_ = State::Possible;
        reset();
    }
}
