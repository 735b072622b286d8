#pragma once

#include "view/AnnotationBoxes.h"

class DrawSurface;

/// Draws the boxes of `source`'s words over the samples X_Anfang … X_Ende onto
/// the trace area `surface` (scaled to the view as Update_View scales it),
/// with their labels in white where they fit.
void drawWordBoxes(DrawSurface& surface, const AnnotationSource& source, const Capture& capture, const ViewState& view,
                   int X_Anfang, int X_Ende);
