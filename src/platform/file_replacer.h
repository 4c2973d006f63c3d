#pragma once

#include <string>
#include <string_view>

namespace fenmarch {

// Replaces a file's whole contents so that readers see either the old or the new bytes,
// never a part: the bytes go to a temporary file beside the target, which is then renamed
// over it. On failure the old file is untouched and `error` says why.
class FileReplacer {
public:
    virtual ~FileReplacer() = default;
    virtual bool Replace(const std::string& path, std::string_view bytes, std::string* error) = 0;
};

// The real file system.
class AtomicFileReplacer final : public FileReplacer {
public:
    bool Replace(const std::string& path, std::string_view bytes, std::string* error) override;
};

} // namespace fenmarch
