/*
 * Turns decoded bus words into coloured, labelled boxes on the trace area, and those boxes into
 * pixel runs. annotationBoxes picks the words that reach into the sample range, maps their samples
 * to columns through TraceMapping and the scale, and emits one box for each data channel of the
 * decoder. The box list is then input to annotationPixels, which merges neighbours strip by strip
 * and depends on the list's order, since a later box covers an earlier one. Nothing is kept
 * between calls.
 */
#include "view/AnnotationBoxes.h"

#include "view/TraceMapping.h"

#include <algorithm>
#include <cmath>

namespace {

/// A channel that carries data, and whether its words' value is the MISO byte.
struct Lane {
    int channel = -1;
    bool miso = false;
};

std::vector<Lane> lanesOf(const BusOptions& options)
{
    std::vector<Lane> lanes;
    const auto add = [&lanes](int channel, bool miso) {
        // A channel outside 0..7 gets no lane, so its words get no boxes; options of other kinds
        // leave the list empty.
        if (channel >= 0 && channel <= 7)
            lanes.push_back({channel, miso});
    };
    if (const auto* spi = std::get_if<SpiBusOptions>(&options)) {
        add(spi->mosi, false);
        add(spi->miso, true);
    } else if (const auto* uart = std::get_if<UartOptions>(&options)) {
        add(uart->rx, false);
    } else if (const auto* i2c = std::get_if<I2cOptions>(&options)) {
        add(i2c->sda, false);
    }
    return lanes;
}

QString valueText(unsigned value, int bits, WordRadix radix)
{
    switch (radix) {
    case WordRadix::Decimal:
        return QString::number(value);
    case WordRadix::Binary:
        // The padding only lengthens: 5 with 8 bits gives "00000101", while a value wider than
        // bits keeps its digits.
        return QString::number(value, 2).rightJustified(std::max(bits, 1), QLatin1Char('0'));
    case WordRadix::Ascii: {
        const QChar character = QChar::fromLatin1(static_cast<char>(value));
        // The cast to char drops the higher bits, so without the range check 0x141 would appear as
        // "A". A space would look like an empty label and falls through to hex.
        if (value <= 0xFF && character.isPrint() && value != ' ')
            return QString(character);
        break;
    }
    case WordRadix::Hex:
        break;
    }
    return hexText(value, bits > 8 ? 3 : 2);
}

AnnotationColour colourOf(const DecodedWord& word)
{
    // An error mark outranks the event, so a faulty address takes the error colour.
    if (word.errors)
        return AnnotationColour::Error;
    switch (word.event) {
    case I2cEvent::Start:
    case I2cEvent::RepeatedStart:
        return AnnotationColour::Start;
    case I2cEvent::Stop:
        return AnnotationColour::Stop;
    case I2cEvent::Address:
        return AnnotationColour::Address;
    case I2cEvent::Ack:
        return AnnotationColour::Ack;
    case I2cEvent::Nack:
        return AnnotationColour::Nack;
    case I2cEvent::Data:
    case I2cEvent::None:
        break;
    }
    return AnnotationColour::Word;
}

int clampedColumn(const SurfaceScale& scale, long long x)
{
    // Limits reach one column past each edge, -1 and pixelWidth, so that a position off the
    // surface stays distinguishable from one on its border. The clamp precedes the cast because
    // converting a double outside int's range is undefined.
    return static_cast<int>(
        std::clamp(scale.columnOf(static_cast<double>(x)), -1.0, static_cast<double>(scale.pixelWidth)));
}

int clampedRow(const SurfaceScale& scale, double y)
{
    return static_cast<int>(std::clamp(scale.rowOf(y), 0.0, scale.pixelHeight - 1.0));
}

}  // namespace

QString wordLabel(const DecodedWord& word, bool miso, WordRadix radix)
{
    // Tested before the event, so an incomplete address is also "?". Other errors keep their
    // normal label and show only in the colour.
    if (word.errors.testFlag(WordError::Incomplete))
        return QStringLiteral("?");
    switch (word.event) {
    case I2cEvent::Start:
        return QStringLiteral("S");
    case I2cEvent::RepeatedStart:
        return QStringLiteral("Sr");
    case I2cEvent::Stop:
        return QStringLiteral("P");
    case I2cEvent::Ack:
        return QStringLiteral("A");
    case I2cEvent::Nack:
        return QStringLiteral("N");
    case I2cEvent::Address:
        // Seven digits in binary: 0x50 written gives "1010000 W". ASCII is replaced by hex here.
        return valueText(word.value, 7, radix == WordRadix::Ascii ? WordRadix::Hex : radix)
               + (word.read ? QStringLiteral(" R") : QStringLiteral(" W"));
    case I2cEvent::Data:
    case I2cEvent::None:
        break;
    }
    return valueText(miso ? word.misoValue : word.value, word.bits, radix);
}

