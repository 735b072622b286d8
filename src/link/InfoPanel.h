#pragma once

#include <QStringList>

struct ModuleIdentity;

/// The fifteen lines of the information panel (the window joins them with the
/// line break character 13). A module counts as identified while HW_Version
/// is not empty: then its versions and memory are listed with a short usage
/// notice; otherwise the panel says that no module was recognised.
QStringList infoPanelLines(const ModuleIdentity& module);
