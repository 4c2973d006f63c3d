/*
 * Defines the stored record. kSettingsFields lists the eighteen fields in file order, each
 * pointing through a member pointer at either a text or a flag. SerializeSettings and
 * ParseSettings both walk that one table, so writing and reading stay in step. A text's length
 * prefix is one, three or seven bytes long. ByteReader reads little-endian numbers and slices
 * texts out of a string_view. ReadText refuses any prefix form SerializeSettings would not write.
 */
#include "config/settings_format.h"

#include <cstdint>

namespace fenmarch {

using S = LauncherSettings;

// Each entry sets exactly one of text and flag. The index plus one is the field number
// SettingsReadFailure reports, and the label is what the damage message shows.
const std::array<SettingsField, 18> kSettingsFields{{
    {"1. VGA Exe (e.g.: qwcl.exe):", nullptr, &S::vgaExe, nullptr},
    {"Additional Command Line:", "VGA", &S::vgaCmdLine, nullptr},
    {"1. GL Exe (e.g.: glqwcl.exe):", nullptr, &S::glExe, nullptr},
    {"Additional Command Line:", "GL", &S::glCmdLine, nullptr},
    {"Original Base Skin Source:", nullptr, &S::skinOriginal, nullptr},
    {"Modified Base Skin 1 Source:", nullptr, &S::skinModified1, nullptr},
    {"Modified Base Skin 2 Source:", nullptr, &S::skinModified2, nullptr},
    {"Target Base Skin (base.pcx]:", nullptr, &S::skinTarget, nullptr},
    {"Proxy Exe (e.g.: dorvin.exe):", nullptr, &S::proxyExe, nullptr},
    {"Proxy Command Line (e.g.: -n):", nullptr, &S::proxyCmdLine, nullptr},
    {"Proxy IP (e.g.: localhost):", nullptr, &S::proxyHost, nullptr},
    {"Auto Proxy Start is default", nullptr, nullptr, &S::autoProxyStart},
    {"Ask for confirmations before launching", nullptr, nullptr, &S::askConfirm},
    {"Close Fenmarch upon QW startup", nullptr, nullptr, &S::closeOnStart},
    {"2. Exe:", "VGA", &S::vgaExe2, nullptr},
    {"2. Exe:", "GL", &S::glExe2, nullptr},
    {"Auto IP Setting is default", nullptr, nullptr, &S::autoAddressSetting},
    {"Commands for Proxy:", nullptr, &S::proxyCommands, nullptr},
}};

namespace {

constexpr std::uint8_t kLongLength = 0xFF;      // a 16-bit length follows
constexpr std::uint16_t kWideText = 0xFFFE;     // a text of 16-bit characters: never written
constexpr std::uint16_t kLongerLength = 0xFFFF; // a 32-bit length follows
// Stops at 254 because the byte value 255 (kLongLength) announces a longer length.
constexpr std::uint32_t kMaxShortLength = 254;
// Stops at 65533 because 0xFFFE and 0xFFFF are markers in the 16-bit slot.
constexpr std::uint32_t kMax16BitLength = 65533;
constexpr std::uint32_t k64BitLength = 0xFFFFFFFF; // a 64-bit length follows: never written

// Lowest byte first: 0x1234 with byteCount 2 appends 0x34, then 0x12.
void AppendLittleEndian(std::string& out, std::uint32_t value, int byteCount)
{
    for (int i = 0; i < byteCount; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Example: a 300-byte text gets FF 2C 01. A 70000-byte text gets FF FF FF 70 11 01 00. The text
// bytes follow the prefix.
void AppendText(std::string& out, const std::string& text)
{
    const auto length = static_cast<std::uint32_t>(text.size());
    if (length <= kMaxShortLength) {
        out += static_cast<char>(length);
    } else if (length <= kMax16BitLength) {
        out += static_cast<char>(kLongLength);
        AppendLittleEndian(out, length, 2);
    } else {
        out += static_cast<char>(kLongLength);
        AppendLittleEndian(out, kLongerLength, 2);
        AppendLittleEndian(out, length, 4);
    }
    out += text;
}

class ByteReader {
public:
    explicit ByteReader(std::string_view bytes) : m_bytes(bytes) {}

    std::size_t position() const { return m_position; }
    std::size_t remaining() const { return m_bytes.size() - m_position; }

    bool ReadLittleEndian(int byteCount, std::uint32_t* value)
    {
        // Refuses without moving the position when too few bytes are left.
        if (remaining() < static_cast<std::size_t>(byteCount))
            return false;
        *value = 0;
        for (int i = 0; i < byteCount; ++i)
            *value |= std::uint32_t{static_cast<std::uint8_t>(m_bytes[m_position++])} << (8 * i);
        return true;
    }

    // Callers check remaining() first, as ReadText does. substr would shorten the view, but
    // m_position would still advance by the full count.
    std::string_view Take(std::size_t count)
    {
        const std::string_view taken = m_bytes.substr(m_position, count);
        m_position += count;
        return taken;
    }

private:
    std::string_view m_bytes;
    std::size_t m_position = 0;
};

// Returns the reason the text could not be read, or nullptr. The length is checked against
// what is left before any text is copied.
const char* ReadText(ByteReader& reader, std::string* text)
{
    std::uint32_t length = 0;
    if (!reader.ReadLittleEndian(1, &length))
        return kReasonEndsEarly;
    // Each long form is accepted only over the range its writer uses. For example, FF 10 00 (16 in
    // the 16-bit form) is refused as unsupported because 16 fits one byte. So any record that is
    // read reserializes to the same bytes.
    if (length == kLongLength) {
        if (!reader.ReadLittleEndian(2, &length))
            return kReasonEndsEarly;
        if (length == kLongerLength) {
            if (!reader.ReadLittleEndian(4, &length))
                return kReasonEndsEarly;
            // Lengths that fit 16 bits, and the 64-bit marker, are refused behind 0xFFFF.
            if (length <= kMax16BitLength || length == k64BitLength)
                return kReasonUnsupportedText;
        } else if (length == kWideText || length <= kMaxShortLength) {
            return kReasonUnsupportedText;
        }
    }
    // Checked against the bytes left before anything is copied into `text`.
    if (length > reader.remaining())
        return kReasonEndsEarly;
    // Only reached on success, so a failing text field keeps its old value.
    text->assign(reader.Take(length));
    return nullptr;
}

const char* ReadFlag(ByteReader& reader, std::int32_t* flag)
{
    std::uint32_t value = 0;
    if (!reader.ReadLittleEndian(4, &value))
        return kReasonEndsEarly;
    *flag = static_cast<std::int32_t>(value);
    return nullptr;
}

} // namespace

std::string SerializeSettings(const LauncherSettings& settings)
{
    std::string out;
    for (const SettingsField& field : kSettingsFields) {
        if (field.text)
            AppendText(out, settings.*field.text);
        else
            AppendLittleEndian(out, static_cast<std::uint32_t>(settings.*field.flag), 4);
    }
    return out;
}

SettingsParseResult ParseSettings(std::string_view bytes, LauncherSettings& settings)
{
    ByteReader reader(bytes);
    for (std::size_t i = 0; i < kSettingsFields.size(); ++i) {
        const SettingsField& field = kSettingsFields[i];
        // Reads straight into the member, so fields read before a failure keep their new values.
        const char* reason = field.text ? ReadText(reader, &(settings.*field.text))
                                        : ReadFlag(reader, &(settings.*field.flag));
        if (reason)
            return {0, SettingsReadFailure{static_cast<int>(i) + 1, reason}};
    }
    // Bytes after the eighteenth field are not counted.
    return {reader.position(), std::nullopt};
}

} // namespace fenmarch
