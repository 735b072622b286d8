/*
 * Starts the module, opens the terminal on the link it reports, and packs command frames.
 */
#include "ModuleOnLine.h"

bool ModuleOnLine::start(const QStringList& arguments)
{
    // The caller's arguments come last, after the default baud rate.
    const QString link = module.start(QStringList{"--baud", "4000000"} + arguments);
    if (link.isEmpty())
        return false;
    line = std::make_unique<RawTerminal>(link);
    return line->isOpen();
}

QByteArray frame(uint8_t code, uint8_t pattern, uint8_t mask, uint8_t sampleTime, uint8_t pretrigger)
{
    // An array without a string terminator, so sizeof is exactly the frame's seven bytes.
    const char bytes[] = {char(code), char(pattern), char(mask), char(sampleTime), char(pretrigger), 0, 0};
    return QByteArray(bytes, sizeof bytes);
}
