#pragma once

#include "ModuleOptions.h"

#include <fuzzer/FuzzedDataProvider.h>

/// Options of the virtual module chosen by the fuzzer: memory, clock, trigger
/// delay and at most one fault.
vmodule::ModuleOptions chosenModuleOptions(FuzzedDataProvider& input);
