// Everything of tests/support in one include.
#pragma once

#include "tests/support/Actions.h"
#include "tests/support/Input.h"
#include "tests/support/MessageBoxAnswerer.h"
#include "tests/support/MessageLog.h"
#include "tests/support/Pump.h"
#include "tests/support/FirstRunFlag.h"
