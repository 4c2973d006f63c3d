/*
 * Checks a location database file's raw bytes before the location library reads them, and replays
 * the library's walk down the network tree for one IPv4 address. Header fields are big-endian.
 * They are copied out into the library's own version-1 structures, so no alignment of the bytes is
 * assumed. Only the tree's span is kept, for the walk.
 */
#include "servers/location_file.h"

#include <QtEndian>

#include <cstring>

// The file's structures are declared for the library's own use only; they are the file
// format, version 1.
#define LIBLOC_PRIVATE
#include <libloc/format.h>

namespace fenmarch {
namespace {

// The mark and the version-1 header lie back to back, so a file shorter than this cannot hold the
// header.
constexpr std::size_t kHeaderEnd = sizeof(loc_database_magic) + sizeof(loc_database_header_v1);
constexpr std::size_t kNodeSize = sizeof(loc_database_network_node_v1);
constexpr unsigned kAddressBits = 128;

quint32 BigEndian32(const std::byte* at)
{
    return qFromBigEndian<quint32>(at);
}

// Bit `level` of ::ffff:a.b.c.d, the most significant first.
int MappedAddressBit(quint32 ipv4, unsigned level)
{
    // Levels 0 to 79 are the zero bits of ::ffff:, levels 80 to 95 are its one bits, and from
    // level 96 on the IPv4 bits are read from bit 31 down; level 96, for example, reads bit 31.
    if (level < 80)
        return 0;
    if (level < 96)
        return 1;
    return (ipv4 >> (127 - level)) & 1;
}

} // namespace

std::optional<LocationFileLayout> ReadLocationFileLayout(std::span<const std::byte> file,
                                                         QString* reason)
{
    auto refuse = [reason](const QString& why) -> std::optional<LocationFileLayout> {
        if (reason)
            *reason = why;
        return std::nullopt;
    };
    if (file.empty())
        return refuse(QStringLiteral("it is empty"));
    const std::size_t markSize = std::strlen(LOC_DATABASE_MAGIC);
    // Compares no more bytes than the file holds. A file that is only a prefix of the mark passes
    // here and is then refused by the header length check.
    if (std::memcmp(file.data(), LOC_DATABASE_MAGIC, std::min(markSize, file.size())) != 0)
        return refuse(QStringLiteral("it is not a location database"));
    if (file.size() < kHeaderEnd)
        return refuse(QStringLiteral("it ends at byte %1, inside its header").arg(file.size()));

    loc_database_magic magic;
    std::memcpy(&magic, file.data(), sizeof magic);
    if (magic.version != LOC_DATABASE_VERSION_1)
        return refuse(QStringLiteral("its format version %1 is unknown").arg(magic.version));
    loc_database_header_v1 header;
    std::memcpy(&header, file.data() + sizeof magic, sizeof header);

    const struct {
        const char* name;
        quint32 offset;
        quint32 length;
    } sections[] = {
        {"autonomous systems", header.as_offset, header.as_length},
        {"networks", header.network_data_offset, header.network_data_length},
        {"network tree", header.network_tree_offset, header.network_tree_length},
        {"countries", header.countries_offset, header.countries_length},
        {"texts", header.pool_offset, header.pool_length},
    };
    for (const auto& section : sections) {
        // Summed in 64 bits so the end cannot wrap: offset 0xFFFFFFF0 with length 0x20 gives
        // 0x100000010, past any file, where a 32-bit sum would give 0x10.
        const quint64 end =
            quint64(qFromBigEndian(section.offset)) + qFromBigEndian(section.length);
        if (end > file.size())
            return refuse(QStringLiteral("its %1 run past the end of the file (%2 bytes)")
                              .arg(QLatin1StringView(section.name))
                              .arg(file.size()));
    }
    const quint32 poolLength = qFromBigEndian(header.pool_length);
    // The index is in bounds because the texts section was checked above; poolLength > 0 keeps the
    // index from falling below the offset.
    if (poolLength > 0 && file[qFromBigEndian(header.pool_offset) + poolLength - 1] != std::byte{0})
        return refuse(QStringLiteral("its texts do not end with a terminating NUL"));

    return LocationFileLayout{file.subspan(qFromBigEndian(header.network_tree_offset),
                                           qFromBigEndian(header.network_tree_length))};
}

bool LookupStaysInTree(const LocationFileLayout& layout, quint32 ipv4)
{
    // As the library does: start at node 0, follow the address's bits; a child of 0 ends the
    // walk, and so does one past the tree, which the library refuses.
    const quint64 nodeCount = layout.treeNodes.size() / kNodeSize;
    quint64 node = 0;
    for (unsigned level = 0; node < nodeCount; ++level) {
        // A node still inside the tree after 128 steps means the tree leads back into itself or
        // runs deeper than an address has bits, so the walk is refused.
        if (level == kAddressBits)
            return false;
        const std::byte* at = layout.treeNodes.data() + node * kNodeSize;
        const int bit = MappedAddressBit(ipv4, level);
        node = BigEndian32(at + (bit ? offsetof(loc_database_network_node_v1, one)
                                     : offsetof(loc_database_network_node_v1, zero)));
        if (node == 0)
            return true;
    }
    return true;
}

} // namespace fenmarch
