/*
 * Reads the head of the server browser's connect file at its case-mapped path, keeping the raw
 * byte count beside the text cut at the first zero byte.
 */
#include "proxy/connect_file.h"

#include "platform/file_reader.h"
#include "platform/path_mapping.h"

namespace fenmarch {

std::optional<ConnectFile> ReadConnectFile()
{
    std::string bytes;
    if (!ReadFileHead(MapPath(kConnectFilePath), kConnectFileWindow, &bytes, nullptr))
        return std::nullopt;

    ConnectFile file;
    file.bytesRead = static_cast<std::int32_t>(bytes.size());
    file.text = bytes.substr(0, bytes.find('\0'));
    return file;
}

} // namespace fenmarch
