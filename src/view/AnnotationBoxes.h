#pragma once

#include "analysis/WordSearch.h"
#include "decode/BusDecoding.h"
#include "view/PixelRuns.h"
#include "view/SurfaceScale.h"
#include "view/ViewState.h"

#include <QString>

#include <functional>
#include <span>
#include <vector>

/// How the labels of the decoded words write their values.
enum class WordRadix { Hex, Decimal, Binary, Ascii };

/// The fill colours of the word boxes, as 0xRRGGBB; none is a trace colour.
enum class AnnotationColour : uint32_t {
    Word = 0x1F4E8C,     ///< an SPI or UART word, an I²C data byte
    Error = 0xD01010,    ///< a word with an error mark
    Hit = 0xE08000,      ///< a word of a search hit
    Start = 0x1E7B36,    ///< I²C start and repeated start
    Stop = 0x7B1FA2,     ///< I²C stop
    Address = 0x00838F,  ///< I²C address byte
    Ack = 0x4A5A64,      ///< I²C ACK
    Nack = 0xB0407A,     ///< I²C NACK
};

/// A word's value as its label writes it: hex "$A5", decimal "165", binary
/// with one digit per data bit, ASCII the character when printable (else
/// hex). I²C conditions and acknowledges are "S", "Sr", "P", "A", "N"; an
/// address gets " R" or " W"; an incomplete word is "?".
QString wordLabel(const DecodedWord& word, bool miso, WordRadix radix);

/// One box of a decoded word on the trace area, in pixels (edges included),
/// already limited to the surface and to the columns being drawn.
struct AnnotationBox {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    uint32_t colour = 0;  ///< 0xRRGGBB
    QString label;        ///< empty when the visible box is narrower than its label
    int wordIndex = 0;    ///< index of the word in the decoded list

    friend bool operator==(const AnnotationBox&, const AnnotationBox&) = default;
};

/// What the boxes are made from: the words of one decoder over the capture,
/// the decoder's options (they say which channels carry data), the search
/// hits in those words and the radix of the labels.
struct AnnotationSource {
    std::span<const DecodedWord> words;
    BusOptions options;
    std::span<const WordHit> hits;
    WordRadix radix = WordRadix::Hex;
};

/// The boxes of the words whose samples lie in X_Anfang … X_Ende (sample
/// indexes, inclusive), clipped to the columns of that range as the traces
/// place them (TraceMapping, `scale` of the trace area, b + 1 samples across).
///
/// A word's box starts in the first column of its first sample (the column
/// of x = first − W) and ends in the last column of its last sample that is
/// not shared with the next one (the column of x = last + 1 − W, less one,
/// but never left of the column of x = last − W). It lies in the strip of
/// its data channel below the channel's low level and above the next
/// channel's high level (SPI: MOSI and MISO each their own), hidden channels
/// included. `labelWidth` gives a label's width in pixels; a label is kept
/// when it and a pixel each side fit into the visible part of the box.
std::vector<AnnotationBox> annotationBoxes(const AnnotationSource& source, const Capture& capture,
                                           const ViewState& view, int X_Anfang, int X_Ende, const SurfaceScale& scale,
                                           const std::function<int(const QString&)>& labelWidth);

/// The boxes' fills as pixel runs to write onto the trace area: a later box
/// covers an earlier one of its strip where they share a column. Touching
/// boxes of one colour in a strip go into one run.
PixelRuns annotationPixels(std::span<const AnnotationBox> boxes);
