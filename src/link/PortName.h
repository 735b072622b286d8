#pragma once

#include <QString>

/// The device opened for "Com n": the file `COMn` in the working directory when
/// it exists (normally a symbolic link to the real device, e.g.
/// `ln -s /dev/ttyUSB0 COM1`, also while its target is missing), otherwise
/// /dev/ttyS<n-1>; on Windows `COMn`.
QString portDevice(int port);
