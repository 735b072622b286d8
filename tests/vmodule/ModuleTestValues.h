#pragma once

#include "CaptureVariation.h"
#include "ModuleOptions.h"

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

/// The virtual module's options from its command-line arguments; wrong
/// arguments are the test's own mistake and end it.
inline vmodule::ModuleOptions moduleOptions(const QStringList& arguments)
{
    std::vector<std::string> list;
    for (const QString& argument : arguments)
        list.push_back(argument.toStdString());
    const vmodule::ParsedOptions parsed = vmodule::parseModuleOptions(list);
    if (!parsed.options)
        qFatal("bad options in the test: %s", parsed.error.c_str());
    return *parsed.options;
}

/// "channel: first-last" for each range, last inclusive, so that a failed
/// comparison shows them.
inline QString rangesText(const std::vector<vmodule::SampleRange>& ranges)
{
    QStringList texts;
    for (const vmodule::SampleRange& range : ranges)
        texts << QStringLiteral("%1: %2-%3").arg(range.channel).arg(range.first).arg(range.end - 1);
    return texts.join(QStringLiteral(", "));
}
