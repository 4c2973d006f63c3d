// Feeds any bytes to the settings file reader. A record it accepts must write back to exactly
// the bytes it was read from; a record it refuses must say at which of the eighteen settings
// and why. Lengths are checked against the input before anything is allocated, so the fuzzer
// runs with a small allocation limit (see scripts/extra-tests.sh).

#include "config/settings_format.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace fenmarch;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    LauncherSettings settings;
    const SettingsParseResult result = ParseSettings(bytes, settings);
    if (result.failure) {
        Check(result.failure->field >= 1 && result.failure->field <= 18);
        Check(result.failure->reason == kReasonEndsEarly ||
              result.failure->reason == kReasonUnsupportedText);
        return 0;
    }
    Check(result.consumed <= size);
    const std::string written = SerializeSettings(settings);
    Check(written == bytes.substr(0, result.consumed));

    // What was written reads back to the same record.
    LauncherSettings again;
    const SettingsParseResult reread = ParseSettings(written, again);
    Check(!reread.failure && reread.consumed == written.size() && again == settings);
    return 0;
}
