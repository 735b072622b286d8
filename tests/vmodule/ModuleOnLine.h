#pragma once

#include "RawTerminal.h"
#include "VirtualModuleProcess.h"

#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <memory>

/// A module started in a folder of its own, with the test's end of the line
/// open on its link. Fast lines unless a test asks for another --baud.
struct ModuleOnLine {
    /// Starts the module with `arguments` and opens the line; false when either fails.
    bool start(const QStringList& arguments);

    QTemporaryDir folder;
    VirtualModuleProcess module{folder.path()};
    std::unique_ptr<RawTerminal> line;
};

/// A command frame as the program sends it.
QByteArray frame(uint8_t code, uint8_t pattern = 0, uint8_t mask = 0, uint8_t sampleTime = 0, uint8_t pretrigger = 8);

/// The reset bytes the program sends before identifying the module.
inline const QByteArray reset(9, char(240));
