// Decoder set-up texts, as `--decode` and rule files bring them in.
//
// Input: the text, UTF-8. A text that is read gives a set-up whose canonical
// text reads back to the same set-up and is its own canonical text; the
// set-up then decodes a capture of the virtual module's signals. A text that
// is refused says why.
#include "FuzzCheck.h"
#include "decode/DecodeSetup.h"

#include <CaptureBuilder.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::vector<uint8_t> samples = vmodule::captureSamples(0, 0, 3000, true);

    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const Parsed<BusOptions> parsed = parseDecodeSetup(text);
    if (!parsed) {
        fuzzCheck(!parsed.error.isEmpty(), "a refused set-up says why");
        return 0;
    }
    const QString canonical = decodeSetupText(*parsed.value);
    const Parsed<BusOptions> again = parseDecodeSetup(canonical);
    fuzzCheck(again && *again.value == *parsed.value, "the canonical text reads back to the same set-up");
    fuzzCheck(decodeSetupText(*again.value) == canonical, "the canonical text is its own canonical text");

    const std::vector<DecodedWord> words = decodeBus(DecodeCapture{samples, 1000, 0}, *parsed.value);
    for (const DecodedWord& word : words)
        fuzzCheck(word.first >= 0 && word.first <= word.last && word.last < int(samples.size()),
                  "a word lies inside the capture");
    return 0;
}
