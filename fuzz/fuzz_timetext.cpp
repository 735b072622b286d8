// A time as the user writes it for `quennix-cli capture --sampletime` ("12,5ns").
//
// Input: the text, UTF-8.
#include "FuzzCheck.h"
#include "core/TimeText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const TimeText time = readTimeText(text);
    fuzzCheck(time.isTime || !time.picoseconds, "only a time has a value");
    if (!time.picoseconds)
        return 0;
    const int64_t picoseconds = *time.picoseconds;
    fuzzCheck(picoseconds >= 0, "a time is never negative");
    // Written out again in ns with three decimals, it reads as the same time.
    const QString again
        = QStringLiteral("%1.%2ns").arg(picoseconds / 1000).arg(picoseconds % 1000, 3, 10, QLatin1Char('0'));
    fuzzCheck(readTimeText(again).picoseconds == time.picoseconds, "a time reads back as written");
    return 0;
}
