#pragma once

/// Which transition a panel's drag drives: the presentation (catching the panel while it slides
/// in) or, once the panel is shown, its dismissal.
enum class TransitionDirection { present, dismiss };
