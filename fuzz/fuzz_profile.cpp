// Text items and the profile block, as profile files and the first 27 lines of
// capture files bring them in.
//
// Input: the file. Every item is read and converted; the profile block read
// from it, saved and read back, must save to the same bytes again.
#include "FuzzCheck.h"
#include "files/ProfileFile.h"
#include "files/TextItemReader.h"
#include "files/TextItemWriter.h"

#include <QBuffer>

namespace {

const ProfileListSizes listSizes80MHz{16, 8, 3};

QByteArray savedProfile(const ProfileData& profile)
{
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    TextItemWriter writer(file);
    Save_Profildaten(writer, profile);
    fuzzCheck(writer.ok(), "a profile is written into memory");
    return file.data();
}

ProfileRead loadedProfile(const QByteArray& bytes)
{
    QBuffer file;
    file.setData(bytes);
    file.open(QIODevice::ReadOnly);
    TextItemReader reader(file);
    return Load_Profildaten(reader, listSizes80MHz, ProfileData::atStartup());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));

    QBuffer file;
    file.setData(bytes);
    file.open(QIODevice::ReadOnly);
    TextItemReader reader(file);
    size_t items = 0;
    while (const std::optional<QString> item = reader.next()) {
        fuzzCheck(item->size() <= TextItemReader::maxItemLength, "an item is cut at its longest length");
        toInt16(*item);
        fuzzCheck(++items <= size + 1, "every item but an empty last one takes a byte of the file");
    }

    const ProfileRead read = loadedProfile(bytes);
    fuzzCheck(read.itemsRead >= 0 && read.itemsRead <= profileItemCount, "a profile has 27 items at most");
    const QByteArray saved = savedProfile(read.data);
    const ProfileRead again = loadedProfile(saved);
    fuzzCheck(again.complete(), "a saved profile reads back whole");
    fuzzCheck(savedProfile(again.data) == saved, "a saved profile saves again to the same bytes");
    return 0;
}
