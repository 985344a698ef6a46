#pragma once

/// The band layout of a microphone profile. Profiles hold eleven bands (30 Hz to 20 kHz) and
/// still write 10 here: the number is part of the stored format and is ignored when read.
enum class BandsCount { ten = 10 };
