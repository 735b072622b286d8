#pragma once

#include <QString>

/// The eight-digit binary text of a byte, bit 7 first: 5 gives "00000101".
/// Only the lowest eight bits of `Wert` are used.
QString Bin(int Wert);

/// The hexadecimal text of a byte as the readouts show it: 10 gives "$0A".
QString Hex(int Wert);
