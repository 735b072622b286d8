#pragma once

#include "core/Capture.h"
#include "view/ViewColour.h"
#include "view/ViewState.h"

#include <QLocale>
#include <QString>

#include <optional>
#include <vector>

/// The four readout boxes of one mark: its sample value in decimal ("0" to
/// "255"), hexadecimal ("$00" to "$FF") and binary, and its sample index.
struct MarkReadout {
    QString Dez;
    QString Hex;
    QString Bin;
    QString Pos;
};

/// A box over the full height of the overview strip (y 0 to 8), from x1 to x2
/// in sample indexes.
struct OverviewBox {
    int x1 = 0;
    int x2 = 0;
    ViewColour colour = ViewColour::Yellow;

    friend bool operator==(const OverviewBox&, const OverviewBox&) = default;
};

/// Everything `Show_Messwerte` writes. Besides these it always turns the status
/// lamp green.
struct Messwerte {
    /// Width of the overview strip in samples (Sample_Anzahl); while it is 0 no
    /// module has been identified and the strip is only cleared.
    int overviewWidth = 0;
    /// Drawn on the cleared strip in this order: visible window, trigger, markers.
    std::vector<OverviewBox> overviewBoxes;

    QString Position;  ///< the measured pair: "M1 - M2", "T - M1", "T - M2" or empty
    QString Takte;     ///< distance in samples
    QString Delta;     ///< distance as a time
    QString Frequenz;  ///< frequency of a signal whose period is the distance
    /// Unit labels; nothing means the label keeps its last text.
    std::optional<QString> Delta_Einheit;
    std::optional<QString> Frequenz_Einheit;

    MarkReadout T;    ///< the trigger: T_Dez, T_Hex, T_Bin, T_Pos
    MarkReadout C_1;  ///< marker 1: C_1_Dez ... C_1_Pos
    MarkReadout C_2;  ///< marker 2: C_2_Dez ... C_2_Pos

    /// The new Trigger_Anzahl when B_Auto is checked (shown in
    /// B_Trigger_Anzahl); nothing when it is not.
    std::optional<int16_t> Trigger_Anzahl;
};

/// Works out the readouts and the overview strip from the capture and the
/// view's state. `autoRepeat` tells whether B_Auto is checked: then each
/// refresh counts one more in Trigger_Anzahl, held at 32767. Times and
/// frequencies use the decimal separator of `locale`. A mark whose sample is
/// missing from the buffer shows its value boxes empty and still its position.
Messwerte readoutTexts(const Capture& capture, const ViewState& view, bool autoRepeat, const QLocale& locale);
