/*
 * Writes and reads the profile as a flat sequence of text items without keys, so an item's
 * position alone tells what it is. Saving and loading must therefore walk the fields in the same
 * order. Reading goes through a small helper that checks each item, stores it and counts it, and
 * the loader returns at the first failure with what it has so far.
 */
#include "files/ProfileFile.h"

#include "files/TextItemReader.h"
#include "files/TextItemWriter.h"

#include <QFile>

#include <optional>

ProfileData ProfileData::atStartup()
{
    ProfileData profile;
    profile.Projekt_Name = QStringLiteral("Profil");
    for (int n = 0; n < 8; ++n) {
        profile.kanalShown[n] = 1;
        profile.Kanalnamen[n] = defaultKanalName(n);
    }
    return profile;
}

QString defaultKanalName(int n)
{
    return QStringLiteral("Kanal %1").arg(n);
}

// One name, two indexes and three items for each of eight channels make 1 + 2 + 8 · 3 = 27, which
// has to agree with profileItemCount and with the order in Load_Profildaten.
void Save_Profildaten(TextItemWriter& writer, const ProfileData& profile)
{
    writer.writeText(profile.Projekt_Name);
    writer.writeNumber(profile.sampleTimeIndex);
    writer.writeNumber(profile.pretriggerIndex);
    for (int n = 0; n < 8; ++n) {
        writer.writeNumber(profile.kanalShown[n]);
        writer.writeText(profile.Kanalnamen[n]);
        writer.writeNumber(profile.triggerIndex[n]);
    }
}

namespace {

/// Takes the profile's items one at a time and counts those that could be used.
class ProfileItems {
public:
    ProfileItems(TextItemReader& reader, ProfileRead& result)
        : m_reader(reader)
        , m_result(result)
    {
    }

    /// Reads a text into `target`; false at the end of the file.
    bool text(QString& target)
    {
        const std::optional<QString> item = m_reader.next();
        if (!item)
            return false;
        target = *item;
        ++m_result.itemsRead;
        return true;
    }

    /// Reads a number from `first` to `last` (inclusive) into `target`.
    bool number(int& target, int first, int last)
    {
        const std::optional<QString> item = m_reader.next();
        if (!item)
            return false;
        const std::optional<int16_t> value = toInt16(*item);
        // `target` is assigned only after these checks, so a refused item leaves the earlier value
        // in place and is not counted.
        if (!value || *value < first || *value > last)
            return false;
        target = *value;
        ++m_result.itemsRead;
        return true;
    }

    /// Reads a list index into `target`; the list has `entries` entries.
    bool listIndex(int& target, int entries) { return number(target, 0, entries - 1); }

private:
    TextItemReader& m_reader;
    ProfileRead& m_result;
};

}  // namespace

ProfileRead Load_Profildaten(TextItemReader& reader, const ProfileListSizes& sizes, const ProfileData& current)
{
    ProfileRead result{0, current};
    ProfileData& profile = result.data;
    ProfileItems items(reader, result);

    // The short-circuiting || keeps later items from being read once one has failed.
    if (!items.text(profile.Projekt_Name) || !items.listIndex(profile.sampleTimeIndex, sizes.sampleTimes)
        || !items.listIndex(profile.pretriggerIndex, sizes.pretriggers))
        return result;
    for (int n = 0; n < 8; ++n) {
        if (!items.number(profile.kanalShown[n], 0, 1) || !items.text(profile.Kanalnamen[n])
            || !items.listIndex(profile.triggerIndex[n], sizes.triggerConditions))
            return result;
    }
    return result;
}

bool saveProfileFile(const QString& path, const ProfileData& profile)
{
    return saveTextItems(path, [&profile](TextItemWriter& writer) { Save_Profildaten(writer, profile); });
}

ProfileRead loadProfileFile(const QString& path, const ProfileListSizes& sizes, const ProfileData& current)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ProfileRead{0, current};
    TextItemReader reader(file);
    return Load_Profildaten(reader, sizes, current);
}
