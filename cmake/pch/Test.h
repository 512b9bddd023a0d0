// Test executables add GoogleTest to their tier's headers.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>
