#pragma once

#include <QString>
#include <QtGlobal>

#include <cstddef>
#include <optional>
#include <span>

namespace fenmarch {

// What a location database file (the IPFire format, version 1) must hold before the location
// library may read it. The library trusts a file's header: a section that runs past the end
// of the file, a string pool without its final NUL or a network tree that leads back into
// itself make it read outside the file or recurse without end.
struct LocationFileLayout {
    std::span<const std::byte> treeNodes; // the network tree, 12 bytes a node
};

// Checks a whole database file: its mark and version, a complete header, every section inside
// the file and a string pool that ends with a NUL. nullopt with the reason ("it is empty",
// "its networks run past the end of the file"...) in `reason` when the library must not
// read it.
std::optional<LocationFileLayout> ReadLocationFileLayout(std::span<const std::byte> file,
                                                         QString* reason);

// Whether the library's walk down the network tree for `ipv4` (as an IPv4-mapped IPv6
// address) ends within the 128 levels of the address. Walks the same path as the library,
// at most 128 steps.
bool LookupStaysInTree(const LocationFileLayout& layout, quint32 ipv4);

} // namespace fenmarch
