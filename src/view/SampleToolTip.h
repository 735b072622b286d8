#pragma once

#include "core/Capture.h"
#include "view/ViewState.h"

#include <QLocale>
#include <QString>

#include <array>

/// The tooltip of the trace area at a pointer position (user coordinates, see
/// TraceMapping): the sample's index, its time relative to the trigger with a
/// sign in the readouts' units and number format, its value in binary and hex;
/// over the row of a shown channel also the channel's name and level. Empty
/// where there is no sample (no aligned capture, beside the capture).
QString sampleToolTip(const Capture& capture, const ViewState& view, double X, double Y,
                      const std::array<bool, 8>& shown, const std::array<QString, 8>& names, const QLocale& locale);
