#pragma once

/// The ear a test or a result value is about. Values are stored and compared as integers.
enum class TestEar : int {
    Left = 0,
    Right = 1,
    Both = 2,  ///< the test without headphones: both ears at once through the speaker
};