std::vector<AnnotationBox> annotationBoxes(const AnnotationSource& source, const Capture& capture,
                                           const ViewState& view, int X_Anfang, int X_Ende, const SurfaceScale& scale,
                                           const std::function<int(const QString&)>& labelWidth)
{
    std::vector<AnnotationBox> boxes;
    if (X_Anfang > X_Ende || scale.pixelWidth <= 0 || scale.pixelHeight <= 0)
        return boxes;
    const long long W = TraceMapping::of(capture, view).W;
    const int leftmost = std::max(clampedColumn(scale, X_Anfang - W), 0);
    // Uses the column of the sample after X_Ende, so the last sample's full width is included. A
    // range wholly left of the surface gives -1 here against a leftmost of 0, and no boxes result.
    const int rightmost = std::min(clampedColumn(scale, X_Ende - W + 1LL), scale.pixelWidth - 1);
    if (leftmost > rightmost)
        return boxes;

    const std::vector<Lane> lanes = lanesOf(source.options);
    const auto words = source.words;
    // Words lie in the order of their samples: the first that reaches into the range.
    const auto begin = std::partition_point(words.begin(), words.end(),
                                            [X_Anfang](const DecodedWord& w) { return w.last < X_Anfang; });
    // This cursor only moves forward alongside the words, which requires hits in ascending order.
    // A hit with index 4 and count 3 covers words 4 to 6 and is passed at word 7.
    auto hit = source.hits.begin();
    for (auto it = begin; it != words.end() && it->first <= X_Ende; ++it) {
        const int index = static_cast<int>(it - words.begin());
        while (hit != source.hits.end() && hit->index + hit->count <= index)
            ++hit;
        const bool inHit = hit != source.hits.end() && hit->index <= index;
        const int firstColumn = clampedColumn(scale, it->first - W);
        // If the last sample starts in column 12 and the next one in 15, the box ends at 14. If
        // both fall in column 12, the maximum keeps it at 12 instead of 11, so a narrow word still
        // has a column.
        const int lastColumn
            = std::max(clampedColumn(scale, it->last - W), clampedColumn(scale, it->last + 1LL - W) - 1);
        const int left = std::max(firstColumn, leftmost);
        const int right = std::min(lastColumn, rightmost);
        if (left > right)
            continue;
        // A search hit outranks even the error colour.
        const uint32_t colour = static_cast<uint32_t>(inHit ? AnnotationColour::Hit : colourOf(*it));
        for (const Lane& lane : lanes) {
            const double below = TraceMapping::lowY(lane.channel);
            AnnotationBox box{left, right, clampedRow(scale, below + 0.3), clampedRow(scale, below + 1.7) - 1, colour,
                              {},   index};
            // The label needs at least a digit and a pixel each side.
            if (right - left >= 4) {
                QString label = wordLabel(*it, lane.miso, source.radix);
                // Edges are inclusive: columns 3 to 12 are ten pixels and take a label up to eight
                // wide.
                if (labelWidth(label) + 2 <= right - left + 1)
                    box.label = std::move(label);
            }
            boxes.push_back(std::move(box));
        }
    }
    return boxes;
}

PixelRuns annotationPixels(std::span<const AnnotationBox> boxes)
{
    // At zoom 1 some forty words share a column: a box of the colour of the
    // one before it in its strip that touches it joins its run, which leaves
    // the same picture (the strips' rows are apart) at a fraction of the copies.
    struct Pending {
        AnnotationBox box;
        bool open = false;
    };
    PixelRuns out;
    std::vector<Pending> strips;
    const auto flush = [&out](Pending& p) {
        const int length = p.box.right - p.box.left + 1;
        // The run records the pixel count as its start offset, so it must be added before its
        // pixels are appended.
        out.runs.push_back({p.box.top, p.box.bottom, p.box.left, length, out.pixels.size()});
        out.pixels.insert(out.pixels.end(), static_cast<size_t>(length), 0xFF000000u | p.box.colour);
        p.open = false;
    };
    for (const AnnotationBox& box : boxes) {
        auto strip = std::find_if(strips.begin(), strips.end(), [&box](const Pending& p) {
            return p.box.top == box.top && p.box.bottom == box.bottom;
        });
        if (strip == strips.end())
            strip = strips.insert(strips.end(), Pending{});
        // An open run over 10 to 14 absorbs a box of its colour starting at 15, but not one
        // starting at 16.
        if (strip->open && strip->box.colour == box.colour && box.left <= strip->box.right + 1
            && box.right >= strip->box.left) {
            strip->box.left = std::min(strip->box.left, box.left);
            strip->box.right = std::max(strip->box.right, box.right);
            continue;
        }
        // Writing the old run out before replacing it keeps a strip's runs in box order, which
        // lets the later colour win a shared column.
        if (strip->open)
            flush(*strip);
        strip->box = box;
        strip->open = true;
    }
    // Each strip's last run is still pending when the boxes end and would be lost without this
    // pass.
    for (Pending& strip : strips) {
        if (strip.open)
            flush(strip);
    }
    return out;
}
