#pragma once

class QWidget;

/// Gives the controls of a window of the program (the main window, the
/// channel-name dialog, the SPI dialog, the history window) their German
/// tooltips: what the control does and, where it has one, its key. Controls
/// are found by name.
void applyToolTips(QWidget& window);
