#pragma once

#include "core/Parsed.h"
#include "decode/BusDecoding.h"

#include <QString>
#include <QStringView>

/// A decoder set-up as one line of text, the same wherever it is typed (the
/// command line's `--decode`, rule files):
///
///     uart:rx=3,baud=9600[,bits=8,parity=none|even|odd,stop=1|2,inverted]
///     spi:sck=2,mosi=1,miso=0[,cs=4,mode=0..3,lsb]
///     i2c:scl=4,sda=5
///
/// The keys before the brackets are required, the others keep the protocol
/// list's defaults (8 data bits, no parity, one stop bit, not inverted; no CS,
/// mode 0, MSB first). Channels are 0 … 7; `mosi`, `miso` and `cs` also take
/// `-` for a line that is not wired (it reads low). Keys may come in any
/// order, each once; no two keys name the same channel; blanks around keys
/// and values are ignored; everything else is lower case as written here.
/// A wrong text gives a German message naming the key or value.
Parsed<BusOptions> parseDecodeSetup(QStringView text);

/// The canonical text of `options`: the required keys in the order above,
/// then the optional ones whose value differs from the default, e.g.
/// "uart:rx=3,baud=9600,parity=even". parseDecodeSetup reads it back to the
/// same options.
QString decodeSetupText(const BusOptions& options);
