// Precompiled header of the test programs: the library's one plus GoogleTest and GoogleMock,
// which every test file includes.
#pragma once
#include "../../src/pch.h"
#ifdef __cplusplus
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#endif
