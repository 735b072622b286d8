#pragma once

#include "core/Capture.h"
#include "view/ViewState.h"

/// A capture with the view's state over it, as the window shows it: what the
/// view's functions, the files and the decoders are tested on.
struct ViewedCapture {
    Capture capture;
    ViewState view;
};
