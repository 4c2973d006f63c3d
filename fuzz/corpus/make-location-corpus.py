#!/usr/bin/python3
"""Writes the location fuzzer's seed inputs beside this file; the output is committed.

location/small-database: a location database in the library's own format, written by the
library's Python writer (Debian package python3-location), with networks in the documentation
ranges only: 192.0.2.0/24 in Sweden, 198.51.100.0/24 in Brazil but anycast, 203.0.113.0/25
in Japan and 203.0.113.128/25 with a code no country has. The server tests read it too.
location/header-only and location/not-a-database: files the library must refuse.
The other seeds are that database damaged where the library trusts it: a network tree whose
nodes lead back to themselves, a string pool longer than the file, and network records with
a country code the library rejects.
"""
import os
import pathlib
import struct
import tempfile

import location

HERE = pathlib.Path(__file__).resolve().parent / "location"
CREATED_AT = 1714564800  # 2024-05-01 12:00:00 UTC, so that the file does not change


def small_database() -> bytes:
    writer = location.Writer()
    writer.vendor = "Heronry Test Data"
    writer.description = "A few documentation networks for Fenmarch's tests"
    writer.license = "CC0"
    # The library finds a country by a binary search: the writer must get them in order.
    for code, name, continent in [("BR", "Brazil", "SA"), ("JP", "Japan", "AS"),
                                  ("SE", "Sweden", "EU")]:
        country = writer.add_country(code)
        country.name = name
        country.continent_code = continent
    for network, code, anycast in [("192.0.2.0/24", "SE", False),
                                   ("198.51.100.0/24", "BR", True),
                                   ("203.0.113.0/25", "JP", False),
                                   ("203.0.113.128/25", "QQ", False)]:
        entry = writer.add_network(network)
        entry.country_code = code
        if anycast:
            entry.set_flag(location.NETWORK_FLAG_ANYCAST)
    with tempfile.TemporaryDirectory() as scratch:
        path = os.path.join(scratch, "small.db")
        writer.write(path)
        data = bytearray(pathlib.Path(path).read_bytes())
    # The header's creation time follows the 8-byte mark, big-endian.
    struct.pack_into(">Q", data, 8, CREATED_AT)
    # The writer leaves the padding of its 12-byte network records (bytes 2-3 and 10-11)
    # as it found it in memory.
    offset, length = struct.unpack_from(">II", data, 36)
    for record in range(offset, offset + length, 12):
        data[record + 2:record + 4] = b"\0\0"
        data[record + 10:record + 12] = b"\0\0"
    return bytes(data)


def looped_tree(database: bytes) -> bytes:
    data = bytearray(database)
    offset, length = struct.unpack_from(">II", data, 44)
    for node in range(1, length // 12):
        struct.pack_into(">II", data, offset + 12 * node, node, node)
    return bytes(data)


def pool_past_end(database: bytes) -> bytes:
    data = bytearray(database)
    struct.pack_into(">I", data, 64, 0xFFFFFFF0)
    return bytes(data)


def bad_network_codes(database: bytes) -> bytes:
    data = bytearray(database)
    offset, length = struct.unpack_from(">II", data, 36)
    for record in range(offset, offset + length, 12):
        data[record:record + 2] = b"s1"
    return bytes(data)


def main() -> None:
    HERE.mkdir(exist_ok=True)
    database = small_database()
    (HERE / "small-database").write_bytes(database)
    (HERE / "header-only").write_bytes(database[:4200])
    (HERE / "not-a-database").write_bytes(b"# not a location database\n")
    (HERE / "looped-tree").write_bytes(looped_tree(database))
    (HERE / "pool-past-end").write_bytes(pool_past_end(database))
    (HERE / "bad-network-codes").write_bytes(bad_network_codes(database))


if __name__ == "__main__":
    main()
