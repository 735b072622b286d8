#pragma once

#include "ModuleOptions.h"

#include <fuzzer/FuzzedDataProvider.h>

/// Options of the virtual module chosen by the fuzzer: memory, clock, trigger
/// delay, at most one fault, and with the bytes left over a varied signal and
/// a vanishing at a capture.
vmodule::ModuleOptions chosenModuleOptions(FuzzedDataProvider& input);
