#pragma once

#include <QString>

#include <array>

class TextItemReader;
class TextItemWriter;

/// The profile: the set-up of a capture and the names of the channels, as the
/// controls hold it (the name texts of the channel-name dialog, the list
/// indexes and the check boxes of the main window).
struct ProfileData {
    QString Projekt_Name;
    int sampleTimeIndex = 0;            ///< list index of B_Sampletime
    int pretriggerIndex = 0;            ///< list index of B_Pretrigger
    std::array<int, 8> kanalShown{};    ///< value of Kanal(n): 0 hidden, 1 shown
    std::array<QString, 8> Kanalnamen;  ///< text of Kanalnamen(n)
    std::array<int, 8> triggerIndex{};  ///< list index of T_Kanal(n): 0 "X", 1 "H", 2 "L"

    /// The profile right after program start: "Profil", first list entries,
    /// every channel shown under its default name, every trigger "X".
    static ProfileData atStartup();

    friend bool operator==(const ProfileData&, const ProfileData&) = default;
};

/// "Kanal " and the digit `n`: the name of channel n at program start and after "Reset".
QString defaultKanalName(int n);

/// The items of the profile block, in file order (one line each): the name,
/// the two list indexes, then shown, name and trigger condition per channel.
constexpr int profileItemCount = 27;

/// Entry counts of the lists whose indexes the profile stores. The sample-time
/// list has 15 or 16 entries depending on the identified module (0 before).
struct ProfileListSizes {
    int sampleTimes = 0;
    int pretriggers = 8;
    int triggerConditions = 3;
};

/// What `Load_Profildaten` read. `data` holds the `itemsRead` items read, in
/// file order, and for every later item the value the profile had before;
/// applying all of it in item order therefore changes only what was read.
struct ProfileRead {
    int itemsRead = 0;  ///< 0 … profileItemCount; less when the block stopped early
    ProfileData data;

    bool complete() const { return itemsRead == profileItemCount; }
};

/// Writes the 27 lines of the profile block at the writer's position.
void Save_Profildaten(TextItemWriter& writer, const ProfileData& profile);

/// Reads the profile block's items from the reader's position, on top of
/// `current`. Reading stops at the first item that cannot be used: the end of
/// the file, a text where a number belongs, a number outside 16 bits, a list
/// index its list lacks, a check-box value other than 0 or 1. The items before
/// it count as read. The reader stands after the item where reading ended.
ProfileRead Load_Profildaten(TextItemReader& reader, const ProfileListSizes& sizes, const ProfileData& current);

/// A profile file (*.qnp): the profile block and nothing else. False when the
/// file could not be written; an existing file is then left as it was.
bool saveProfileFile(const QString& path, const ProfileData& profile);

/// Reads a profile file on top of `current`. A file that cannot be opened
/// reads as an empty one: nothing read.
ProfileRead loadProfileFile(const QString& path, const ProfileListSizes& sizes, const ProfileData& current);
